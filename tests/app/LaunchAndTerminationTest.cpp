// The real program as a process, in throw-away folders: one window per data folder even
// for copies started together, a clean end on a termination request at any time, folder
// names as the bytes given, and no core dumps.
#include "app/Launch.h"
#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"
#include "support/FakeDialogs.h"
#include "support/FakeStart.h"
#include "support/KilledCopy.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "QWPLM-417-ZRD";

using test::readAll;

int strErrOf(const fs::path& file)
{
    auto db = store::Database::open(file, kPassword);
    return db ? store::toInt(*db->scalar("SELECT StrErr FROM Misc")) : -1;
}

} // namespace

class LaunchAndTerminationTest : public QObject {
    Q_OBJECT

private:
    test::KillFolders m_folders;

    QString path(const QString& name) const { return m_folders.path(name); }
    fs::path fsPath(const char* name) const { return m_folders.fsPath(name); }
    void writeSettings(const char* shw) { m_folders.writeSettings(shw); }

    QProcessEnvironment environment(const QString& readyFile)
    {
        QProcessEnvironment env = m_folders.environment(path("dialog.log"));
        env.insert("LUMENAR_READY_FILE", readyFile);
        env.insert("LUMENAR_RAISE_LOG", path("raise.log"));
        return env;
    }

    void startProgram(QProcess& p, const QString& readyFile, const QString& data = "data")
    {
        p.setProcessEnvironment(environment(readyFile));
        p.setProgram(LUMENAR_EXE);
        p.setArguments({"--data-folder", path(data), "--program-folder", path("program")});
        p.start();
        QVERIFY(p.waitForStarted(10000));
    }

    // A data file made and ended cleanly in `folder` (any bytes), as a previous run leaves it.
    void makeDataFile(const fs::path& folder)
    {
        lifecycle::DataPaths paths{folder, fsPath("program"), "/"};
        test::FakeDialogs dialogs;
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "100";
        test::FakeStartScreen screen;
        lifecycle::Startup startup(paths, kPassword, "1.0.1", dialogs, settings, screen);
        QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QVERIFY(lifecycle::ShutDown(startup.database(), paths, 0).ok());
    }

private slots:
    void initTestCase()
    {
#ifndef LUMENAR_TEST_HOOKS
        QSKIP("needs the test hooks: configure with -DLUMENAR_TEST_HOOKS=ON");
#endif
        m_folders.make();
        if (QTest::currentTestFailed())
            return;
        // A user who once had the data file deleted: the first start creates it without
        // asking and without the first-start notice, so no dialog waits for an answer.
        writeSettings("100");
    }

