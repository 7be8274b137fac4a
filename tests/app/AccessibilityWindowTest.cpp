// What a screen reader hears of the real window, offscreen: every control it can reach, in
// every pane and in the drawing window, has a name; fields, amounts and list lines report
// their values; a picture button is named by its hint.
#include "app/PanelDrawingWindow.h"
#include "support/AppFixture.h"

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

using namespace lumenar;
using ui::ControlId;

// Roles a user acts on or reads, which are worthless without a name.
bool needsName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Link:
    case QAccessible::Graphic:
    case QAccessible::Grouping:
    case QAccessible::Pane:
    case QAccessible::Border:
        return true;
    default:
        return false;
    }
}

QString nameOf(QAccessibleInterface* a)
{
    return a->text(QAccessible::Name).trimmed();
}

QString describe(QAccessibleInterface* a)
{
    QObject* o = a->object();
    QString who = o && !o->objectName().isEmpty() ? o->objectName() : (o ? o->metaObject()->className() : "a part");
    if (!o && a->parent() && a->parent()->object())
        who = a->parent()->object()->objectName() + " line \"" + a->text(QAccessible::Value) + "\"";
    return QString("%1 (role %2)").arg(who).arg(a->role());
}

// The controls under `a` a screen reader would reach with no name to read: the showing
// ones in a role that needs one, and labels that show text or a picture but say nothing.
void collectUnnamed(QAccessibleInterface* a, QStringList& unnamed)
{
    for (int i = 0; i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        if (!child || child->state().invisible)
            continue;
        const QAccessible::Role role = child->role();
        const bool label = role == QAccessible::StaticText;
        auto* shown = qobject_cast<QLabel*>(child->object());
        const bool showsSomething = shown && (!shown->text().isEmpty() || shown->objectName().startsWith("Img"));
        if (nameOf(child).isEmpty() && (needsName(role) || (label && showsSomething)))
            unnamed << describe(child);
        // A chooser's own parts (its open list) are its own business.
        if (role != QAccessible::ComboBox)
            collectUnnamed(child, unnamed);
    }
}

QStringList unnamedIn(QWidget* window)
{
    QStringList unnamed;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    if (root)
        collectUnnamed(root, unnamed);
    else
        unnamed << "the window has no accessible interface";
    return unnamed;
}

QAccessibleInterface* accessible(QWidget* w)
{
    return QAccessible::queryAccessibleInterface(w);
}

} // namespace

class AccessibilityWindowTest : public QObject {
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

    void typeSize(const char* width, const char* height)
    {
        QTest::keyClicks(window(), width);
        QTest::keyClicks(window(), height);
        QTest::keyClick(window(), Qt::Key_Equal);
    }

    void expectAllNamed(const char* where)
    {
        const QStringList unnamed = unnamedIn(window());
        if (!unnamed.isEmpty())
            QFAIL(qPrintable(QString("%1: no accessible name for %2").arg(where, unnamed.join(", "))));
    }

private slots:
    void init()
    {
        QLocale::setDefault(QLocale::c());
        QCOMPARE(m_app.start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(window()));
    }

    void cleanup() { m_app.stop(); }
    void everyControlOfEveryPaneIsNamed()
    {
        // A panel on the invoice, so that its list has a line and the amounts show.
        typeSize("48", "64");
        press(ControlId::CmdList_1);
        expectAllNamed("calculator");
        const std::pair<const char*, std::function<void()>> panes[] = {
            {"prices", [&] { press(ControlId::CmdCalc_3); }},
            {"invoice", [&] { press(ControlId::CmdList_0); }},
            {"tool bar", [&] { press(ControlId::CmdList_4); }},
            {"About", [&] { form().AboutCommand(), window()->refresh(); }},
        };
        for (const auto& [name, show] : panes) {
            show();
            expectAllNamed(name);
        }
    }

