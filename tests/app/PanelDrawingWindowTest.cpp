// The panel drawing window of the real program, offscreen: opened from the breakdown menu
// and by F3, it follows the current panel, draws it to scale, and Escape closes it.
#include "app/PanelDrawingWindow.h"
#include "support/AppFixture.h"

#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

class PanelDrawingWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }

    // Types a size on the keypad as a user does: width, height, "=".
    void typeSize(const char* width, const char* height)
    {
        QTest::keyClicks(window(), width);
        QTest::keyClicks(window(), height);
        QTest::keyClick(window(), Qt::Key_Equal);
    }

    app::PanelDrawingWindow* drawing() { return window()->findChild<app::PanelDrawingWindow*>("PanelDrawing"); }

    QString count(int row)
    {
        auto* label = drawing()->findChild<QLabel*>(QString("LblDrawingCount(%1)").arg(row));
        return label ? label->text() : QString();
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() { m_app.stop(); }

    void opensFromTheBreakdownMenuAndFollowsThePanel()
    {
        typeSize("48", "64");
        QVERIFY(!drawing());
        bool chosen = false;
        QTimer::singleShot(0, this, [&] {
            QMenu* menu = window()->menuFor(ui::MenuId::MnuCalc_3);
            QTRY_VERIFY(menu && menu->isVisible());
            auto* line = menu->findChild<QAction*>("MnuTotal(7)");
            QVERIFY(line);
            QCOMPARE(line->text(), QString("Panel Drawing...\tF3"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(line).center());
            chosen = true;
        });
        QTest::mouseClick(m_app.control<QPushButton>(ControlId::CmdCalc_8), Qt::LeftButton);
        QTRY_VERIFY(chosen);
        QTRY_VERIFY(drawing() && drawing()->isVisible());
        QCOMPARE(drawing()->parentWidget(), static_cast<QWidget*>(window()));
        QCOMPARE(drawing()->windowTitle(), QString("48 x 64 Solid / Wave"));
        QCOMPARE(drawing()->findChild<QLabel*>("LblDrawingSize")->text(), QString("48\" x 64\""));
        QCOMPARE(count(0), QString("48"));
        auto* save = drawing()->findChild<QPushButton*>("CmdSaveDrawing");
        QVERIFY(save->isVisible() && save->isEnabled());

        // A new size typed in the main window: the drawing follows without being asked again.
        window()->activateWindow();
        QTest::keyClick(window(), Qt::Key_Escape);
        typeSize("46", "62");
        QCOMPARE(drawing()->windowTitle(), QString("46 x 62 Solid / Wave"));
        QCOMPARE(drawing()->view().drawing->priced, m_app.form()->state().layout.solid);
        QCOMPARE(count(1), QString::number(m_app.form()->state().layout.solid.b6x8));

        // The smallest window still draws the face.
        drawing()->resize(drawing()->minimumSize());
        QVERIFY(!drawing()->grab().toImage().isNull());

        QTest::keyClick(drawing(), Qt::Key_Escape);
        QTRY_VERIFY(!drawing()->isVisible());
        // Closed, it is not kept up to date, and F3 brings it back on the current panel.
        QTest::keyClick(window(), Qt::Key_Escape);
        typeSize("32", "24");
        QTest::keyClick(window(), Qt::Key_F3);
        QTRY_VERIFY(drawing()->isVisible());
        QCOMPARE(drawing()->windowTitle(), QString("32 x 24 Solid / Wave"));
        QVERIFY(m_app.dialogs.messages.empty());
    }

    // "Save Drawing..." writes the drawing where the dialog says, as SVG or PNG by the name;
    // a cancelled dialog writes nothing and a refused write is shown.
    void saveDrawingWritesTheChosenFile()
    {
        typeSize("32", "24");
        QTest::keyClick(window(), Qt::Key_F3);
        QTRY_VERIFY(drawing() && drawing()->isVisible());
        auto* save = drawing()->findChild<QPushButton*>("CmdSaveDrawing");
        QTemporaryDir out;
        const std::filesystem::path svg = QFile::encodeName(out.filePath("panel.svg")).toStdString();
        const std::filesystem::path png = QFile::encodeName(out.filePath("panel.png")).toStdString();
        m_app.fileDialog.answers = {std::nullopt, svg, png, std::filesystem::path("/proc/no/such/folder/x.svg")};

        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(QDir(out.path()).isEmpty());
        QTest::mouseClick(save, Qt::LeftButton);
        QFile file(QString::fromStdString(svg.string()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.contains("<svg"));
        QCOMPARE(bytes.count("class=\"block-8x8\""), qsizetype(m_app.form()->state().layout.solid.b8x8));
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!QImage(QString::fromStdString(png.string())).isNull());
        QVERIFY(m_app.dialogs.messages.empty());

        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(m_app.dialogs.messages.size(), std::size_t(1));
        const auto& shown = m_app.dialogs.messages.back().text;
        QVERIFY2(shown.find("/proc/no/such/folder/x.svg") != std::string::npos, shown.c_str());
        QVERIFY(shown.ends_with("Cannot save the drawing."));
        QCOMPARE(m_app.fileDialog.shown.front().request.suggestedName, std::string("32 x 24 Solid - Wave.svg"));
    }

    void withoutASolvedPanelItSaysSo()
    {
        QTest::keyClick(window(), Qt::Key_F3);
        QTRY_VERIFY(drawing() && drawing()->isVisible());
        QCOMPARE(drawing()->windowTitle(), QString("Panel Drawing"));
        auto* note = drawing()->findChild<QLabel*>("LblDrawingNote");
        QVERIFY(note->isVisible());
        QVERIFY(note->text().startsWith("No panel to draw yet"));
        QVERIFY(!drawing()->findChild<QPushButton*>("CmdSaveDrawing")->isEnabled());
    }
};

QTEST_MAIN(PanelDrawingWindowTest)
#include "PanelDrawingWindowTest.moc"
