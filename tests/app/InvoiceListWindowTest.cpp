// The invoice list of the real window, offscreen: panels saved with the real buttons, their
// lines checked and unchecked with the mouse, and the totals labels that follow.
#include "support/AppFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

class InvoiceListWindowTest : public QObject {
    Q_OBJECT

private:
    test::AppFixture m_app;

    app::MainWindow* window() { return m_app.window(); }
    ui::MainForm& form() { return *m_app.form(); }

    template <typename T>
    T* control(ControlId id, std::source_location at = std::source_location::current())
    {
        return m_app.control<T>(id, at);
    }
    void press(ControlId id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); }
    QString label(ControlId id) { return control<QLabel>(id)->text(); }

    // Types on the keypad and saves the panel.
    void savePanel(const char* width, const char* height)
    {
        press(ControlId::CmdCalc_1); // clear
        for (const char* digits : {width, height}) {
            for (const char* d = digits; *d; ++d)
                press(ui::indexed(ControlId::CmdNum_0, *d - '0'));
        }
        QVERIFY(!form().state().genericVentList());
        press(ControlId::CmdList_1);
        QCOMPARE(control<QPushButton>(ControlId::CmdList_1)->text(), QString("&Delete Pnl"));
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
        press(ControlId::CmdCalc_3);
        auto* price = control<QLineEdit>(ControlId::TxtPrice_0);
        QTest::mouseClick(price, Qt::LeftButton);
        QTest::keyClick(price, Qt::Key_End);
        QTest::keyClick(price, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(price, "2.5");
        QTest::keyClick(price, Qt::Key_Tab);
        auto* tax = control<QLineEdit>(ControlId::TxtTax);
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
        press(ControlId::CmdList_0);
        auto* list = control<QListWidget>(ControlId::SList);
        QVERIFY(list->isVisible());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->item(0)->text(), QString("1 - 32 x 32 Solid / Wave"));
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(label(ControlId::LblAmt_0), QString("$160.00 "));
        QCOMPARE(label(ControlId::LblAmt_1), QString("$9.60 "));
        QCOMPARE(label(ControlId::LblAmtx), QString("$169.60 "));
        QCOMPARE(label(ControlId::LblInv_12), QString("   Qty - 2  Windows"));

        clickCheckBox(list, 0);
        QCOMPARE(list->item(0)->checkState(), Qt::Unchecked);
        QCOMPARE(label(ControlId::LblAmt_0), QString("$120.00 "));
        QCOMPARE(label(ControlId::LblInv_12), QString("   Qty - 1  Window"));
        QCOMPARE(list->currentRow(), 0);

        clickCheckBox(list, 1);
        QCOMPARE(label(ControlId::LblInv_12), QString("None Selected"));
        QCOMPARE(label(ControlId::LblAmt_0), QString("$0.00 "));

        press(ControlId::CmdInv_5); // select all
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(list->item(1)->checkState(), Qt::Checked);
        QCOMPARE(label(ControlId::LblAmt_2), QString("$169.60 "));
    }

    // The highlight on screen is the model's, whatever the mouse does: a click on the
    // list's empty part that clears it on screen clears it in the model too, and the
    // commands then act on what the user sees.
    void clickOnEmptyPartOfTheList_commandsActOnTheLineShown()
    {
        savePanel("48", "64");
        savePanel("32", "32");
        savePanel("40", "40");
        press(ControlId::CmdList_0);
        auto* list = control<QListWidget>(ControlId::SList);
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
        press(ControlId::CmdCalc_1); // clear the calculator
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, empty);
        QTest::qWait(10);
        QCOMPARE(shown(), -1);
        QCOMPARE(modelHighlight(), -1);
        press(ControlId::CmdInv_1);
        QCOMPARE(list->count(), 3);
        QVERIFY(m_app.dialogs.messages.empty());
        QCOMPARE(shown(), 0);
        // The next press deletes the line shown, after the two questions.
        m_app.dialogs.answers = {ports::MsgAnswer::Yes, ports::MsgAnswer::Yes};
        press(ControlId::CmdInv_1);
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
        press(ControlId::CmdList_0);
        auto* list = control<QListWidget>(ControlId::SList);

        // Tab from the invoice buttons reaches the list.
        control<QPushButton>(ControlId::CmdInv_0)->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 20 && QApplication::focusWidget() != list; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(form().focus(), ui::ControlId::SList);
        QCOMPARE(form().state().Routing, calc::KeyRouting::SavedList);

        press(ControlId::CmdSum_0);
        QVERIFY(QApplication::focusWidget() != list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(QApplication::focusWidget(), list);
        QCOMPARE(form().focus(), ui::ControlId::SList);

        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(form().control(ui::ControlId::SList).selected, 1);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(1)->checkState(), Qt::Unchecked);
        QCOMPARE(label(ControlId::LblAmt_0), QString("$40.00 "));
        QTest::keyClick(list, Qt::Key_Up);
        QCOMPARE(form().control(ui::ControlId::SList).selected, 0);
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(label(ControlId::LblInv_12), QString("None Selected"));
        QTest::keyClick(list, Qt::Key_Space);
        QCOMPARE(list->item(0)->checkState(), Qt::Checked);
        QCOMPARE(label(ControlId::LblAmt_0), QString("$40.00 "));

        // Leaving the list hands the keys back to the keypad.
        press(ControlId::CmdSum_0);
        QCOMPARE(form().state().Routing, calc::KeyRouting::Keypad);
    }

    // Deducted taxes are seen: the tax line greyed, the switch without its picture. And
    // the amounts show their trailing blank from the start.
    void deductedTaxesAreGreyedAndTheSwitchLosesItsPicture()
    {
        press(ControlId::CmdList_0);
        QCOMPARE(label(ControlId::LblAmt_0), QString("$0.00 "));
        QCOMPARE(label(ControlId::LblAmtx), QString("$0.00 "));
        savePanel("48", "64");
        auto* caption = control<QLabel>(ControlId::LblInv_7);
        auto* tax = control<QLabel>(ControlId::LblAmt_1);
        auto* button = control<QPushButton>(ControlId::CmdInv_13);
        QVERIFY(!button->icon().isNull());
        const QImage captionBefore = caption->grab().toImage();
        const QImage taxBefore = tax->grab().toImage();
        const QImage buttonBefore = button->grab().toImage();

        press(ControlId::CmdInv_13);
        QVERIFY(!caption->isEnabled());
        QVERIFY(!tax->isEnabled());
        QCOMPARE(tax->text(), QString("$7.20 "));
        QVERIFY(button->icon().isNull());
        QVERIFY(caption->grab().toImage() != captionBefore);
        QVERIFY(tax->grab().toImage() != taxBefore);
        QVERIFY(button->grab().toImage() != buttonBefore);

        press(ControlId::CmdInv_13);
        QVERIFY(tax->isEnabled());
        QVERIFY(!button->icon().isNull());
        QCOMPARE(tax->grab().toImage(), taxBefore);
    }

    // Every amount shows its largest value whole: the largest value typed into the invoice
    // fields, and the largest text of every other amount (the longest that its long-amount
    // rule, where it has one, still counts as short) measured in its own font.
    void everyAmountShowsItsLargestValueWhole()
    {
        press(ControlId::CmdList_0);
        for (const ControlId id : {ControlId::TxtLbr, ControlId::TxtDeposit}) {
            auto* field = control<QLineEdit>(id);
            QTest::mouseClick(field, Qt::LeftButton);
            QTest::keyClick(field, Qt::Key_End);
            QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
            QTest::keyClicks(field, "19999999.99");
            QTest::keyClick(field, Qt::Key_Tab);
            QCOMPARE(field->text(), QString("$19,999,999.99"));
        }
        const struct {
            ControlId id;
            const char* largest;
        } amounts[] = {
            {ControlId::TxtLbr, "$19,999,999.99"},
            {ControlId::TxtDeposit, "$19,999,999.99"},
            {ControlId::LblAmt_0, "$999,999,999.99"},
            {ControlId::LblAmt_1, "$999,999,999.99"},
            {ControlId::LblAmt_2, "$999,999,999.99"},
            {ControlId::LblAmtx, "-$19,999,999.99"},
            {ControlId::LblAmtx, "$999,999,999.99"},
            {ControlId::TxtPrice_0, "$99.99"},
            {ControlId::TxtPrice_3, "$99.99"},
            {ControlId::TxtPrice_4, "$199.99"},
            {ControlId::TxtVPrice, "$199.99"},
            {ControlId::TxtLabor, "$9,999.99"},
            {ControlId::TxtTax, "49.99%"},
        };
        for (const auto& a : amounts) {
            QWidget* w = control<QWidget>(a.id);
            // A line edit draws a border, a pixel of padding and a margin of two on each side.
            const int frame = qobject_cast<QLineEdit*>(w) ? 8 : 0;
            const int needed = w->fontMetrics().horizontalAdvance(QString(a.largest)) + frame;
            QVERIFY2(needed <= w->width(),
                     qPrintable(QString("%1 needs %2 px for %3, has %4")
                                    .arg(ui::name(a.id).data())
                                    .arg(needed)
                                    .arg(a.largest)
                                    .arg(w->width())));
        }

        // The panel price field is narrower than its largest price: that one is shown whole
        // while the field has the focus, and in its hint when it has not.
        press(ControlId::CmdCalc_1);
        for (const ControlId key : {ControlId::CmdNum_4, ControlId::CmdNum_8, ControlId::CmdNum_6, ControlId::CmdNum_4})
            press(key);
        auto* panel = control<QLineEdit>(ControlId::TxtPanel);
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
        QCOMPARE(control<QLabel>(ControlId::LblTax)->text(), QString("$95,999.99"));
        for (const ControlId id : {ControlId::LblTax, ControlId::LblTotal}) {
            auto* amount = control<QLabel>(id);
            const bool whole = amount->fontMetrics().horizontalAdvance(amount->text()) <= amount->width();
            const bool long_ = amount->toolTip() == " " + amount->text() + " " && (amount->alignment() & Qt::AlignLeft);
            QVERIFY2(whole || long_, ui::name(id).data());
        }
        press(ControlId::CmdSum_0);
    }
};

QTEST_MAIN(InvoiceListWindowTest)
#include "InvoiceListWindowTest.moc"
