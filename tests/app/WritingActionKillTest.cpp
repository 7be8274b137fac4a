// Every writing action of the user reaches the data file whole or not at all, in one
// commit: a copy of the whole program sets up its real window, does one action and is
// killed (SIGKILL) just before and just after each commit the action makes. The next start,
// through the real start-up, finds every table of the file exactly as it was before the
// action or exactly as it is after it, never a state between: saved panels priced from two
// lists, the bottom panel dropped without the new one, a line moved in one row only.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h); the store's
// commit hook (store::killAtCommit) kills it and counts the action's commits for the test.
#include "base/Text.h"
#include "store/Database.h"
#include "store/Value.h"
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

#include <QMap>

using namespace lumenar;
using ui::ControlId;

namespace {

// Values: the action (its case name) and how far the copy goes; shown: how many commits the
// action made.
constexpr int kValueCount = 2;

// A copy's run: the set-up alone (the state before the action), the set-up and the action
// (the state after it, and its commits counted), or the set-up and the action killed at one
// of its commits ("before:2", "after:1").
const QString kSetUpOnly = "set-up";
const QString kWholeAction = "whole";

// A price list with a price, and the saved panels that the actions work on.
bool setUp(test::ChildWindow& w, const QString& action)
{
    // An 8x8 block at $2.50 in the first price list, so that the panels have prices.
    if (!w.showPane(ControlId::CmdCalc_3, ControlId::TxtPrice_0) || !w.typePrice(ControlId::TxtPrice_0, "2.5")
        || !w.click(ControlId::CmdSum_1))
        return false;
    if (action == "vent price") {
        // A 32 x 16 panel with a 24x8 vent, saved; in the vent price editor the vent's entry
        // is chosen (in the class of 3-block vents) and its new price typed.
        const std::size_t before = w.lines().size();
        return w.click(ControlId::CmdCalc_1) && w.solve("32", "16") && w.choose(ControlId::CmbVent, "24x8")
            && w.click(ControlId::CmdList_1) && w.lines().size() == before + 1 && w.click(ControlId::OptVent_3)
            && w.clickEntry(ControlId::List1, "24x8") && w.typePrice(ControlId::TxtVPrice, "12");
    }
    if (action == "save a panel")
        return w.savePanel("48", "64") && w.click(ControlId::CmdCalc_1) && w.solve("32", "32");
    if (action == "21st panel") {
        for (int i = 0; i < invoice::InvoiceList::kMaxPanels; ++i)
            if (!w.savePanel(QString::number(16 + 8 * (i / 2)), i % 2 ? "48" : "32"))
                return false;
        return w.click(ControlId::CmdCalc_1) && w.solve("40", "40");
    }
    if (!w.savePanel("48", "64") || !w.savePanel("32", "32"))
        return false;
    if (action == "price edit")
        return w.showPane(ControlId::CmdCalc_3, ControlId::TxtPrice_0) && w.typePrice(ControlId::TxtPrice_0, "3");
    if (action == "tax edit")
        return w.showPane(ControlId::CmdCalc_3, ControlId::TxtTax) && w.typePrice(ControlId::TxtTax, "6");
    if (action == "price list")
        return w.showPane(ControlId::CmdCalc_3, ControlId::CmbPrice);
    if (!w.savePanel("40", "40") || !w.showPane(ControlId::CmdList_0, ControlId::SList))
        return false;
    if (action == "move up" || action == "move down" || action == "delete a line")
        return w.highlight(1);
    if (action == "check a line")
        return w.toggleCheck(1);
    return true;
}

// The action itself; false when the window did not do it.
bool act(test::ChildWindow& w, app::Application& application, const QString& action)
{
    const auto lines = w.lines();
    if (action == "save a panel")
        return w.click(ControlId::CmdList_1) && w.lines().size() == lines.size() + 1;
    if (action == "21st panel")
        return w.click(ControlId::CmdList_1) && w.lines().size() == lines.size() && w.lines().front() != lines.front();
    if (action == "move up")
        return w.click(ControlId::CmdInv_3) && w.lines()[0] == lines[1];
    if (action == "move down")
        return w.click(ControlId::CmdInv_4) && w.lines()[2] == lines[1];
    if (action == "check a line" || action == "uncheck a line")
        return w.toggleCheck(1);
    if (action == "delete a line")
        return w.click(ControlId::CmdInv_1) && w.lines().size() == lines.size() - 1;
    if (action == "price edit" || action == "tax edit")
        return w.click(ControlId::CmdSum_1) && application.form()->focus() == ControlId::CmdSum_1;
    if (action == "vent price")
        return w.click(ControlId::CmdCalc_9);
    if (action == "price list")
        return w.choose(ControlId::CmbPrice, "Price List - 2") && application.form()->priceListIndex() == 1;
    if (action == "open a saved panel")
        return w.doubleClickLine(1)
            && base::equalsNoCase(application.form()->state().PanelKey, invoice::lineKey(lines[1]));
    return false;
}

int runAction(app::Application& application, const QStringList& values, QByteArray& shown)
{
    const QString& action = values[0];
    const QString& mode = values[1];
    test::ChildWindow w(*application.window(), *application.form());
    // The 21st panel asks to drop the bottom one (Yes); the first deletion asks whether to
    // ask before each one (No).
    const test::BoxAnswerer answerer([](const QString& text) {
        if (text.startsWith("There is a maximum of 20 panels"))
            return QMessageBox::Yes;
        if (text.startsWith("Do you want to be prompted before deleting panels?"))
            return QMessageBox::No;
        return QMessageBox::NoButton;
    });

    if (!setUp(w, action))
        return 5;
    if (mode == kSetUpOnly) {
        shown = "set up";
        return 0;
    }
    if (mode != kWholeAction) {
        const QStringList at = mode.split(':');
        store::killAtCommit(at.value(1).toLongLong(),
                            at.value(0) == "before" ? store::CommitKill::Before : store::CommitKill::After);
    }
    const std::int64_t before = store::commitCount();
    if (!act(w, application, action))
        return 6;
    // A step the action left to the event loop belongs to it too.
    QTest::qWait(50);
    shown = QByteArray::number(store::commitCount() - before);
    return 0;
}

// Every table of the file, its rows in rowid order, each row its values joined.
using Tables = QMap<QString, QStringList>;

QString rowText(const store::Values& row)
{
    QStringList values;
    for (const store::Value& v : row)
        values << (store::isNull(v) ? QString("NULL") : QString::fromStdString(store::toText(v)));
    return values.join(" | ");
}

// The tables whose rows differ between two states, in name order.
QStringList differences(const Tables& a, const Tables& b)
{
    QStringList out;
    for (const QString& table : a.keys() + b.keys())
        if (a.value(table) != b.value(table) && !out.contains(table))
            out << table;
    out.sort();
    return out;
}

// Where `state` differs from `other`: the first differing row of each table.
QString describe(const Tables& state, const Tables& other)
{
    QStringList out;
    for (const QString& table : differences(state, other)) {
        const QStringList mine = state.value(table), theirs = other.value(table);
        for (qsizetype i = 0; i < std::max(mine.size(), theirs.size()); ++i) {
            if (mine.value(i) != theirs.value(i)) {
                out << table + " row " + QString::number(i) + " is [" + mine.value(i) + "], not [" + theirs.value(i)
                        + "]";
                break;
            }
        }
    }
    return out.join("; ");
}

} // namespace

class WritingActionKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    // Runs a copy in `mode` on a fresh data file, opens the file again through the real
    // start-up and reads every table. `shown` is what the copy wrote, empty when it was to
    // kill itself.
    void runCopy(const QString& action, const QString& mode, Tables& tables, QString& shown, QString& dialogs)
    {
        const QString data = "data-" + QString(action + " " + mode).replace(' ', '-').replace(':', '-');
        m_folders.makeDataFile(data);
        if (QTest::currentTestFailed())
            return;
        m_folders.writeSettings("1"); // a missing data file would now be asked about
        const QString marker = m_folders.path("shown-" + data);
        const QString dialogLog = m_folders.path("dialogs-" + data);
        const bool killsItself = mode != kSetUpOnly && mode != kWholeAction;
        m_folders.startAndKill(data, {action, mode}, marker, dialogLog,
                               killsItself ? test::KillFolders::Killer::Copy : test::KillFolders::Killer::Test);
        if (QTest::currentTestFailed())
            return;
        shown = QString::fromUtf8(test::readAll(marker));
        dialogs = QString::fromUtf8(test::readAll(dialogLog));

        test::Reopened next(m_folders.paths(data));
        next.expectUncleanEndQuestionOnly();
        if (QTest::currentTestFailed())
            return;
        auto names = next.database().query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
        QVERIFY(names.ok());
        for (const auto& name : *names) {
            const std::string table = store::toText(name.at(0));
            auto rows = next.database().query("SELECT * FROM " + store::quoteIdentifier(table) + " ORDER BY rowid");
            QVERIFY(rows.ok());
            QStringList& lines = tables[QString::fromStdString(table)];
            for (const auto& row : *rows)
                lines << rowText(row);
        }
        m_folders.expectCleanEnd(data, next.startup());
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
    }

    void aKillAtAnyCommitLeavesTheStateBeforeOrAfter_data()
    {
        QTest::addColumn<QStringList>("changed"); // the tables the action changes
        QTest::addColumn<QString>("boxes");       // the first lines of the boxes it shows
        const QString full =
            "There is a maximum of 20 panels per invoice.  To add the current panel, the last panel on "
            "the list will be deleted.  1 - 16 x 32 Solid / Wave\n";
        QTest::newRow("save a panel") << QStringList{"Save"} << "";
        QTest::newRow("21st panel") << QStringList{"Save"} << full;
        QTest::newRow("move up") << QStringList{"Save"} << "";
        QTest::newRow("move down") << QStringList{"Save"} << "";
        QTest::newRow("uncheck a line") << QStringList{"Save"} << "";
        QTest::newRow("check a line") << QStringList{"Save"} << "";
        QTest::newRow("delete a line") << QStringList{"Save"} << "Do you want to be prompted before deleting panels?\n";
        QTest::newRow("price edit") << QStringList{"Misc", "Prices", "Save"} << "";
        QTest::newRow("tax edit") << QStringList{"Accounts", "Misc", "Save"} << "";
        QTest::newRow("vent price") << QStringList{"Misc", "Prices", "Save"} << "";
        QTest::newRow("price list") << QStringList{"Misc", "Save"} << "";
        QTest::newRow("open a saved panel") << QStringList{"Misc"} << "";
    }

    void aKillAtAnyCommitLeavesTheStateBeforeOrAfter()
    {
        QFETCH(QStringList, changed);
        QFETCH(QString, boxes);
        const QString action = QTest::currentDataTag();

        Tables before, after;
        QString shown, dialogs;
        runCopy(action, kSetUpOnly, before, shown, dialogs);
        if (QTest::currentTestFailed())
            return;
        runCopy(action, kWholeAction, after, shown, dialogs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(dialogs, boxes);
        QCOMPARE(differences(before, after), changed);
        bool counted = false;
        const int commits = shown.toInt(&counted);
        QVERIFY2(counted && commits > 0, qPrintable("commits: " + shown));

        for (int n = 1; n <= commits; ++n) {
            for (const QString& when : {QString("before"), QString("after")}) {
                Tables left;
                runCopy(action, when + ":" + QString::number(n), left, shown, dialogs);
                if (QTest::currentTestFailed())
                    return;
                const QString where = QString("killed %1 commit %2 of %3").arg(when).arg(n).arg(commits);
                QVERIFY2(left == before || left == after,
                         qPrintable(where + ", the file holds a state between. Against the state before: "
                                    + describe(left, before) + ". Against the state after: " + describe(left, after)));
                // Nothing of the action is in the file before its first commit; all of it is
                // after its last.
                if (when == "before" && n == 1)
                    QVERIFY2(left == before, qPrintable(where + ": " + describe(left, before)));
                if (when == "after" && n == commits)
                    QVERIFY2(left == after, qPrintable(where + ": " + describe(left, after)));
            }
        }
        QVERIFY2(commits == 1, qPrintable(QString("the action made %1 commits").arg(commits)));
    }
};

int main(int argc, char** argv)
{
    return test::killTestMain<WritingActionKillTest>(argc, argv, kValueCount, runAction);
}

#include "WritingActionKillTest.moc"
