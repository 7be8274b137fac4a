// The invoice list of the real window, offscreen: panels saved with the real buttons, their
// lines checked and unchecked with the mouse, and the totals labels that follow.
#include "support/AppFixture.h"
#include "support/Widgets.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace lumenar;

} // namespace

class InvoiceListWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm& form() { return *m_app.form(); }

    template <typename T>
    T* control(const char* name)
    {
        return test::findControl<T>(window(), name);
    }
    void press(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
    QString label(const char* name) { return control<QLabel>(name)->text(); }

    // Types on the keypad and saves the panel.
    void savePanel(const char* width, const char* height)
    {
        press("CmdCalc(1)"); // clear
        for (const char* digits : {width, height}) {
            for (const char* d = digits; *d; ++d) {
                const std::string key = std::string("CmdNum(") + *d + ")";
                press(key.c_str());
            }
        }
        QVERIFY(!form().state().genericVentList());
        press("CmdList(1)");
        QCOMPARE(control<QPushButton>("CmdList(1)")->text(), QString("&Delete Pnl"));
    }

    // Clicks the check box of a line, where the list draws it.
    void clickCheckBox(QListWidget* list, int row)
    {
        const QRect line = list->visualItemRect(list->item(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(line.left() + 10, line.center().y()));
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        // An 8x8 block at $2.50 and 6 % tax.
        press("CmdCalc(3)");
        auto* price = control<QLineEdit>("TxtPrice(0)");
        QTest::mouseClick(price, Qt::LeftButton);
        QTest::keyClick(price, Qt::Key_End);
        QTest::keyClick(price, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(price, "2.5");
        QTest::keyClick(price, Qt::Key_Tab);
        auto* tax = control<QLineEdit>("TxtTax");
        QTest::mouseClick(tax, Qt::LeftButton);
        QTest::keyClick(tax, Qt::Key_End);
        QTest::keyClick(tax, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(tax, "6");
        QTest::keyClick(tax, Qt::Key_Tab);
        QCOMPARE(tax->text(), QString("6%"));
    }

    void cleanup()
    {
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        m_app.stop();
    }

    void checkMarksDriveTheTotals()
    {
        savePanel("48", "64"); // 48 blocks, $120
        savePanel("32", "32"); // 16 blocks, $40
        press("CmdList(0)");
        auto* list = control<QListWidget>("SList");
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("1 - 32 x 32 Solid / Wave"));
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(label("LblAmt(0)"), QString("$160.00 "));
        QCOMPARE(label("LblAmt(1)"), QString("$9.60 "));
        QCOMPARE(label("LblAmtx"), QString("$169.60 "));
        QCOMPARE(label("LblInv(12)"), QString("   Qty - 2  Windows"));

        clickCheckBox(list, 0);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(label("LblAmt(0)"), QString("$120.00 "));
        QCOMPARE(label("LblInv(12)"), QString("   Qty - 1  Window"));
        QCOMPARE(list->currentRow(), 0);

        clickCheckBox(list, 1);
        QCOMPARE(label("LblInv(12)"), QString("None Selected"));
        QCOMPARE(label("LblAmt(0)"), QString("$0.00 "));

        press("CmdInv(5)"); // select all
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(label("LblAmt(2)"), QString("$169.60 "));
    }

    // The highlight on screen is the model's, whatever the mouse does: a click on the
    // list's empty part that clears it on screen clears it in the model too, and the
    // commands then act on what the user sees.
    void clickOnEmptyPartOfTheList_commandsActOnTheLineShown()
    {
        savePanel("48", "64");
        savePanel("32", "32");
        savePanel("40", "40");
        press("CmdList(0)");
        auto* list = control<QListWidget>("SList");
        QCOMPARE(list->count(), 3);
        auto shown = [list] {
            const auto chosen = list->selectedItems();
            return chosen.isEmpty() ? -1 : list->row(chosen.first());
        };
        auto modelHighlight = [this] { return form().control(ui::ControlId::SList).selected; };
        const QPoint empty(20, list->viewport()->height() - 5);
        QVERIFY(!list->indexAt(empty).isValid());

        // The current panel (the top line, 40 x 40) is saved: the list comes back to it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QCOMPARE(shown(), 2);
        QCOMPARE(modelHighlight(), 2);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
        QTRY_COMPARE(modelHighlight(), 0);
        QCOMPARE(shown(), 0);

        // No current panel: the empty click leaves no line highlighted, on screen or in the
        // model, and " Delete Panel " only highlights the top line.
        press("CmdCalc(1)"); // clear the calculator
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
        QTest::qWait(10);
        QCOMPARE(shown(), -1);
        QCOMPARE(modelHighlight(), -1);
        press("CmdInv(1)");
        QCOMPARE(list->count(), 3);
        QVERIFY(m_app.dialogs.messages.empty());
        QCOMPARE(shown(), 0);
        // The next press deletes the line shown, after the two questions.
        m_app.dialogs.answers = {ports::MsgAnswer::Yes, ports::MsgAnswer::Yes};
        press("CmdInv(1)");
        QCOMPARE(m_app.dialogs.messages.size(), size_t(2));
        QCOMPARE(QString::fromStdString(m_app.dialogs.messages[1].text),
                 QString("40 x 40 Solid / Wave\n\nDelete this panel?"));
        m_app.dialogs.messages.clear();
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("1 - 32 x 32 Solid / Wave"));
    }

    // The list works from the keyboard as a list box does: Tab and a click give it the
    // focus, Up and Down move the highlight, Space toggles the line's check mark.
    void listFromTheKeyboard()
    {
        savePanel("48", "64"); // $120
        savePanel("32", "32"); // $40
        press("CmdList(0)");
        auto* list = control<QListWidget>("SList");

        // Tab from the invoice buttons reaches the list.
        control<QPushButton>("CmdInv(0)")->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != list; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(form().focus(), ui::ControlId::SList);
        QCOMPARE(form().state().Routing, calc::KeyRouting::SavedList);

        press("CmdSum(0)");
        QVERIFY(QApplication::focusWidget() != list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(form().focus(), ui::ControlId::SList);

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(form().control(ui::ControlId::SList).selected, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(label("LblAmt(0)"), QString("$40.00 "));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(form().control(ui::ControlId::SList).selected, 0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(label("LblInv(12)"), QString("None Selected"));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(label("LblAmt(0)"), QString("$40.00 "));

        // Leaving the list hands the keys back to the keypad.
        press("CmdSum(0)");
        QCOMPARE(form().state().Routing, calc::KeyRouting::Keypad);
    }

    // Deducted taxes are seen: the tax line greyed, the switch without its picture. And
    // the amounts show their trailing blank from the start.
    void deductedTaxesAreGreyedAndTheSwitchLosesItsPicture()
    {
        press("CmdList(0)");
        QCOMPARE(label("LblAmt(0)"), QString("$0.00 "));
        QCOMPARE(label("LblAmtx"), QString("$0.00 "));
        savePanel("48", "64");
        auto* caption = control<QLabel>("LblInv(7)");
        auto* tax = control<QLabel>("LblAmt(1)");
        auto* button = control<QPushButton>("CmdInv(13)");
        QVERIFY(!button->icon().isNull());
        const QImage captionBefore = caption->grab().toImage();
        const QImage taxBefore = tax->grab().toImage();
        const QImage buttonBefore = button->grab().toImage();

        press("CmdInv(13)");
        QVERIFY(!caption->isEnabled());
        QVERIFY(!tax->isEnabled());
        QCOMPARE(tax->text(), QString("$7.20 "));
        QVERIFY(button->icon().isNull());
        QVERIFY(caption->grab().toImage() != captionBefore);
        QVERIFY(tax->grab().toImage() != taxBefore);
        QVERIFY(button->grab().toImage() != buttonBefore);

        press("CmdInv(13)");
        QVERIFY(tax->isEnabled());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(tax->grab().toImage(), taxBefore);
    }

    // Every amount shows its largest value whole: the largest value typed into the invoice
    // fields, and the largest text of every other amount (the longest that its long-amount
    // rule, where it has one, still counts as short) measured in its own font.
    void everyAmountShowsItsLargestValueWhole()
    {
        press("CmdList(0)");
        for (const char* name : {"TxtLbr", "TxtDeposit"}) {
            auto* field = control<QLineEdit>(name);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(field, "19999999.99");
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(field->text(), QString("$19,999,999.99"));
        }
        const struct {
            const char* name;
            const char* largest;
        } amounts[] = {
            {"TxtLbr", "$19,999,999.99"},
            {"TxtDeposit", "$19,999,999.99"},
            {"LblAmt(0)", "$999,999,999.99"},
            {"LblAmt(1)", "$999,999,999.99"},
            {"LblAmt(2)", "$999,999,999.99"},
            {"LblAmtx", "-$19,999,999.99"},
            {"LblAmtx", "$999,999,999.99"},
            {"TxtPrice(0)", "$99.99"},
            {"TxtPrice(3)", "$99.99"},
            {"TxtPrice(4)", "$199.99"},
            {"TxtVPrice", "$199.99"},
            {"TxtLabor", "$9,999.99"},
            {"TxtTax", "49.99%"},
        };
        for (const auto& a : amounts) {
            QWidget* w = control<QWidget>(a.name);
            // A line edit draws a border, a pixel of padding and a margin of two on each side.
            const int frame = qobject_cast<QLineEdit*>(w) ? 8 : 0;
            const int needed = w->fontMetrics().horizontalAdvance(QString(a.largest)) + frame;
            QVERIFY2(
                needed <= w->width(),
                qPrintable(
                    QString("%1 needs %2 px for %3, has %4").arg(a.name).arg(needed).arg(a.largest).arg(w->width())));
        }

        // The panel price field is narrower than its largest price: that one is shown whole
        // while the field has the focus, and in its hint when it has not.
        press("CmdCalc(1)");
        for (const char* key : {"CmdNum(4)", "CmdNum(8)", "CmdNum(6)", "CmdNum(4)"})
            press(key);
        auto* panel = control<QLineEdit>("TxtPanel");
        QTest::mouseClick(panel, Qt::LeftButton);
        QTest::keyClick(panel, Qt::Key_End);
        QTest::keyClick(panel, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(panel, "1599999.99");
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) + 8 <= panel->width());
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(panel->text(), QString("$1,599,999.99"));
        QCOMPARE(panel->toolTip(), QString(" $1,599,999.99 "));
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) + 8 > panel->width());
        QTest::mouseClick(panel, Qt::LeftButton);
        QVERIFY(panel->fontMetrics().horizontalAdvance(panel->text()) + 8 <= panel->width());

        // The calculator's tax and total: shown whole, or else long (their hint holds the
        // whole amount and they start at the left edge). At 6 % the largest price gives a
        // ten-character tax.
        QTest::keyClick(panel, Qt::Key_End);
        QTest::keyClick(panel, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(panel, "1599999.83");
        QTest::keyClick(panel, Qt::Key_Tab);
        QCOMPARE(control<QLabel>("LblTax")->text(), QString("$95,999.99"));
        for (const char* name : {"LblTax", "LblTotal"}) {
            auto* amount = control<QLabel>(name);
            const bool whole = amount->fontMetrics().horizontalAdvance(amount->text()) <= amount->width();
            const bool long_ = amount->toolTip() == " " + amount->text() + " " && (amount->alignment() & Qt::AlignLeft);
            QVERIFY2(whole || long_, name);
        }
        press("CmdSum(0)");
    }
};

QTEST_MAIN(InvoiceListWindowTest)
#include "InvoiceListWindowTest.moc"
