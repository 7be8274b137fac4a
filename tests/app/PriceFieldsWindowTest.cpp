// The price fields of the real window, offscreen: typed keys, Enter, Tab and clicks on the
// real widgets, and what the window model then shows, stores and refuses.
#include "support/AppFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

using namespace lumenar;
using ui::ControlId;

} // namespace

class PriceFieldsWindowTest : public QObject {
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
    QLineEdit* field(ControlId id) { return control<QLineEdit>(id); }

    // Clicks into a field and types over its whole text.
    void typeInto(QLineEdit* edit, const QString& keys)
    {
        QTest::mouseClick(edit, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), edit);
        QTest::keyClick(edit, Qt::Key_End);
        QTest::keyClick(edit, Qt::Key_Home, Qt::ShiftModifier);
        QTest::keyClicks(edit, keys);
    }

    // The focus as the widgets and as the window model have it.
    void verifyFocus(QWidget* expected, ControlId id)
    {
        QCOMPARE(QApplication::focusWidget(), expected);
        QCOMPARE(form().focus(), id);
    }

    // A 48" x 64" panel typed on the keypad.
    void solvePanel()
    {
        auto key = [&](ControlId id) { QTest::mouseClick(control<QPushButton>(id), Qt::LeftButton); };
        key(ControlId::CmdNum_4);
        key(ControlId::CmdNum_8);
        if (form().state().ChkFocus == 0)
            key(ControlId::CmdNum_11);
        key(ControlId::CmdNum_6);
        key(ControlId::CmdNum_4);
        if (form().state().ChkFocus != 2)
            key(ControlId::CmdNum_11);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("48"));
        QCOMPARE(control<QLabel>(ControlId::LblSize_1)->text(), QString("64"));
    }

    void chooseVent(const QString& size)
    {
        auto* vents = control<QComboBox>(ControlId::CmbVent);
        const int index = vents->findText(size, Qt::MatchEndsWith);
        QVERIFY(index > 0);
        emit vents->activated(index);
        QCOMPARE(vents->currentIndex(), index);
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
        QTest::mouseClick(control<QPushButton>(ControlId::CmdCalc_3), Qt::LeftButton);
        QVERIFY(control<QWidget>(ControlId::FrmTool_6)->isVisible());
        QVERIFY(m_app.dialogs.messages.empty());
    }

    void cleanup()
    {
        QVERIFY2(m_app.dialogs.messages.empty(), m_app.dialogs.lastText().c_str());
        m_app.stop();
    }

    // A block price over the limit, left by a press on a keypad key: the message, the stored
    // price back in the field with the focus, and that one click does nothing.
    void priceOverTheLimitIsRefusedAndSwallowsTheKeypadClick()
    {
        auto* price = field(ControlId::TxtPrice_0);
        typeInto(price, "12");
        QTest::keyClick(price, Qt::Key_Tab);
        QCOMPARE(price->text(), QString("$12.00"));

        typeInto(price, "120");
        QCOMPARE(price->text(), QString("120"));
        // Behind the message the refused price stands whole, longer than the field's limit.
        QString behind;
        m_app.dialogs.onMessage = [&](const ports::Message&) { behind = price->text(); };
        auto* four = control<QPushButton>(ControlId::CmdNum_4);
        QTest::mouseClick(four, Qt::LeftButton);
        m_app.dialogs.onMessage = {};
        QCOMPARE(behind, QString("$120.00"));
        QCOMPARE(price->maxLength(), 6); // typing keeps its limit

        QCOMPARE(int(m_app.dialogs.messages.size()), 1);
        QCOMPARE(QString::fromStdString(m_app.dialogs.messages[0].text), QString("Block prices cannot be over $99.99"));
        m_app.dialogs.messages.clear();
        QCOMPARE(price->text(), QString("$12.00"));
        verifyFocus(price, ControlId::TxtPrice_0);
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString());
        QVERIFY(form().state().LblSize[0].empty());
        QVERIFY(!form().state().BlockNextClick);

        // Only that one click: the next goes to the keypad.
        QTest::mouseClick(four, Qt::LeftButton);
        QVERIFY(m_app.dialogs.messages.empty());
        QCOMPARE(control<QLabel>(ControlId::LblSize_0)->text(), QString("4"));
    }

    // A value typed and left by Tab is shown in the field's own form and is in the data
    // file: another list and back reads it again.
    void leavingStoresTheValueInTheDataFile_data()
    {
        QTest::addColumn<ControlId>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("empty");
        QTest::newRow("block price") << ControlId::TxtPrice_0 << "25"
                                     << "$25.00"
                                     << "$0.00";
        QTest::newRow("tax") << ControlId::TxtTax << "7.50"
                             << "7.5%"
                             << "0%";
        QTest::newRow("labor") << ControlId::TxtLabor << "40"
                               << "$40.00"
                               << "$0.00";
    }

    void leavingStoresTheValueInTheDataFile()
    {
        QFETCH(ControlId, id);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, empty);
        auto* edit = field(id);
        typeInto(edit, typed);
        QCOMPARE(edit->text(), typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != edit);
        QCOMPARE(edit->text(), shown);

        auto* chooser = control<QComboBox>(ControlId::CmbPrice);
        emit chooser->activated(1);
        QCOMPARE(edit->text(), empty);
        emit chooser->activated(0);
        QCOMPARE(edit->text(), shown);
    }

    // Only digits and the point reach a price field; every other key is dropped.
    void priceFieldsTakeDigitsAndThePointOnly()
    {
        for (const ControlId id : {ControlId::TxtPrice_0, ControlId::TxtTax, ControlId::TxtLabor}) {
            auto* edit = field(id);
            typeInto(edit, "a$,%-2 5");
            QCOMPARE(edit->text(), QString("25"));
            typeInto(edit, "1x.5");
            QCOMPARE(edit->text(), QString("1.5"));
            QTest::keyClick(edit, Qt::Key_Tab);
        }
    }

    // Enter walks the price fields, the vent's only for a panel with a vent, and ends on
    // the focus button; each field arrives with its whole text selected, ready to be typed
    // over.
    void enterWalksThroughThePriceFields_data()
    {
        QTest::addColumn<QString>("vent");
        QTest::newRow("no vent") << QString();
        QTest::newRow("vented") << QString("24x16");
    }

    void enterWalksThroughThePriceFields()
    {
        QFETCH(QString, vent);
        if (!vent.isEmpty()) {
            solvePanel();
            chooseVent(vent);
        }
        typeInto(field(ControlId::TxtPrice_1), "3.5");
        QTest::keyClick(field(ControlId::TxtPrice_1), Qt::Key_Tab);

        auto* first = field(ControlId::TxtPrice_0);
        QTest::mouseClick(first, Qt::LeftButton);
        verifyFocus(first, ControlId::TxtPrice_0);
        QList<ControlId> order{ControlId::TxtPrice_1, ControlId::TxtPrice_2, ControlId::TxtPrice_3, ControlId::TxtLabor,
                               ControlId::TxtTax};
        if (!vent.isEmpty())
            order.insert(3, ControlId::TxtPrice_4);
        for (const ControlId id : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto* edit = field(id);
            verifyFocus(edit, id);
            QVERIFY(!edit->text().isEmpty());
            QCOMPARE(edit->selectedText(), edit->text());
        }
        QCOMPARE(field(ControlId::TxtPrice_1)->text(), QString("$3.50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        verifyFocus(control<QPushButton>(ControlId::CmdSum_1), ControlId::CmdSum_1);
    }

    // The calculator's panel price: filtered like the other price fields, and a price typed
    // over the computed one is taxed into the panel's total once Enter leaves it.
    void panelPriceTypedOverTheComputedOne()
    {
        typeInto(field(ControlId::TxtTax), "10");
        QTest::keyClick(field(ControlId::TxtTax), Qt::Key_Tab);
        solvePanel();
        auto* panel = field(ControlId::TxtPanel);
        typeInto(panel, "$1,50");
        QCOMPARE(panel->text(), QString("150"));
        QTest::keyClick(panel, Qt::Key_Return);
        verifyFocus(control<QPushButton>(ControlId::CmdSum_1), ControlId::CmdSum_1);
        QCOMPARE(panel->text(), QString("$150"));
        QCOMPARE(control<QLabel>(ControlId::LblTotal)->text(), QString("$165"));
    }
};

QTEST_MAIN(PriceFieldsWindowTest)
#include "PriceFieldsWindowTest.moc"
