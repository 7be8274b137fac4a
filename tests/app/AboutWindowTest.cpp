// The About pane of the real window, offscreen: the hidden credits run on the window's own
// timer once Shift and a press on the logo start them, and a key stops them.
#include "support/AppFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

// The application is started before each test and stopped after it, so no invoice values or
// running credits carry over.
class AboutWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm* form() { return m_app.form(); }

    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }

    void typeAmount(ControlId field, const std::string& text)
    {
        // Enters the field and then leaves it for CmdSum_1, as a user would, so that whatever the
        // form does on leaving a field is done before the next step.
        form()->setFocus(field);
        form()->editText(field, text);
        form()->setFocus(ControlId::CmdSum_1);
    }

private slots:
    void init()
    {
        // Keeps number and date texts independent of the machine's locale.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() { m_app.stop(); }

    void theCreditsRunOnTheWindowTimerAndAKeyStopsThem()
    {
        // The invoice values that open the credits: due 27 April, the deposit and labor.
        form()->click(ControlId::CmdList_0);
        // Set before the calendar opens, so that day 27 falls in April 2024 whatever the real date
        // is.
        m_app.clock.current = {2024, 4, 1, 9, 0, 0};
        form()->click(ControlId::LblInv_4);
        for (int i = 1; i <= 38; ++i) {
            const auto cell = ui::indexed(ControlId::LblDay_1, i);
            // The cell is found by its text because a date's place in the grid shifts with the
            // month. If none matched, the date check below would fail.
            if (form()->control(cell).text == "27") {
                form()->click(cell);
                break;
            }
        }
        QCOMPARE(form()->control(ControlId::LblDes_0).text.substr(0, 5), std::string("04/27"));
        typeAmount(ControlId::TxtDeposit, "465.19");
        typeAmount(ControlId::TxtLbr, "387.46");
        form()->AboutCommand();
        window()->refresh();

        auto* logo = control<QLabel>(ControlId::ImgLogo_0);
        QVERIFY(logo->isVisible());
        // Taken before the press, as the reference for both the movement and the return.
        const QPoint home = logo->pos();
        QTest::mousePress(logo, Qt::LeftButton, Qt::ShiftModifier);
        QTest::mouseRelease(logo, Qt::LeftButton, Qt::ShiftModifier);
        QVERIFY(form()->timerRunning());
        QVERIFY(control<QLabel>(ControlId::LblAbout_6)->isVisible());
        QVERIFY(!control<QLineEdit>(ControlId::TxtAbout)->isVisible());
        // Polls with the event loop running, since the logo moves only when the timer fires.
        QTRY_VERIFY(logo->pos() != home);

        QTest::keyClick(window(), Qt::Key_A);
        QVERIFY(!form()->timerRunning());
        QCOMPARE(logo->pos(), home);
        QVERIFY(!control<QLabel>(ControlId::LblAbout_6)->isVisible());
        QVERIFY(control<QLineEdit>(ControlId::TxtAbout)->isVisible());
        // Gives a timer that was still alive the chance to move the logo again before the last
        // check.
        QTest::qWait(20);
        QCOMPARE(logo->pos(), home);
    }
};

QTEST_MAIN(AboutWindowTest)
#include "AboutWindowTest.moc"
