// The real program against a data file that the start must not make worse: a wrong
// password in the settings, a damaged page that opening does not see, and a layout the
// window cannot read. Each starts the `lumenar` executable in its own temporary home.
#include "lifecycle/Startup.h"
#include "store/Schema.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <fstream>
#include <sstream>

using namespace lumenar;

namespace {

const std::string kPassword = "QWPLM-417-ZRD";

QByteArray readAll(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& file, const QByteArray& bytes)
{
    QFile f(file);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// CPU time used so far and whether the process sleeps, from /proc.
bool sleepingWithTicks(qint64 pid, long long& ticks)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return false;
    // The fields after the command name, which ends with the last ')'.
    std::istringstream rest(line.substr(line.rfind(')') + 2));
    std::string state;
    rest >> state;
    std::string skip;
    for (int i = 0; i < 10; ++i)
        rest >> skip;
    long long utime = 0, stime = 0;
    rest >> utime >> stime;
    ticks = utime + stime;
    return state == "S";
}

// True once the process sits still, waiting for the user (a message box), for a second.
bool waitsForTheUser(qint64 pid)
{
    long long last = -1;
    int still = 0;
    QDeadlineTimer deadline(45000);
    while (!deadline.hasExpired()) {
        long long ticks = 0;
        const bool sleeping = sleepingWithTicks(pid, ticks);
        still = sleeping && ticks == last ? still + 1 : 0;
        if (still >= 4)
            return true;
        last = ticks;
        QTest::qWait(250);
    }
    return false;
}

} // namespace

class ReliabilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString& name) const { return m_dir->filePath(name); }
    QString live() const { return path("data/quarvex.010"); }
    QString backup() const { return path("data/quarvex.000"); }
    lifecycle::DataPaths paths() const
    {
        return {path("data").toStdString(), path("program").toStdString(), path("").toStdString()};
    }

    void writeSettings(const QByteArray& options)
    {
        QVERIFY(QDir().mkpath(path("config/Orvane")));
        QVERIFY(writeAll(path("config/Orvane/quarvex.conf"), "[Options]\n" + options));
    }

    void startProgram(QProcess& p)
    {
        QFile::remove(path("ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path(""));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("LUMENAR_READY_FILE", path("ready"));
        env.remove("LUMENAR_DATA_FOLDER");
        env.remove("LUMENAR_PROGRAM_FOLDER");
        p.setProcessEnvironment(env);
        p.setProgram(LUMENAR_EXE);
        p.setArguments({"--data-folder", path("data"), "--program-folder", path("program")});
        p.start();
        QVERIFY(p.waitForStarted(10000));
    }

    // Starts the program, waits for its window and ends it the way a logout does.
    void runToACleanEnd()
    {
        QProcess program;
        startProgram(program);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("ready")), 30000);
        program.terminate();
        QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    }

    // A used data file: made by the program at a first start and ended cleanly, so that
    // its backup copy is the same file.
    void usedDataFile()
    {
        // A user who once had the data file deleted: no question and no notice at the start.
        writeSettings("SHW=100\n");
        runToACleanEnd();
        QCOMPARE(readAll(live()), readAll(backup()));
    }

    void alterLive(const std::string& sql)
    {
        auto db = store::Database::open(live().toStdString(), kPassword);
        QVERIFY(db.ok());
        std::istringstream statements(sql);
        for (std::string one; std::getline(statements, one, ';');)
            if (!one.empty())
                QVERIFY2(db->execute(one).ok(), one.c_str());
    }

    void checkSound(const QString& file)
    {
        auto db = store::Database::open(file.toStdString(), kPassword);
        QVERIFY(db.ok());
        auto check = lifecycle::CheckDataFile(*db);
        QVERIFY2(check.ok(), check.ok() ? "" : check.error().message.c_str());
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(path("program")));
    }

    void wrongPasswordLeavesBothFilesAsTheyWere_data()
    {
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("wrong") << QByteArray("not-the-password");
        QTest::newRow("empty") << QByteArray();
    }

    void wrongPasswordLeavesBothFilesAsTheyWere()
    {
        QFETCH(QByteArray, password);
        usedDataFile();
        // Work done after the backup copy was made exists in the live file only.
        alterLive("INSERT INTO Save (SaveID, Size) VALUES (1, '48 x 64 Solid / Wave')");
        const QByteArray liveBytes = readAll(live());
        const QByteArray backupBytes = readAll(backup());

        writeSettings("SHW=1\nDataFilePassword=" + password + "\n");
        QProcess program;
        startProgram(program);
        // The program stops at its message; whatever it does to the files is done by then.
        QVERIFY(waitsForTheUser(program.processId()));
        QVERIFY(!QFile::exists(path("ready")));
        QCOMPARE(readAll(live()), liveBytes);
        QCOMPARE(readAll(backup()), backupBytes);
        QCOMPARE(QDir(path("program")).entryList(QDir::Files), QStringList());
        QCOMPARE(QDir(path("data")).entryList(QDir::Files | QDir::Hidden), QStringList({"quarvex.000", "quarvex.010"}));
        program.kill();
        QVERIFY(program.waitForFinished(10000));

        auto db = store::Database::open(live().toStdString(), kPassword);
        QVERIFY(db.ok());
        QCOMPARE(store::toInt(*db->scalar("SELECT COUNT(*) FROM Save")), 1);
    }

    void damagedPageNeverReachesTheBackup()
    {
        usedDataFile();
        std::string patterns;
        for (int i = 0; i < 1000; ++i)
            patterns += "INSERT INTO Patterns (PName, Position) VALUES ('Pattern " + std::to_string(i) + "', "
                + std::to_string(i + 3) + ");";
        alterLive(patterns);
        QVERIFY(lifecycle::RefreshBackup(paths(), kPassword).ok());

        // Bytes inside a page in the middle: the file still opens.
        QByteArray bytes = readAll(live());
        const int at = bytes.size() / 2 + 300;
        for (int i = at; i < at + 32; ++i)
            bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
        QVERIFY(writeAll(live(), bytes));
        QVERIFY(store::Database::open(live().toStdString(), kPassword).ok());

        runToACleanEnd();
        checkSound(backup());
        checkSound(live());
        QCOMPARE(readAll(path("program/quarvex.00x")), bytes);
    }

    void layoutTheWindowCannotRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::newRow("a table named QryPnl") << "CREATE TABLE QryPnl (x INTEGER)";
        QTest::newRow("no Patterns.Position")
            << "ALTER TABLE Patterns RENAME TO Old;"
               "CREATE TABLE Patterns (PName VARCHAR(20), XSelect SMALLINT);"
               "INSERT INTO Patterns SELECT PName, XSelect FROM Old;DROP TABLE Old";
        QTest::newRow("no Save") << "DROP TABLE Save";
    }

    // Each used to stop the window with an unexpected error at every start, the running
    // flag stuck at 1; the start now takes the backup copy instead.
    void layoutTheWindowCannotRead()
    {
        QFETCH(QString, sql);
        usedDataFile();
        alterLive(sql.toStdString());

        runToACleanEnd();
        checkSound(live());
        checkSound(backup());
        auto db = store::Database::open(live().toStdString(), kPassword);
        QVERIFY(db.ok());
        QCOMPARE(store::toInt(*db->scalar("SELECT StrErr FROM Misc")), 0);
        QVERIFY(QFile::exists(path("program/quarvex.00x")));
    }
};

QTEST_GUILESS_MAIN(ReliabilityTest)
#include "ReliabilityTest.moc"
