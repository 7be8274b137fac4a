// The real window as the program builds it, offscreen: pane commands resize it, the pop-up
// menus show the model's lines and a chosen line goes back to the model.
#include "support/AppFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <vector>

namespace {

using namespace lumenar;
using ui::ControlId;

// Client area in pixels for an outer size in twips (borders and title bar taken off).
int clientWidth(int twips)
{
    // Fifteen twips make a pixel, and the added 7 turns the truncating division into rounding to
    // the nearest pixel: 4700 gives 4580 / 15 = 305.33, so 305, and 9420 gives 620.
    return (twips - 120 + 7) / 15;
}

int clientHeight(int twips)
{
    // Heights lose 465 twips instead of 120 and round the same way: 4635 gives 278 and 5100 gives
    // 309.
    return (twips - 465 + 7) / 15;
}

// The pop-up on screen with this name, or nullptr.
QMenu* shownMenu(const char* name)
{
    // Menus are top-level widgets, and a closed one can still exist hidden, so the name alone does
    // not prove that it is on screen.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(w);
        if (menu && menu->objectName() == name && menu->isVisible())
            return menu;
    }
    return nullptr;
}

// Closes any pop-up still open when a check inside a menu callback fails, so the test
// reports instead of waiting on the menu.
struct ClosePopups {
    // Being a destructor, it also runs when a QVERIFY or QCOMPARE returns early from the callback
    // that holds the guard.
    ~ClosePopups()
    {
        // Pop-ups can be stacked, so the topmost is closed again and again until none is left.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

} // namespace

// Qt Test calls init() before and cleanup() after every test slot, so each test works on a newly
// started program. Tests press the real widgets and then read the result from the widgets or from
// the model behind them.
class PanesAndMenusTest : public QObject {
    Q_OBJECT

private:
    // One fixture serves the whole run; only the program inside it is started and stopped for each
    // test.
    test::AppFixture m_app;

    // Asked of the fixture on every use, so that after a stop and a new start no pointer to the
    // earlier window is used.
    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm* form() { return m_app.form(); }

    // The default argument is evaluated where control() is called, so the fixture receives the
    // calling test's position rather than this helper's. Calls made through click() or
    // frameVisible() carry the position inside those helpers.
    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }

