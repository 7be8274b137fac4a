// The invoice list is in the data file the moment a click changed it: a copy of the whole
// program saves panels, moves or deletes a line in its real window and is killed (SIGKILL)
// before its event loop runs again. The next start finds the list as it was shown, in
// order and without gaps, takes the file as sound after the unclean-end question, and
// every data file stays private.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h): it clicks
// through its window with QTest.
#include "store/Database.h"
#include "store/Value.h"
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

using namespace lumenar;
using ui::ControlId;

namespace {

// Values: what to do (the last word of the case name); shown: the list's lines.
constexpr int kValueCount = 1;

int changeList(app::Application& application, const QStringList& values, QByteArray& shown)
{
    const QString& steps = values[0];
    test::ChildWindow w(*application.window(), *application.form());

    // The first deletion asks whether to ask before each one; the user says No. Any other
    // box ends the copy, and the parent finds it in the dialog log.
    const test::BoxAnswerer answerer([](const QString&) { return QMessageBox::No; });

    if (!w.savePanel("48", "64") || !w.savePanel("32", "32"))
        return 5;
    if (steps == "up") {
        if (!w.click(ControlId::CmdList_0) || !w.highlight(1) || !w.click(ControlId::CmdInv_3))
            return 6;
    } else if (steps == "middle") {
        if (!w.savePanel("40", "40") || !w.click(ControlId::CmdList_0) || !w.highlight(1)
            || !w.click(ControlId::CmdInv_1))
            return 7;
        if (w.lines().size() != 2)
            return 8;
    }

    QStringList lines;
    for (const std::string& line : w.lines())
        lines << QString::fromStdString(line);
    shown = lines.join('\n').toUtf8();
    return 0;
}

} // namespace

class InvoiceListKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
    }

    void listSurvivesAKill_data()
    {
        QTest::addColumn<QStringList>("sizes"); // FSize by Position after the restart
        QTest::addColumn<QString>("dialogLog"); // the boxes the killed copy showed
        // The newest saved panel heads the list, checked.
        QTest::newRow("two saves") << QStringList{"32 x 32", "48 x 64"} << "";
        QTest::newRow("moved up") << QStringList{"48 x 64", "32 x 32"} << "";
        QTest::newRow("deleted middle") << QStringList{"40 x 40", "48 x 64"}
                                        << "Do you want to be prompted before deleting panels?\n";
    }

    void listSurvivesAKill()
    {
        QFETCH(QStringList, sizes);
        QFETCH(QString, dialogLog);
        const QString steps = QString(QTest::currentDataTag()).section(' ', -1);
        const QString data = "data-" + steps;
        m_folders.makeDataFile(data);
        if (QTest::currentTestFailed())
            return;
        m_folders.writeSettings("1"); // a missing data file would now be asked about

        const QString marker = m_folders.path("shown-" + data);
        const QString dialogs = m_folders.path("dialogs-" + data);
        m_folders.startAndKill(data, {steps}, marker, dialogs);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QString::fromUtf8(test::readAll(dialogs)), dialogLog);
        const QStringList shown = QString::fromUtf8(test::readAll(marker)).split('\n');

        test::Reopened next(m_folders.paths(data));
        next.expectUncleanEndQuestionOnly();
        if (QTest::currentTestFailed())
            return;

        // The lines as the window showed them, at Positions 0..n-1, all still checked.
        auto rows = next.database().query(
            "SELECT Qty || ' - ' || Size, FSize, Position, PnlSelect FROM Save ORDER BY Position, rowid");
        QVERIFY(rows.ok());
        QStringList lines, stored;
        std::int64_t expected = 0;
        for (const auto& row : *rows) {
            lines << QString::fromStdString(store::toText(row.at(0)));
            stored << QString::fromStdString(store::toText(row.at(1)));
            QCOMPARE(store::toInt(row.at(2)), expected++);
            QCOMPARE(store::toInt(row.at(3)), std::int64_t{1});
        }
        QCOMPARE(lines, shown);
        QCOMPARE(stored, sizes);

        m_folders.expectCleanEnd(data, next.startup());
    }
};

int main(int argc, char** argv)
{
    return test::killTestMain<InvoiceListKillTest>(argc, argv, kValueCount, changeList);
}

#include "InvoiceListKillTest.moc"
