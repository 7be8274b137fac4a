// The real program as a process: a second copy hands over to the first, and a copy killed
// while running leaves its data file for the next start to recover.
#include "lifecycle/Startup.h"
#include "support/FakeStart.h"
#include "support/FakeDialogs.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

using namespace lumenar;

class ProcessTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void startProgram(QProcess& p, const QString& readyFile)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("LUMENAR_READY_FILE", readyFile);
        env.insert("LUMENAR_RAISE_LOG", path("raise.log"));
        p.setProcessEnvironment(env);
        p.setProgram(LUMENAR_EXE);
        p.setArguments({"--data-folder", path("data"), "--program-folder", path("program")});
        p.start();
        QVERIFY(p.waitForStarted(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(path("program")));
        // A user who once had the data file deleted: the first start creates it without
        // asking and without the first-start notice, so no dialog waits for an answer.
        QVERIFY(QDir().mkpath(path("config/Orvane")));
        QFile conf(path("config/Orvane/quarvex.conf"));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Options]\nSHW=100\n");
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
            lifecycle::Startup startup(paths, "QWPLM-417-ZRD", "1.0.1", dialogs, settings, screen);
            QCOMPARE(startup.run(), lifecycle::StartOutcome::ShowMainWindow);
            QCOMPARE(int(dialogs.messages.size()), 1);
            QCOMPARE(dialogs.messages[0].buttons, ports::MsgButtons::RetryCancel);
            auto prices = startup.database().scalar("SELECT COUNT(*) FROM Prices");
            QVERIFY(prices.ok());
            QCOMPARE(store::toInt(*prices), 166);
            QVERIFY(lifecycle::ShutDown(startup.database(), paths, 0).ok());
        }
        dialogs.messages.clear();
        lifecycle::Startup again(paths, "QWPLM-417-ZRD", "1.0.1", dialogs, settings, screen);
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
        auto readAll = [](const QString& file) {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QCOMPARE(readAll(path("data/quarvex.010")), readAll(path("data/quarvex.000")));
        auto db = store::Database::open(path("data/quarvex.010").toStdString(), "QWPLM-417-ZRD");
        QVERIFY(db.ok());
        QCOMPARE(store::toInt(*db->scalar("SELECT StrErr FROM Misc")), 0);
    }
};

QTEST_GUILESS_MAIN(ProcessTest)
#include "ProcessTest.moc"
