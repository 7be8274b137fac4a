// The real window at twice its size: every widget's place and size and every font twice
// what they are at the usual size, the pop-up menus' text too, and the size kept for the
// user's next start.
#include "app/binders/ControlBinder.h"
#include "support/AppFixture.h"

#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <map>

namespace {

using namespace lumenar;
using ui::ControlId;

struct Look {
    QRect geometry;
    double points = 0;
};

} // namespace

class ZoomWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }

    // Maps control names to their looks, leaving out controls without a widget and those hidden in
    // the window. Two results can be compared name by name as long as the same panes are open for
    // both.
    std::map<std::string, Look> looks()
    {
        std::map<std::string, Look> out;
        for (const auto& c : m_app.form()->view()) {
            QWidget* w = window()->widgetFor(c.id);
            if (w && w->isVisibleTo(window()))
                out[std::string(ui::name(c.id))] = {w->geometry(), w->font().pointSizeF()};
        }
        return out;
    }

    void start(bool keepUserSettings = false)
    {
        // Set before the application starts: 1920 by 1080 pixels, given in twips at 15 to the
        // pixel.
        m_app.screen.screen = {1920 * 15, 1080 * 15};
        QCOMPARE(m_app.start(keepUserSettings), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        start();
    }

    void cleanup() { m_app.stop(); }

    void twiceTheSizeIsTwiceEveryPlaceAndFont()
    {
        // The invoice pane and the tool bar open, so most controls show.
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_0), Qt::LeftButton);
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdList_4), Qt::LeftButton);
        const auto usual = looks();
        const QSize usualSize = window()->size();
        // Guards against an empty or nearly empty map, with which the loop below would pass while
        // checking next to nothing.
        QVERIFY(usual.size() > 50);

        for (int i = 0; i < 4; ++i)
            QTest::keyClick(window(), Qt::Key_Equal, Qt::ControlModifier);
        QCOMPARE(m_app.form()->zoomPercent(), 200);
        QCOMPARE(app::zoomFactor(), 2.0);
        const auto twice = looks();
        // Equal counts, and at() finding each usual name below, together mean that the same
        // controls show at both sizes.
        QCOMPARE(twice.size(), usual.size());
        for (const auto& [name, look] : usual) {
            const Look& big = twice.at(name);
            const QRect& a = look.geometry;
            const QRect& b = big.geometry;
            // One pixel of slack covers rounding: 4580 twips are 305.33 pixels, which round to 305
            // and double to 610, while twice the exact value is 610.67, nearer to 611.
            const bool placed = std::abs(b.x() - 2 * a.x()) <= 1 && std::abs(b.y() - 2 * a.y()) <= 1
                && std::abs(b.width() - 2 * a.width()) <= 1 && std::abs(b.height() - 2 * a.height()) <= 1;
            QVERIFY2(placed,
                     qPrintable(QString("%1: %2,%3 %4x%5 at 100 %, %6,%7 %8x%9 at 200 %")
                                    .arg(QString::fromStdString(name))
                                    .arg(a.x())
                                    .arg(a.y())
                                    .arg(a.width())
                                    .arg(a.height())
                                    .arg(b.x())
                                    .arg(b.y())
                                    .arg(b.width())
                                    .arg(b.height())));
            QVERIFY2(qFuzzyCompare(big.points, 2 * look.points), name.c_str());
        }
        QVERIFY(std::abs(window()->width() - 2 * usualSize.width()) <= 2);
        QVERIFY(std::abs(window()->height() - 2 * usualSize.height()) <= 2);

        // The size is the user's: the next start opens at it, and Ctrl+0 goes back.
        m_app.stop();
        // The second run has to keep the user settings, or the zoom of the first would not carry
        // over. cleanup() stops this run.
        start(true);
        QCOMPARE(m_app.form()->zoomPercent(), 200);
        // 4580 twips round to 305 pixels and 4170 are exactly 278, so about 610 by 556 is
        // expected.
        QVERIFY(std::abs(window()->width() - 2 * px100(4700 - 120)) <= 1);
        QVERIFY(std::abs(window()->height() - 2 * px100(4635 - 465)) <= 1);
        QTest::keyClick(window(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(m_app.form()->zoomPercent(), 100);
        // No slack here: back at 100 % the window has to be 305 by 278 to the pixel, with nothing
        // left over from the doubling.
        QCOMPARE(window()->size(), QSize(px100(4700 - 120), px100(4635 - 465)));
    }

private:
    // Rounds to the nearest pixel for sizes from zero up: 4580 + 7 is 4587, which divided by 15
    // gives 305. A remainder of 7 twips still rounds down, 8 rounds up.
    static int px100(int twips) { return (twips + 7) / 15; }
};

QTEST_MAIN(ZoomWindowTest)
#include "ZoomWindowTest.moc"
