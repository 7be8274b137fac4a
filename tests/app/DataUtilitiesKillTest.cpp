// Data Utilities and Data Backup close the data file in the middle of the run, work on it
// closed and open it again. A copy of the whole program saves panels, runs either command
// from its real tool bar and is killed (SIGKILL) at a step of it: once the file is closed,
// during and after the compaction or the copy, once the file is open again, and after the
// command is over. The next start finds every saved panel in the live file, takes the file
// as sound after the unclean-end question (nothing restored or kept as damaged), and every
// data file stays private.
//
// The copy that is killed is this test program itself (see support/KilledCopy.h).
#include "store/Database.h"
#include "store/Value.h"
#include "support/ChildWindow.h"
#include "support/KilledCopy.h"

using namespace lumenar;
using ui::ControlId;

namespace {

// Values: the command ("utilities" or "backup") and the LUMENAR_TEST_FAULT that kills the
// copy during it ("" to let it finish); shown: the list's lines after the command.
constexpr int kValueCount = 2;

int runCommand(app::Application& application, const QStringList& values, QByteArray& shown)
{
    const QString& command = values[0];
    const QString& fault = values[1];
    test::ChildWindow w(*application.window(), *application.form());
    // The notice before Data Utilities and the message after either command; the parent
    // finds every box in the dialog log.
    const test::BoxAnswerer answerer([](const QString&) { return QMessageBox::Ok; });

    if (!w.savePanel("48", "64") || !w.savePanel("32", "32"))
        return 5;
    if (!w.showPane(ControlId::CmdList_4, ControlId::CmdOpt_3))
        return 6;
    if (!fault.isEmpty())
        qputenv("LUMENAR_TEST_FAULT", fault.toUtf8());
    const ControlId button = command == "utilities" ? ControlId::CmdOpt_3 : ControlId::CmdOpt_4;
    if (!w.click(button))
        return 7;
    if (command == "utilities" && application.form()->control(button).enabled)
        return 8;

    QStringList lines;
    for (const std::string& line : w.lines())
        lines << QString::fromStdString(line);
    shown = lines.join('\n').toUtf8();
    return 0;
}

} // namespace

class DataUtilitiesKillTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    static qint64 savedRows(const std::filesystem::path& file)
    {
        auto db = store::Database::open(file, test::kKillPassword);
        return db ? store::toInt(*db->scalar("SELECT COUNT(*) FROM Save")) : -1;
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
    }

    void savedPanelsSurviveAKill_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("dialogLog"); // the boxes the killed copy showed
        QTest::addColumn<int>("backupRows");    // saved panels in the backup copy afterwards

        const QString notice = "This utility will repair and compact the database file.\n";
        // The compaction's export renamed into quarvex.111, its copy over the live file, the
        // live file's copy over the backup copy; every step of these copies is killed in the
        // start-up's compaction test.
        QTest::newRow("utilities, closed") << "utilities"
                                           << "closed:quarvex.010" << notice << 0;
        QTest::newRow("utilities, compacted") << "utilities"
                                              << "renamed:quarvex.111" << notice << 0;
        // Killed before a rename: the temporary file is left for the next start to remove.
        QTest::newRow("utilities, compacting") << "utilities"
                                               << "data-written:quarvex.111" << notice << 0;
        QTest::newRow("utilities, live copying") << "utilities"
                                                 << "fsynced:quarvex.010" << notice << 0;
        QTest::newRow("utilities, live replaced") << "utilities"
                                                  << "renamed:quarvex.010" << notice << 0;
        QTest::newRow("utilities, backup replaced") << "utilities"
                                                    << "renamed:quarvex.000" << notice << 2;
        QTest::newRow("utilities, reopened") << "utilities"
                                             << "reopened:quarvex.010" << notice << 2;
        QTest::newRow("utilities, done") << "utilities"
                                         << "" << notice + "Data Utilities completed\n"
                                         << 2;

        QTest::newRow("backup, closed") << "backup"
                                        << "closed:quarvex.010"
                                        << "" << 0;
        QTest::newRow("backup, copying") << "backup"
                                         << "data-written:quarvex.000"
                                         << "" << 0;
        QTest::newRow("backup, replaced") << "backup"
                                          << "renamed:quarvex.000"
                                          << "" << 2;
        QTest::newRow("backup, reopened") << "backup"
                                          << "reopened:quarvex.010"
                                          << "" << 2;
        QTest::newRow("backup, done") << "backup"
                                      << ""
                                      << "Backup completed\n"
                                      << 2;
    }

    void savedPanelsSurviveAKill()
    {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QString, dialogLog);
        QFETCH(int, backupRows);
        const QString data = "data-" + QString(QTest::currentDataTag()).replace(", ", "-").replace(' ', '-');
        m_folders.makeDataFile(data);
        if (QTest::currentTestFailed())
            return;
        m_folders.writeSettings("1");

        const QString marker = m_folders.path("shown-" + data);
        const QString dialogs = m_folders.path("dialogs-" + data);
        m_folders.startAndKill(data, {command, fault}, marker, dialogs,
                               fault.isEmpty() ? test::KillFolders::Killer::Test : test::KillFolders::Killer::Copy);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QString::fromUtf8(test::readAll(dialogs)), dialogLog);
        const auto paths = m_folders.paths(data);
        QCOMPARE(savedRows(paths.backup()), qint64(backupRows));

        test::Reopened next(paths);
        next.expectUncleanEndQuestionOnly();
        if (QTest::currentTestFailed())
            return;

        // Both panels, the newer on top, at Positions 0 and 1.
        auto rows = next.database().query("SELECT Qty || ' - ' || Size, FSize, Position FROM Save ORDER BY Position");
        QVERIFY(rows.ok());
        QStringList lines, sizes;
        std::int64_t expected = 0;
        for (const auto& row : *rows) {
            lines << QString::fromStdString(store::toText(row.at(0)));
            sizes << QString::fromStdString(store::toText(row.at(1)));
            QCOMPARE(store::toInt(row.at(2)), expected++);
        }
        QCOMPARE(sizes, QStringList({"32 x 32", "48 x 64"}));
        if (fault.isEmpty())
            QCOMPARE(lines, QString::fromUtf8(test::readAll(marker)).split('\n'));

        m_folders.expectCleanEnd(data, next.startup());
    }
};

int main(int argc, char** argv)
{
    return test::killTestMain<DataUtilitiesKillTest>(argc, argv, kValueCount, runCommand);
}

#include "DataUtilitiesKillTest.moc"