    void secondCopyRaisesTheFirstAndEnds_andAKillLeavesTheRunningFlag()
    {
        QProcess first;
        startProgram(first, path("ready1"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("ready1")), 30000);

        QProcess second;
        startProgram(second, path("ready2"));
        QVERIFY(second.waitForFinished(15000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QVERIFY(!QFile::exists(path("ready2")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("raise.log")), 10000);
        QCOMPARE(first.state(), QProcess::Running);

        ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
        QVERIFY(first.waitForFinished(10000));

        // The next start finds the flag the killed copy left, asks once, and the data file
        // with every committed row is still there.
        lifecycle::DataPaths paths{path("data").toStdString(), path("program").toStdString(), "/"};
        test::FakeDialogs dialogs;
        dialogs.answers = {ports::MsgAnswer::Retry};
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "1";
        test::FakeStartScreen screen;
        {
            lifecycle::Startup startup(paths, kPassword, "1.0.1", dialogs, settings, screen);
            QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
            QCOMPARE(int(dialogs.messages.size()), 1);
            QCOMPARE(dialogs.messages[0].buttons, ports::MsgButtons::RetryCancel);
            auto prices = startup.database().scalar("SELECT COUNT(*) FROM Prices");
            QVERIFY(prices.ok());
            QCOMPARE(store::toInt(*prices), 166);
            QVERIFY(lifecycle::ShutDown(startup.database(), paths, 0).ok());
        }
        dialogs.messages.clear();
        lifecycle::Startup again(paths, kPassword, "1.0.1", dialogs, settings, screen);
        QCOMPARE(again.run(), lifecycle::StartOutcome::ShowMainWindow);
        QVERIFY(dialogs.messages.empty());
    }

    void terminationRequestEndsCleanly()
    {
        QProcess program;
        startProgram(program, path("ready3"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("ready3")), 30000);
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);

        // Closed, flagged clean, and the backup copy is the live file.
        QCOMPARE(readAll(path("data/quarvex.010")), readAll(path("data/quarvex.000")));
        QCOMPARE(strErrOf(fsPath("data/quarvex.010")), 0);
        // The settings file (it may hold the password) stayed private to the user.
        QCOMPARE(QFile::permissions(path("config/Orvane/quarvex.conf")),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }

    void terminationDuringStartup_endsWithoutWriting_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("during");
        QTest::addColumn<int>("strErrAfter");
        // The question is still open: the next start must ask it again.
        QTest::newRow("unclean-end question") << "unclean"
                                              << "dialog" << 1;
        QTest::newRow("first-start notice") << "first"
                                            << "dialog" << 0;
        // The compaction runs to its end; nothing is left half written.
        QTest::newRow("compaction") << "compact"
                                    << "compaction" << 0;
    }

    // Before, SIGTERM during start-up killed the process wherever it stood.
    void terminationDuringStartup_endsWithoutWriting()
    {
        QFETCH(QString, data);
        QFETCH(QString, during);
        QFETCH(int, strErrAfter);
        const fs::path folder = fsPath(data.toLatin1().constData());
        QByteArray backup;
        if (data != "first") {
            makeDataFile(folder);
            auto db = store::Database::open(folder / "quarvex.010", kPassword);
            QVERIFY(db.ok() && db->execute("UPDATE Misc SET StrErr = ?1", {std::to_string(strErrAfter)}).ok());
            if (during == "compaction") {
                // Over the 4 MiB that starts a compaction.
                QVERIFY(db->execute("CREATE TABLE Filler (Data BLOB)").ok());
                QVERIFY(db->execute("INSERT INTO Filler VALUES (randomblob(4500000))").ok());
            }
            db->close();
            backup = readAll(QString::fromStdString((folder / "quarvex.000").string()));
        }
        writeSettings(data == "first" ? "0" : "1");
        QFile::remove(path("dialog.log"));

        QProcess program;
        startProgram(program, path("ready-" + data), data);
        if (during == "dialog") {
            QTRY_VERIFY_WITH_TIMEOUT(!readAll(path("dialog.log")).isEmpty(), 30000);
        } else {
            const fs::path target = folder / "quarvex.111";
            for (int ms = 0; ms < 30000 && !fs::exists(target) && !QFile::exists(path("ready-" + data)); ++ms)
                ::usleep(1000);
        }
        program.terminate();
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        if (during == "dialog") {
            QVERIFY(!QFile::exists(path("ready-" + data)));
            QCOMPARE(readAll(path("dialog.log")).count('\n'), 1);
            if (!backup.isEmpty())
                QCOMPARE(readAll(QString::fromStdString((folder / "quarvex.000").string())), backup);
        } else {
            // Compacted whole: the backup copy is the compacted live file.
            QCOMPARE(readAll(QString::fromStdString((folder / "quarvex.000").string())),
                     readAll(QString::fromStdString((folder / "quarvex.010").string())));
        }

        QCOMPARE(strErrOf(folder / "quarvex.010"), strErrAfter);
        QStringList left = QDir(path(data)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(left, QStringList({"quarvex.000", "quarvex.010"}));
        writeSettings("100");
    }

    void twoCopiesStartedTogether_openOneWindow_data()
    {
        QTest::addColumn<bool>("emptyFolder");
        for (int round = 0; round < 50; ++round) {
            QTest::addRow("existing data folder, round %d", round) << false;
            QTest::addRow("empty data folder, round %d", round) << true;
        }
    }

    // Before, both copies could miss each other (or both fail) and two windows opened on
    // one data folder.
    void twoCopiesStartedTogether_openOneWindow()
    {
        QFETCH(bool, emptyFolder);
        if (emptyFolder)
            QVERIFY(QDir(path("race")).removeRecursively());
        writeSettings("100");
        QFile::remove(path("race-a"));
        QFile::remove(path("race-b"));
        QFile::remove(path("raise.log"));

        QProcess a;
        QProcess b;
        startProgram(a, path("race-a"), "race");
        startProgram(b, path("race-b"), "race");
        QTRY_VERIFY_WITH_TIMEOUT(a.state() == QProcess::NotRunning || b.state() == QProcess::NotRunning, 30000);
        QProcess& ended = a.state() == QProcess::NotRunning ? a : b;
        QProcess& running = &ended == &a ? b : a;
        const QString window = &running == &a ? path("race-a") : path("race-b");
        QCOMPARE(ended.exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(window), 30000);
        QVERIFY(!QFile::exists(&ended == &a ? path("race-a") : path("race-b")));
        // The copy that handed over asked the window to come forward.
        QTRY_COMPARE_WITH_TIMEOUT(readAll(path("raise.log")), QByteArray("raised\n"), 10000);

        running.terminate();
        QVERIFY(running.waitForFinished(15000));
        QCOMPARE(running.exitStatus(), QProcess::NormalExit);
        QCOMPARE(strErrOf(fsPath("race/quarvex.010")), 0);
    }

    void folderNameThatIsNotUtf8_isFound_data()
    {
        QTest::addColumn<bool>("fromOption");
        QTest::newRow("--data-folder") << true;
        QTest::newRow("LUMENAR_DATA_FOLDER") << false;
    }

    // Before, the name was decoded with U+FFFD for the bad byte and a new, empty data
    // folder of that name was made.
    void folderNameThatIsNotUtf8_isFound()
    {
        QFETCH(bool, fromOption);
        const fs::path parent = fsPath(fromOption ? "latin1-option" : "latin1-variable");
        const fs::path folder = parent / "Daten-M\xfcller";
        fs::create_directories(parent);
        // QTemporaryDir cannot remove a name that is not valid UTF-8.
        struct RemoveAll {
            fs::path p;
            ~RemoveAll() { fs::remove_all(p); }
        } removeAll{parent};
        makeDataFile(folder);
        {
            auto db = store::Database::open(folder / "quarvex.010", kPassword);
            QVERIFY(db.ok() && db->execute("UPDATE Misc SET TitleA = 'ours'").ok());
        }
        writeSettings("1"); // a missing data file would now be asked about

        // QProcess passes text; the bytes go through posix_spawn as they are.
        const QString ready = path(fromOption ? "ready-latin1-option" : "ready-latin1-variable");
        std::vector<std::string> args = {LUMENAR_EXE, "--program-folder", fsPath("program").string()};
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e)
            env.emplace_back(*e);
        const QProcessEnvironment extra = environment(ready);
        for (const QString& key : extra.keys())
            env.push_back(QFile::encodeName(key + "=" + extra.value(key)).toStdString());
        if (fromOption) {
            args.push_back("--data-folder");
            args.push_back(folder.string());
        } else {
            env.push_back("LUMENAR_DATA_FOLDER=" + folder.string());
        }
        auto pointers = [](std::vector<std::string>& v) {
            std::vector<char*> p;
            for (auto& s : v)
                p.push_back(s.data());
            p.push_back(nullptr);
            return p;
        };
        auto argv = pointers(args);
        auto envp = pointers(env);
        pid_t pid = 0;
        QCOMPARE(::posix_spawn(&pid, LUMENAR_EXE, nullptr, nullptr, argv.data(), envp.data()), 0);

        int status = 0;
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(ready) || ::waitpid(pid, &status, WNOHANG) == pid, 30000);
        QVERIFY2(QFile::exists(ready), "no window");
        ::kill(pid, SIGTERM);
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY(WIFEXITED(status));

        std::vector<fs::path> entries(fs::directory_iterator(parent), fs::directory_iterator{});
        QCOMPARE(entries.size(), size_t(1));
        auto db = store::Database::open(folder / "quarvex.010", kPassword);
        QVERIFY(db.ok());
        QCOMPARE(store::toText(*db->scalar("SELECT TitleA FROM Misc")), std::string("ours"));
        QCOMPARE(store::toInt(*db->scalar("SELECT StrErr FROM Misc")), 0);
        writeSettings("100");
    }

    // A core dump would hold the data file's password.
    void noCoreDumps()
    {
        QProcess program;
        startProgram(program, path("ready-core"), "core");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("ready-core")), 30000);
        const QByteArray limits = readAll(QString("/proc/%1/limits").arg(program.processId()));
        const QList<QByteArray> line =
            limits.mid(limits.indexOf("Max core file size")).split('\n').value(0).simplified().split(' ');
        QCOMPARE(line.value(4), QByteArray("0")); // soft
        QCOMPARE(line.value(5), QByteArray("0")); // hard
        program.terminate();
        QVERIFY(program.waitForFinished(15000));

        // Not dumpable either (nor open to a debugger of the same user); seen in a child,
        // as the process's own files in /proc look the same to root either way.
        const pid_t child = ::fork();
        if (child == 0) {
            app::disableCoreDumps();
            struct rlimit core;
            ::getrlimit(RLIMIT_CORE, &core);
            ::_exit(::prctl(PR_GET_DUMPABLE) == 0 && core.rlim_cur == 0 && core.rlim_max == 0 ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(LaunchAndTerminationTest)
#include "LaunchAndTerminationTest.moc"
