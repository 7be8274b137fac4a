// The real window driven by the keyboard alone, offscreen: Tab and Shift+Tab visit every
// command of the shown panes once, pane after pane, and come back round; the pop-up menus
// open from their buttons and take their lines from the arrow keys.
#include "support/AppFixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include <map>
#include <set>
#include <vector>

namespace {

using namespace lumenar;
using ui::ControlId;
using ui::ControlKind;

bool commandKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::CheckBox:
    case ControlKind::Option:
        return true;
    default:
        return false;
    }
}

// Closes any pop-up still open when a check fails, so the test reports instead of waiting.
struct ClosePopups {
    ~ClosePopups()
    {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
};

} // namespace

class KeyboardWalkTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm& form() { return *m_app.form(); }

    void press(ControlId id)
    {
        auto* b = m_app.control<QPushButton>(id);
        QVERIFY2(b->isVisible() && b->isEnabled(), ui::name(id).data());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    // The control the keyboard is on: an open drop-down list counts as its chooser, the
    // pattern list as the name box it opens from.
    std::optional<ControlId> focused()
    {
        QWidget* w = QApplication::focusWidget();
        if (w && w->window() != window()) {
            auto* combo = qobject_cast<QComboBox*>(w->window()->parentWidget());
            w = combo;
        }
        if (!w)
            return std::nullopt;
        for (const auto& c : form().view()) {
            if (window()->widgetFor(c.id) == w)
                return c.id == ControlId::CmbPttn ? ControlId::TxtPttn : c.id;
        }
        return std::nullopt;
    }

    // Every command the window shows now that Tab should stop on.
    std::set<ControlId> shownCommands()
    {
        std::set<ControlId> shown;
        for (const auto& c : form().view()) {
            QWidget* w = window()->widgetFor(c.id);
            if (commandKind(c.kind) && c.tabStop && w && w->isVisibleTo(window()) && w->isEnabled())
                shown.insert(c.id);
        }
        return shown;
    }

    // The pane a control lies in: the frame of the window that holds it.
    ControlId paneOf(ControlId id)
    {
        ControlId pane = id;
        while (const auto parent = form().control(pane).parent)
            pane = *parent;
        return pane;
    }

    // Presses Tab (or Shift+Tab) on the focused widget until the focus is back on `start`,
    // at most twice as often as there are commands; the controls reached, in order.
    std::vector<ControlId> walk(ControlId start, bool forward, std::size_t commands)
    {
        ClosePopups guard;
        std::vector<ControlId> reached{start};
        for (std::size_t presses = 0; presses < 2 * commands + 4; ++presses) {
            QWidget* on = QApplication::focusWidget();
            if (!on)
                break;
            if (forward)
                QTest::keyClick(on, Qt::Key_Tab);
            else
                QTest::keyClick(on, Qt::Key_Backtab, Qt::ShiftModifier);
            const auto now = focused();
            if (!now) {
                qWarning() << "focus left the window's controls after" << ui::name(reached.back()).data();
                break;
            }
            if (*now == start)
                return reached;
            reached.push_back(*now);
        }
        qWarning() << "Tab never came back to" << ui::name(start).data() << "from" << ui::name(reached.back()).data();
        return {};
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window()));
    }

    void cleanup() { m_app.stop(); }

    void tabVisitsEveryCommandOncePaneAfterPane_data()
    {
        QTest::addColumn<QList<ControlId>>("opening");
        QTest::newRow("calculator and tool bar") << QList<ControlId>{ControlId::CmdList_4};
        QTest::newRow("prices") << QList<ControlId>{ControlId::CmdCalc_3};
        QTest::newRow("invoice and tool bar") << QList<ControlId>{ControlId::CmdList_0, ControlId::CmdList_4};
        QTest::newRow("About") << QList<ControlId>{ControlId::CmdList_4, ControlId::CmdOpt_11};
    }

    void tabVisitsEveryCommandOncePaneAfterPane()
    {
        QFETCH(QList<ControlId>, opening);
        for (const ControlId button : opening)
            press(button);
        const std::set<ControlId> commands = shownCommands();
        // The vent chooser stands first, at the window's top left corner.
        const ControlId start = ControlId::CmbVent;
        m_app.control<QWidget>(start)->setFocus(Qt::TabFocusReason);
        QCOMPARE(focused(), std::optional(start));

        const auto forward = walk(start, true, commands.size());
        QVERIFY(!forward.empty());
        std::map<ControlId, int> times;
        for (const ControlId id : forward)
            ++times[id];
        for (const ControlId id : commands)
            QVERIFY2(times[id] == 1,
                     qPrintable(QString("%1 reached %2 times").arg(ui::name(id).data()).arg(times[id])));
        QCOMPARE(forward.size(), commands.size());

        // Pane after pane: the left column of panes top to bottom, then the right one.
        std::vector<ControlId> panes;
        for (const ControlId id : forward) {
            if (panes.empty() || panes.back() != paneOf(id))
                panes.push_back(paneOf(id));
        }
        for (std::size_t i = 1; i < panes.size(); ++i) {
            const auto& before = form().control(panes[i - 1]);
            const auto& after = form().control(panes[i]);
            QVERIFY2(before.left < after.left || (before.left == after.left && before.top < after.top),
                     qPrintable(QString("%1 after %2").arg(ui::name(panes[i]).data(), ui::name(panes[i - 1]).data())));
        }

        // Shift+Tab: the same round the other way.
        auto backward = walk(start, false, commands.size());
        QVERIFY(!backward.empty());
        std::reverse(backward.begin() + 1, backward.end());
        QCOMPARE(backward, forward);
    }

    // The keypad's order within its pane, and the address blocks of the invoice header
    // each read down before the next.
    void tabReadsAPaneAsItIsLaidOut()
    {
        press(ControlId::CmdList_0);
        m_app.control<QWidget>(ControlId::CmdNum_7)->setFocus(Qt::TabFocusReason);
        const auto round = walk(ControlId::CmdNum_7, true, shownCommands().size());
        const std::vector<ControlId> keypad{
            ControlId::CmdNum_7,  ControlId::CmdNum_8, ControlId::CmdNum_9, ControlId::CmdNum_4, ControlId::CmdNum_5,
            ControlId::CmdNum_6,  ControlId::CmdNum_1, ControlId::CmdNum_2, ControlId::CmdNum_3, ControlId::CmdNum_0,
            ControlId::CmdNum_11, ControlId::CmdSum_0, ControlId::CmdCalc_0};
        QVERIFY(round.size() > keypad.size());
        QCOMPARE(std::vector(round.begin(), round.begin() + keypad.size()), keypad);
        const auto at = [&](ControlId id) { return std::find(round.begin(), round.end(), id) - round.begin(); };
        QCOMPARE(at(ControlId::TxtInfo_3) + 1, at(ControlId::TxtInfo_4));
        QVERIFY(at(ControlId::CmdList_4) < at(ControlId::TxtInfo_0));
        QVERIFY(at(ControlId::TxtDes_1) < at(ControlId::CmdInv_0));
    }

    // The vent sizes list toggles its entries from the keyboard too.
    void spaceTogglesTheVentSizeTheArrowsReach()
    {
        press(ControlId::CmdCalc_3);
        auto* list = m_app.control<QListWidget>(ControlId::List1);
        QVERIFY(list->count() > 1);
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(form().focus(), ControlId::List1);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Space);
        const auto& marked = form().control(ControlId::List1).marked;
        QVERIFY(marked.size() > 1);
        QVERIFY(marked[1]);
        QCOMPARE(std::count(marked.begin(), marked.end(), true), 1);
        QVERIFY(m_app.control<QPushButton>(ControlId::CmdCalc_9)->isEnabled());
    }

    // The invoice list's check boxes answer Space on the highlighted line.
    void spaceTicksTheHighlightedLineOfTheInvoiceList()
    {
        QTest::keyClicks(window(), "4864");
        press(ControlId::CmdList_1);
        press(ControlId::CmdList_0);
        auto* list = m_app.control<QListWidget>(ControlId::SList);
        QCOMPARE(list->count(), 1);
        QCOMPARE(form().control(ControlId::SList).marked, std::vector<bool>{true});
        list->setFocus(Qt::TabFocusReason);
        QCOMPARE(form().focus(), ControlId::SList);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(form().control(ControlId::SList).marked, std::vector<bool>{false});
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(form().control(ControlId::SList).marked, std::vector<bool>{true});
    }

    // The letter marked in a caption is its access key, on buttons, check boxes and options
    // alike.
    void accessKeysOfTheCaptions()
    {
        press(ControlId::CmdCalc_3);
        auto* included = m_app.control<QAbstractButton>(ControlId::ChkVentInc);
        const bool wasIncluded = included->isChecked();
        QTest::keyClick(window(), Qt::Key_U, Qt::AltModifier);
        QTRY_COMPARE(included->isChecked(), !wasIncluded);

        QTest::keyClick(window(), Qt::Key_3, Qt::AltModifier);
        QTRY_COMPARE(form().optVent(), 3);

        // "P&rices" closes the prices pane it opened.
        QTest::keyClick(window(), Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!m_app.control<QWidget>(ControlId::FrmTool_6)->isVisible());
    }

    // A pop-up menu opens from its button by Space or Enter; Down walks its lines and
    // Enter chooses one.
    void menuOpensFromItsButtonAndTakesItsLineFromTheKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Enter") << int(Qt::Key_Return);
    }

    void menuOpensFromItsButtonAndTakesItsLineFromTheKeys()
    {
        QFETCH(int, key);
        auto* button = m_app.control<QPushButton>(ControlId::CmdCalc_4);
        button->setFocus(Qt::TabFocusReason);
        QString active;
        bool done = false;
        QTimer::singleShot(0, this, [&] {
            ClosePopups guard;
            QMenu* menu = window()->menuFor(ui::MenuId::MnuCalc_2);
            QTRY_VERIFY(menu->isVisible());
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(menu, Qt::Key_Down);
            QVERIFY(menu->activeAction());
            active = menu->activeAction()->text();
            QTest::keyClick(menu, Qt::Key_Return);
            done = true;
        });
        QTest::keyClick(button, Qt::Key(key));
        QTRY_VERIFY(done);
        QCOMPARE(active, QString("Price List - 3"));
        QCOMPARE(form().priceListIndex(), 2);
        QCOMPARE(button->text(), QString("&Price List #3"));
    }
};

QTEST_MAIN(KeyboardWalkTest)
#include "KeyboardWalkTest.moc"