    // Reports false without sending any event if a user could not press the button, so callers
    // wrap it in QVERIFY.
    bool click(ControlId id)
    {
        auto* b = control<QPushButton>(id);
        if (!b->isVisible() || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }

    bool frameVisible(int i) { return control<QWidget>(ui::indexed(ControlId::FrmTool_0, i))->isVisible(); }

    // Clicks a button that opens a pop-up; `inside` runs while the pop-up is up and must
    // close it or choose a line.
    void clickWithMenu(ControlId button, const char* menu, std::function<void(QMenu*)> inside)
    {
        // A failed check inside the callback returns from the callback only. The flag lets the
        // outer function notice that the callback never got as far as `inside`.
        bool done = false;
        // Queued before the click because the click may not return until the pop-up closes; code
        // placed after it would come too late to operate the menu.
        QTimer::singleShot(0, this, [&] {
            ClosePopups guard;
            QMenu* m = nullptr;
            // The timer can fire before the menu is on screen, so this polls instead of looking
            // once.
            QTRY_VERIFY((m = shownMenu(menu)) != nullptr);
            inside(m);
            done = true;
        });
        QVERIFY(click(button));
        QTRY_VERIFY(done);
        // Holds `inside` to its duty: the menu must be gone, whether a line was chosen or it was
        // dismissed.
        QVERIFY(!shownMenu(menu));
    }

private slots:
    void init()
    {
        // Set before the program starts, so that texts formatted with the default locale do not
        // depend on the machine running the test.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() { m_app.stop(); }

    void windowIsFixedWithoutMaximise()
    {
        QCOMPARE(window()->windowTitle(), QString(" Lumenar"));
        QVERIFY(!(window()->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window()->minimumSize(), window()->maximumSize());
        // The closed-up window is 305 x 278 pixels; equal minimum and maximum sizes keep the user
        // from changing that.
        QCOMPARE(window()->size(), QSize(clientWidth(4700), clientHeight(4635)));
    }

    // Widths go 305, 620, 620, 305: a pane opened beside the keypad replaces the one already
    // there, and pressing the button of the open pane closes it.
    void paneButtonsWidenAndNarrowTheWindow()
    {
        QVERIFY(click(ControlId::CmdCalc_3));
        QCOMPARE(window()->width(), clientWidth(9420));
        QVERIFY(frameVisible(5) && frameVisible(6));
        QVERIFY(control<QComboBox>(ControlId::CmbPrice)->isVisible());

        QVERIFY(click(ControlId::CmdList_0));
        QCOMPARE(window()->width(), clientWidth(9420));
        QVERIFY(frameVisible(8));
        QVERIFY(!frameVisible(5) && !frameVisible(6));

        QVERIFY(click(ControlId::CmdList_0));
        QCOMPARE(window()->width(), clientWidth(4700));
        QVERIFY(!frameVisible(8));
    }

    // Frame 7, the banner, needs both the tool bar and a wide window. It stays hidden with the
    // tool bar alone, and goes again with the tool bar although the pane is still open. The height
    // moves between 278 and 309 pixels.
    void toolBarMakesTheWindowTallerWithTheBannerBesideAPane()
    {
        QVERIFY(click(ControlId::CmdList_4));
        QCOMPARE(window()->height(), clientHeight(5100));
        QVERIFY(frameVisible(3));
        QVERIFY(!frameVisible(7));
        QVERIFY(click(ControlId::CmdCalc_3));
        QVERIFY(frameVisible(7));
        QCOMPARE(control<QLabel>(ControlId::LblAbout_7)->text(), QString("LUMENAR"));
        QVERIFY(click(ControlId::CmdList_4));
        QCOMPARE(window()->height(), clientHeight(4635));
        QVERIFY(!frameVisible(3) && !frameVisible(7));
    }

    void breakdownMenuShowsItsLines()
    {
        // Money counts ten-thousandths of a dollar here: 12,345,000 / 10,000 is the $1,234.50
        // expected on the Total line.
        form()->calculator().setPanelResults(pricing::Money{}, pricing::Money{}, pricing::Money{12'345'000});
        clickWithMenu(ControlId::CmdCalc_8, "MnuCalc(3)", [](QMenu* menu) {
            const auto actions = menu->actions();
            QCOMPARE(actions.size(), 8);
            const QStringList texts = {"- Panels ...... $0.00",
                                       "- Tax ........... $0.00",
                                       "- Material ..... $0.00",
                                       "",
                                       "- Labor ........ $0.00",
                                       "- Total ......... $1,234.50",
                                       "",
                                       "Panel Drawing...\tF3"};
            for (int i = 0; i < 8; ++i) {
                QCOMPARE(actions[i]->objectName(), QString("MnuTotal(%1)").arg(i));
                QCOMPARE(actions[i]->isSeparator(), i == 3 || i == 6);
                QCOMPARE(actions[i]->text(), texts[i]);
            }
            QTest::keyClick(menu, Qt::Key_Escape);
        });
    }

    void choosingAPriceListFromItsMenu()
    {
        // Menu lines and combo entries count from 0 but captions from 1: MnuPrice(4) reads "Price
        // List - 5", the button then says #5 and the combo stands at index 4.
        clickWithMenu(ControlId::CmdCalc_4, "MnuCalc(2)", [](QMenu* menu) {
            QCOMPARE(menu->actions().size(), 20);
            auto* item = menu->findChild<QAction*>("MnuPrice(4)");
            QVERIFY(item);
            QCOMPARE(item->text(), QString("Price List - 5"));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_4)->text(), QString("&Price List #5"));
        QCOMPARE(control<QComboBox>(ControlId::CmbPrice)->currentIndex(), 4);
    }

    void laborButtonFlipsItsCaptionAndTheTotalHeading()
    {
        // The caption names what the next press will do, so "Include" goes with the plain "Total"
        // heading and "Deduct" with "Total+".
        QVERIFY(click(ControlId::CmdCalc_2));
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_2)->text(), QString("Include &Labor"));
        QCOMPARE(control<QLabel>(ControlId::LblCalc_5)->text(), QString("Total"));
        QVERIFY(click(ControlId::CmdCalc_2));
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_2)->text(), QString("Deduct &Labor"));
        QCOMPARE(control<QLabel>(ControlId::LblCalc_5)->text(), QString("Total+"));
    }

    void windowKeysReachTheModel()
    {
        // No separator is typed: the first two digits fill the width and the next two the height.
        QTest::keyClicks(window(), "4864");
        QCOMPARE(control<QComboBox>(ControlId::CmbVent)->count(), 13);
        QTest::keyClick(window(), Qt::Key_H);
        // After H, Delete empties the height and leaves the width. With the size incomplete, the
        // vent list drops from 13 entries to 2.
        QTest::keyClick(window(), Qt::Key_Delete);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("48"));
        QCOMPARE(control<QLabel>(ControlId::LblSize_1)->text(), QString(""));
        QCOMPARE(control<QComboBox>(ControlId::CmbVent)->count(), 2);

        QTest::keyClick(window(), Qt::Key_N);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString(""));
        QTest::keyClick(window(), Qt::Key_F);
        QVERIFY(control<QLabel>(ControlId::LblFoot_0)->isVisible());
    }

    void accessKeyRunsItsButtonOnly()
    {
        // Alt+I is the access key of "Use Foot / &Inch" and I alone a window shortcut for
        // the same toggle: running both would toggle twice.
        window()->activateWindow();
        // Access keys and window shortcuts work only in an active window, so the key must not be
        // sent earlier.
        QVERIFY(QTest::qWaitForWindowActive(window()));
        QTest::keyClick(window(), Qt::Key_I, Qt::AltModifier);
        // The button answers its access key with an animated click, a little later.
        QTRY_COMPARE(control<QPushButton>(ControlId::CmdCalc_5)->text(), QString("Use &Inches"));
        // QTRY_COMPARE stops at the first match, so a second toggle arriving late would go
        // unnoticed. The pause gives it time to show before the caption is compared again.
        QTest::qWait(300);
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_5)->text(), QString("Use &Inches"));
        QTest::keyClick(window(), Qt::Key_I);
        QCOMPARE(control<QPushButton>(ControlId::CmdCalc_5)->text(), QString("Use Foot / &Inch"));
    }

    void movingTheWindowTellsTheModel()
    {
        window()->move(100, 40);
        // The model keeps twips: 100 pixels x 15 is 1500 and 40 x 15 is 600. The move may be
        // reported a little later, hence the polling; top is then compared directly.
        QTRY_COMPARE(form()->geometry().left, 1500);
        QCOMPARE(form()->geometry().top, 600);
        // Off centre now: widening keeps the left edge.
        QVERIFY(click(ControlId::CmdCalc_3));
        QCOMPARE(form()->geometry().left, 1500);
        QCOMPARE(window()->pos(), QPoint(100, 40));
    }

    // The due-date calendar closes when the user turns to something else in the real window:
    // a tool bar button reached by the keyboard, an amount, the invoice list or the pane
    // itself clicked.
    void calendarClosesWhenTheUserTurnsElsewhere()
    {
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
        // The tool bar has to be open as well as the invoice pane, since the first case moves the
        // focus between two of its buttons.
        QVERIFY(click(ControlId::CmdList_4));
        QVERIFY(click(ControlId::CmdList_0));
        auto* calendar = control<QWidget>(ControlId::FrmDate);
        auto* list = control<QListWidget>(ControlId::SList);
        auto* pane = control<QWidget>(ControlId::FrmTool_8);
        // A spot of the pane's own, below the header and clear of every control on it.
        QPoint bare(pane->width() - 3, pane->height() - 3);
        // If a control lay at this spot, the last case would be clicking that control and not the
        // pane.
        QVERIFY(!pane->childAt(bare));
        const std::vector<std::pair<const char*, std::function<void()>>> away{
            {"Shift+Tab onto a tool bar button",
             [&] {
                 // The focus is set in the model, and refresh() carries it to the widgets before
                 // the key goes to whichever widget holds it.
                 form()->setFocus(ControlId::CmdOpt_1);
                 window()->refresh();
                 QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
                 QCOMPARE(QApplication::focusWidget()->objectName(), QString("CmdOpt(0)"));
             }},
            {"Material", [&] { QTest::mouseClick(control<QLabel>(ControlId::LblAmt_0), Qt::LeftButton); }},
            {"Amt Due", [&] { QTest::mouseClick(control<QLabel>(ControlId::LblAmtx), Qt::LeftButton); }},
            {"the list", [&] { QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }},
            {"the pane", [&] { QTest::mouseClick(pane, Qt::LeftButton, {}, bare); }},
        };
        for (const auto& [what, act] : away) {
            if (!calendar->isVisible())
                QTest::mouseClick(control<QLabel>(ControlId::LblInv_4), Qt::LeftButton);
            // Proves the calendar was up just before the action, so that its absence afterwards is
            // due to the action. The text names the failing case.
            QVERIFY2(calendar->isVisible(), what);
            act();
            QVERIFY2(!calendar->isVisible(), what);
        }
    }

    // The invoice header in the real widgets: letters raised as typed, the calendar's
    // labels taking clicks, and the text file offered by its one-line menu.
    void invoiceHeaderInTheRealWindow()
    {
        // Set before the calendar opens, because the month it shows comes from this clock.
        m_app.clock.current = {2024, 3, 5, 9, 30, 0};
        QVERIFY(click(ControlId::CmdList_0));
        auto* line = control<QLineEdit>(ControlId::TxtInfo_2);
        QTest::mouseClick(line, Qt::LeftButton);
        QTest::keyClicks(line, "springfield, il");
        QCOMPARE(line->text(), QString("Springfield, IL"));

        QTest::mouseClick(control<QLabel>(ControlId::LblInv_4), Qt::LeftButton);
        QVERIFY(control<QWidget>(ControlId::FrmDate)->isVisible());
        QCOMPARE(control<QLabel>(ControlId::LblDate_0)->text(), QString("MARCH 2024"));
        // The cell is found by its text, since which cell holds the 14th depends on the weekday
        // the month begins with.
        QLabel* fourteenth = nullptr;
        for (int i = 1; i <= 38 && !fourteenth; ++i) {
            auto* cell = control<QLabel>(ui::indexed(ControlId::LblDay_1, i));
            if (cell->text() == "14")
                fourteenth = cell;
        }
        QVERIFY(fourteenth);
        QTest::mouseClick(fourteenth, Qt::LeftButton);
        QVERIFY(!control<QWidget>(ControlId::FrmDate)->isVisible());
        // 14 March 2024 was a Thursday.
        QCOMPARE(control<QLabel>(ControlId::LblDes_0)->text(), QString("03/14/24 Thu"));

        clickWithMenu(ControlId::CmdInv_10, "MnuCalc(6)", [](QMenu* menu) {
            auto* item = menu->findChild<QAction*>("MnuMsg(0)");
            QVERIFY(item);
            QCOMPARE(item->text(), QString(" Open Text File "));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        QCOMPARE(m_app.shell.openedFiles.size(), std::size_t(1));
        QCOMPARE(m_app.shell.openedFiles[0].filename().string(), std::string("Lumenar.wri"));
        QVERIFY(std::filesystem::exists(m_app.shell.openedFiles[0]));
    }

    void printOptionsOpenOnceTheInvoiceMenuHasClosed()
    {
        QVERIFY(click(ControlId::CmdList_0));
        bool optionsShown = false;
        clickWithMenu(ControlId::CmdInv_7, "MnuCalc(7)", [&](QMenu* menu) {
            auto* item = menu->findChild<QAction*>("MnuInv(4)");
            QVERIFY(item);
            QCOMPARE(item->text(), QString("Print Options"));
            // The options menu comes up by itself once this one has closed.
            QTimer::singleShot(0, this, [&] {
                ClosePopups guard;
                QMenu* options = nullptr;
                QTRY_VERIFY((options = shownMenu("MnuCalc(6)")) != nullptr);
                auto* prompt = options->findChild<QAction*>("MnuMsg(5)");
                QVERIFY(prompt);
                QCOMPARE(prompt->text(), QString("Prompt for Copies"));
                QVERIFY(prompt->isChecked());
                QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(prompt).center());
                optionsShown = true;
            });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        // The second menu is handled by its own timer, so it may still be pending when
        // clickWithMenu() returns.
        QTRY_VERIFY(optionsShown);
        QVERIFY(!shownMenu("MnuCalc(6)"));
        // The line started checked, so choosing it must have cleared the mark in the model too.
        QVERIFY(!m_app.form()->menu(ui::MenuId::MnuCalc_6).items[5].checked);
    }

    // The print options' last line, chosen in the real menu; whether it is checked.
    bool chooseIncludePanelDrawings()
    {
        // Returning bool keeps Qt Test from running this slot as a test of its own.
        bool checkedBefore = false, chosen = false;
        clickWithMenu(ControlId::CmdInv_7, "MnuCalc(7)", [&](QMenu* menu) {
            auto* item = menu->findChild<QAction*>("MnuInv(4)");
            QVERIFY(item);
            QTimer::singleShot(0, this, [&] {
                ClosePopups guard;
                QMenu* options = nullptr;
                QTRY_VERIFY((options = shownMenu("MnuCalc(6)")) != nullptr);
                auto* line = options->findChild<QAction*>("MnuMsg(6)");
                QVERIFY(line);
                QCOMPARE(line->text(), QString("Include Panel Drawings"));
                // The same pop-up also serves the text file line, so a line may exist in it
                // without being shown.
                QVERIFY(line->isVisible());
                // Read before the click, because choosing the line flips its mark.
                checkedBefore = line->isChecked();
                QTest::mouseClick(options, Qt::LeftButton, {}, options->actionGeometry(line).center());
                chosen = true;
            });
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        });
        // QTRY_VERIFY returns without a value on failure, which a bool function does not allow;
        // the lambda gives it a void function to return from. The failure is still recorded.
        [&] { QTRY_VERIFY(chosen); }();
        return checkedBefore;
    }

    void includePanelDrawingsIsRememberedAcrossARestart()
    {
        QVERIFY(click(ControlId::CmdList_0));
        QVERIFY2(!chooseIncludePanelDrawings(), "off at the first start");
        // Checked before the program stops, so the choice must be stored when it is made and not
        // at closing.
        QCOMPARE(m_app.settings.values["Options/IncludePanelDrawings"], std::string("1"));

        m_app.stop();
        QCOMPARE(m_app.start(true), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QVERIFY(click(ControlId::CmdList_0));
        // Choosing the line reports the remembered mark and also turns it off again, so the stored
        // value goes from "1" to "0".
        QVERIFY2(chooseIncludePanelDrawings(), "on again after the restart");
        QCOMPARE(m_app.settings.values["Options/IncludePanelDrawings"], std::string("0"));
        QVERIFY(!m_app.form()->menu(ui::MenuId::MnuCalc_6).items[6].checked);
    }
};

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(PanesAndMenusTest)
#include "PanesAndMenusTest.moc"