    void theDrawingWindowIsNamed()
    {
        typeSize("48", "64");
        QTest::keyClick(window(), Qt::Key_F3);
        auto* drawing = window()->findChild<app::PanelDrawingWindow*>("PanelDrawing");
        QVERIFY(drawing);
        QTRY_VERIFY(drawing->isVisible());
        const QStringList unnamed = unnamedIn(drawing);
        if (!unnamed.isEmpty())
            QFAIL(qPrintable("drawing window: no accessible name for " + unnamed.join(", ")));
    }

    void controlsReadTheirRoleNameAndValue()
    {
        QTest::keyClicks(window(), "48");
        press(ControlId::CmdList_0);
        struct Case {
            ControlId id;
            QAccessible::Role role;
            QString name, value;
        };
        const Case cases[] = {
            // A picture button, by its hint.
            {ControlId::CmdCalc_8, QAccessible::PushButton, "Price Breakdown", ""},
            // A size shows its digits only: the name says which size.
            {ControlId::LblSize_0, QAccessible::StaticText, "Width", "48"},
            // An amount, named by the caption beside it.
            {ControlId::LblAmt_1, QAccessible::StaticText, "Tax", "$0.00"},
            // A caption the user clicks for a menu.
            {ControlId::LblInv_5, QAccessible::Button, "Type", ""},
            // A caption with an access key.
            {ControlId::CmdList_0, QAccessible::PushButton, "Invoice", ""},
        };
        for (const auto& c : cases) {
            QAccessibleInterface* a = accessible(control<QWidget>(c.id));
            QVERIFY2(a, ui::name(c.id).data());
            QCOMPARE(a->role(), c.role);
            QCOMPARE(nameOf(a), c.name);
            QCOMPARE(a->text(QAccessible::Value).trimmed(), c.value);
        }
        QAccessibleActionInterface* type = accessible(control<QLabel>(ControlId::LblInv_5))->actionInterface();
        QVERIFY(type && type->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // The focus outline says nothing.
        QVERIFY(accessible(control<QWidget>(ControlId::ShpRect_0))->state().invisible);
    }

    void anInvoiceLineReadsItsCheckMark()
    {
        typeSize("48", "64");
        press(ControlId::CmdList_1);
        press(ControlId::CmdList_0);
        auto* list = control<QListWidget>(ControlId::SList);
        QAccessibleInterface* a = accessible(list);
        QCOMPARE(a->role(), QAccessible::List);
        QVERIFY(!nameOf(a).isEmpty());
        QVERIFY(list->count() > 0);
        QAccessibleInterface* line = a->child(0);
        QVERIFY(line);
        QCOMPARE(line->role(), QAccessible::ListItem);
        QCOMPARE(line->text(QAccessible::Name), list->item(0)->text());
        QVERIFY(line->state().checkable);
        QCOMPARE(bool(line->state().checked), list->item(0)->checkState() == Qt::Checked);
    }

    void aRefusalIsReadAsAnAlert()
    {
        // Refusals come with any of these icons ("Panel size is limited..." is information).
        for (const auto icon : {ports::MsgIcon::Information, ports::MsgIcon::Warning, ports::MsgIcon::Critical}) {
            QAccessible::Role heard = QAccessible::NoRole;
            QString name, text;
            QTimer::singleShot(0, this, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                if (!box)
                    return;
                QAccessibleInterface* a = accessible(box);
                heard = a->role();
                name = a->text(QAccessible::Name);
                text = a->text(QAccessible::Description) + a->text(QAccessible::Value);
                box->button(QMessageBox::Ok)->click();
            });
            app::QtDialogs dialogs;
            dialogs.message({"Prices cannot be over $99.99", "Lumenar", icon, ports::MsgButtons::Ok});
            QCOMPARE(heard, QAccessible::AlertMessage);
            QCOMPARE(name, QString("Lumenar"));
            QVERIFY2(text.contains("Prices cannot be over $99.99"), qPrintable(text));
        }
    }
};

QTEST_MAIN(AccessibilityWindowTest)
#include "AccessibilityWindowTest.moc"
