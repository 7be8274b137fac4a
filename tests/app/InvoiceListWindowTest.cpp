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
};

QTEST_MAIN(InvoiceListWindowTest)
#include "InvoiceListWindowTest.moc"
