// A copy of the whole program that is killed (SIGKILL) in the middle of its work, and the
// checks on what it left. The copy is the test program itself, started again with
// kKillChildVariable set: it builds the program as main() does, lets the test drive the real
// window, writes what the window shows to a marker file and waits, without an event loop,
// for the kill. The parent then reopens the data file through the real start-up.
#pragma once

#include "app/Application.h"
#include "app/Launch.h"
#include "app/MainWindow.h"
#include "lifecycle/SettingsKeys.h"
#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"
#include "store/Schema.h"
#include "support/FakeDialogs.h"
#include "support/FakeStart.h"

#include <QApplication>
#include <QProcess>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace lumenar::test {

inline const std::string kKillPassword = lifecycle::settings::kDataFilePasswordDefault;

// Set in the copy to be killed, one value a line: the data and program folders, the test's
// own values, and the marker file written once the window has done its work.
inline constexpr const char* kKillChildVariable = "LUMENAR_KILL_CHILD";

inline QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline int permissionBits(const std::filesystem::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Drives the started program's window with the test's own values; returns 0 with `shown`
// set to what the window shows, or an exit code from 5 to 8 naming the step that went wrong.
using KilledCopyAction = std::function<int(app::Application&, const QStringList& values, QByteArray& shown)>;

// The copy to be killed. Exit codes above 0 name the step that went wrong (2 to 4 and 9 are
// the set-up's and the marker's); after the marker it never returns.
inline int runKilledCopy(int argc, char** argv, int valueCount, const KilledCopyAction& act)
{
    app::disableCoreDumps();
    app::Application::watchTerminationSignals();
    QApplication qt(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    const QStringList args = qEnvironmentVariable(kKillChildVariable).split('\n');
    if (args.size() != valueCount + 3)
        return 2;
    const QString& data = args[0];
    const QString& program = args[1];
    const QString& marker = args.back();

    // The real ports: Qt message boxes and the settings file under XDG_CONFIG_HOME.
    app::Application application(
        lifecycle::DataPaths{QFile::encodeName(data).toStdString(), QFile::encodeName(program).toStdString(), "/"});
    if (application.start() != app::Application::Start::WindowShown)
        return 3;
    if (!QTest::qWaitForWindowExposed(application.window()))
        return 4;
    QByteArray shown;
    if (const int failed = act(application, args.mid(2, valueCount), shown))
        return failed;

    // What the window shows, for the parent to compare with the file; renamed into place,
    // so the parent never reads it half written.
    QFile out(marker + ".part");
    if (!out.open(QIODevice::WriteOnly) || out.write(shown) <= 0)
        return 9;
    out.close();
    if (!out.rename(marker))
        return 9;
    // No event loop from here on: whatever the window did not write at once is lost with
    // the kill.
    for (;;)
        ::pause();
}

// main() of a kill test: the copy to be killed when kKillChildVariable is set, else the tests.
template <class Test>
int killTestMain(int argc, char** argv, int valueCount, const KilledCopyAction& act)
{
    if (qEnvironmentVariableIsSet(kKillChildVariable))
        return runKilledCopy(argc, argv, valueCount, act);
    QCoreApplication app(argc, argv);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

// The parent's side: throw-away data, program, home, config and runtime folders. The helpers
// report through QVERIFY; a caller that goes on after one checks QTest::currentTestFailed().
class KillFolders {
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    std::filesystem::path fsPath(const QString& name) const { return QFile::encodeName(path(name)).toStdString(); }

    lifecycle::DataPaths paths(const QString& data) const { return {fsPath(data), fsPath("program"), "/"}; }

    void make()
    {
        QVERIFY(m_dir.isValid());
        for (const char* folder : {"program", "home", "config/Orvane", "run"})
            QVERIFY(QDir().mkpath(path(folder)));
        QVERIFY(QFile::setPermissions(path("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    void writeSettings(const char* shw)
    {
        QFile conf(path("config/Orvane/quarvex.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly | QIODevice::Truncate));
        conf.write(QByteArray("[Options]\nSHW=") + shw + "\n");
    }

    // A data file made and ended cleanly, as a previous run leaves it.
    void makeDataFile(const QString& data)
    {
        test::FakeDialogs dialogs;
        test::FakeSettings settings;
        settings.values["Options/SHW"] = "100";
        test::FakeStartScreen screen;
        lifecycle::Startup startup(paths(data), kKillPassword, "1.0.1", dialogs, settings, screen);
        QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QVERIFY(lifecycle::ShutDown(startup.database(), paths(data), 0).ok());
    }

    // A started program's environment: offscreen, its home, settings and runtime folders in
    // here, and the boxes it shows written to `dialogLog`.
    QProcessEnvironment environment(const QString& dialogLog) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path("home"));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("XDG_RUNTIME_DIR", path("run"));
        env.insert("LUMENAR_DIALOG_LOG", dialogLog);
        return env;
    }

    // Who ends the started copy: the test, once the copy has written its marker, or the
    // copy itself, before the marker (a test hook set to kill it in the middle of its work).
    enum class Killer { Test, Copy };

    // Starts the copy on `data` with the test's own values and waits for its marker and
    // kills it, or (Killer::Copy) waits for it to kill itself. Either way the copy must have
    // died of SIGKILL, leaving only private files.
    void startAndKill(const QString& data, const QStringList& values, const QString& marker, const QString& dialogLog,
                      Killer killer = Killer::Test)
    {
        QProcessEnvironment env = environment(dialogLog);
        env.remove("LUMENAR_TEST_FAULT");
        env.insert(kKillChildVariable,
                   (QStringList{path(data), path("program")} + values + QStringList{marker}).join('\n'));
        QProcess child;
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker) || child.state() == QProcess::NotRunning, 120000);
        if (child.state() != QProcess::NotRunning) {
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
        }
        const QString ended =
            QString(child.exitStatus() == QProcess::CrashExit ? "the copy died of signal %1" : "the copy ended with %1")
                .arg(child.exitCode());
        if (killer == Killer::Test)
            QVERIFY2(QFile::exists(marker), qPrintable(ended));
        else
            QVERIFY2(!QFile::exists(marker), "the copy did all its work without reaching the point it was to die at");
        QVERIFY2(child.exitStatus() == QProcess::CrashExit && child.exitCode() == SIGKILL, qPrintable(ended));

        // Every file the killed copy left is private to the user, the data file's log
        // ("-wal", holding the last commits) included. The log's index stays in memory
        // under the exclusive lock: no "-shm" file is ever made.
        const std::filesystem::path folder = fsPath(data);
        QCOMPARE(permissionBits(folder), 0700);
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            QVERIFY2(permissionBits(entry.path()) == 0600, entry.path().filename().c_str());
        QVERIFY(!std::filesystem::exists(store::sideFile(folder / store::kLiveFileName, "-shm")));
    }

    // Ends the reopened file cleanly: nothing kept as damaged, only the data file and its
    // backup left, both private.
    void expectCleanEnd(const QString& data, lifecycle::Startup& startup)
    {
        const std::filesystem::path folder = fsPath(data);
        QVERIFY(lifecycle::ShutDown(startup.database(), paths(data), 0).ok());
        for (const std::filesystem::path& where : {folder, fsPath("program")})
            for (const auto& entry : std::filesystem::directory_iterator(where))
                QVERIFY2(entry.path().filename().string().rfind(store::kDamagedCopyName, 0) != 0, entry.path().c_str());
        QStringList left = QDir(path(data)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        QCOMPARE(left, QStringList({"quarvex.000", "quarvex.010"}));
        for (const char* file : {"quarvex.000", "quarvex.010"})
            QCOMPARE(permissionBits(folder / file), 0600);
    }

private:
    QTemporaryDir m_dir;
};

// The next start after the kill, through the real start-up with scripted dialogs.
class Reopened {
public:
    explicit Reopened(const lifecycle::DataPaths& paths)
        : m_startup(paths, kKillPassword, "1.0.1", m_dialogs, m_settings, m_screen)
    {
        m_dialogs.answers = {ports::MsgAnswer::Retry};
        m_settings.values["Options/SHW"] = "1";
    }

    // It asks about the unclean end only: the file passes the start-up check, so nothing is
    // restored, kept as damaged or made anew.
    void expectUncleanEndQuestionOnly()
    {
        QCOMPARE(m_startup.run(), lifecycle::StartOutcome::ShowMainWindow);
        QCOMPARE(int(m_dialogs.messages.size()), 1);
        QCOMPARE(m_dialogs.messages[0].buttons, ports::MsgButtons::RetryCancel);
    }

    lifecycle::Startup& startup() { return m_startup; }
    store::Database& database() { return m_startup.database(); }

private:
    test::FakeDialogs m_dialogs;
    test::FakeSettings m_settings;
    test::FakeStartScreen m_screen;
    lifecycle::Startup m_startup;
};

} // namespace lumenar::test
