// The real program against a data file that the start must not make worse: a wrong
// password in the settings, a damaged page that opening does not see, a layout the
// window cannot read, and a crash at each step of the copies made at the clean end and
// by the start-up compaction. Each starts the `lumenar` executable in its own temporary
// home.
#include "base/FileCopy.h"
#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"
#include "store/Schema.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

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

// The steps of a file copy or replacement at which LUMENAR_TEST_FAULT kills the program.
const char* const kCopySteps[] = {"temp-created", "data-written", "fsynced", "renamed", "folder-synced"};

// Rows committed to the live file after its backup copy was made, so a start that fell
// back on the backup copy would lose them.
constexpr int kSavedRows = 20;
constexpr int kKeptPatterns = 40;

std::string savedSize(int n)
{
    return std::to_string(24 + 8 * n) + " x 64 Solid / Kept";
}

std::string keptRowsSql()
{
    std::string sql;
    for (int n = 1; n <= kSavedRows; ++n)
        sql += "INSERT INTO Save (SaveID, Size) VALUES (" + std::to_string(n) + ", '" + savedSize(n) + "');";
    for (int n = 1; n <= kKeptPatterns; ++n)
        sql += "INSERT INTO Patterns (PName, Position) VALUES ('Kept " + std::to_string(n) + "', "
            + std::to_string(n + 3) + ");";
    return sql;
}

} // namespace

class DataFileRecoveryProcessTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Data folders made once: "small", "big" (above the compaction threshold) and "damaged
    // index" (big too), each a live file holding the kept rows and an older backup copy
    // without them.
    QTemporaryDir m_templates;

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

    // `fault`, when given, goes to LUMENAR_TEST_FAULT.
    void startProgram(QProcess& p, const QByteArray& fault = {})
    {
        QFile::remove(path("ready"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("HOME", path(""));
        env.insert("XDG_CONFIG_HOME", path("config"));
        env.insert("LUMENAR_READY_FILE", path("ready"));
        env.remove("LUMENAR_DATA_FOLDER");
        env.remove("LUMENAR_PROGRAM_FOLDER");
        env.remove("LUMENAR_TEST_FAULT");
        if (!fault.isEmpty())
            env.insert("LUMENAR_TEST_FAULT", fault);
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
        auto txn = db->transaction();
        std::istringstream statements(sql);
        for (std::string one; std::getline(statements, one, ';');)
            if (!one.empty())
                QVERIFY2(db->execute(one).ok(), one.c_str());
        QVERIFY(txn.commit().ok());
    }

    // Copies a data folder made in initTestCase into this test's home.
    void useDataFolder(const QString& name)
    {
        namespace fs = std::filesystem;
        QVERIFY(base::makePrivateFolder(path("data").toStdString()).ok());
        for (const char* file : {"quarvex.010", "quarvex.000"})
            QVERIFY(fs::copy_file(m_templates.filePath(name + "/" + file).toStdString(),
                                  path("data/" + QString(file)).toStdString()));
        writeSettings("SHW=1\n");
    }

    // The file opens, passes the check and holds every kept row.
    void checkKeptRows(const QString& file)
    {
        checkSound(file);
        auto db = store::Database::open(file.toStdString(), kPassword);
        QVERIFY(db.ok());
        auto saved = db->query("SELECT SaveID, Size FROM Save ORDER BY SaveID");
        QVERIFY(saved.ok());
        QCOMPARE(int(saved->size()), kSavedRows);
        for (int n = 1; n <= kSavedRows; ++n)
            QCOMPARE(store::toText(saved->at(n - 1).at(1)), savedSize(n));
        QCOMPARE(store::toInt(*db->scalar("SELECT COUNT(*) FROM Patterns WHERE PName LIKE 'Kept %'")), kKeptPatterns);
    }

    // Every file in the data folder, a leftover included, is the user's alone.
    void checkPrivate()
    {
        for (const QString& name : QDir(path("data")).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            struct stat st {};
            QVERIFY(::lstat(QFile::encodeName(path("data/" + name)).constData(), &st) == 0);
            QVERIFY2((st.st_mode & 07777) == base::kPrivateFileMode, qPrintable(name));
        }
    }

    // Waits until the program has its window up or has ended.
    void waitForWindowOrEnd(QProcess& program)
    {
        QTRY_VERIFY_WITH_TIMEOUT(program.state() == QProcess::NotRunning || QFile::exists(path("ready")), 30000);
    }

    void checkKilled(QProcess& program)
    {
        if (program.state() != QProcess::NotRunning)
            QVERIFY(program.waitForFinished(15000));
        QCOMPARE(program.exitStatus(), QProcess::CrashExit);
    }

    // After a crash: the program starts again without a question, ends cleanly, and the
    // live file and the backup copy are the same file, with every kept row and no damage
    // even to an index, with nothing else left in the data folder.
    void checkRestartRecovers()
    {
        runToACleanEnd();
        if (QTest::currentTestFailed())
            return;
        checkKeptRows(live());
        QCOMPARE(readAll(backup()), readAll(live()));
        QCOMPARE(QDir(path("data")).entryList(QDir::Files | QDir::Hidden | QDir::System),
                 QStringList({"quarvex.000", "quarvex.010"}));
        checkPrivate();
        auto db = store::Database::open(live().toStdString(), kPassword);
        QVERIFY(db.ok());
        QCOMPARE(store::toInt(*db->scalar("SELECT StrErr FROM Misc")), 0);
        auto problems = db->integrityCheck();
        QVERIFY(problems.ok());
        QVERIFY2(problems->empty(), problems->empty() ? "" : problems->front().c_str());
    }

    void checkSound(const QString& file)
    {
        auto db = store::Database::open(file.toStdString(), kPassword);
        QVERIFY(db.ok());
        auto check = lifecycle::CheckDataFile(*db);
        QVERIFY2(check.ok(), check.ok() ? "" : check.error().message.c_str());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_templates.isValid());
        if (!base::faultHooksBuiltIn())
            return;
        init();
        usedDataFile();
        alterLive(keptRowsSql());
        QVERIFY(QDir().rename(path("data"), m_templates.filePath("small")));

        // A file grows past the threshold through rows added and deleted again: the
        // compaction then gives the space back.
        init();
        useDataFolder("small");
        alterLive("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 160000) "
                  "INSERT INTO Patterns (PName, Position) SELECT 'Filler ' || i, 30000 FROM n;"
                  "DELETE FROM Patterns WHERE PName LIKE 'Filler %'");
        QVERIFY(QFileInfo(live()).size() > qint64(lifecycle::kCompactAbove));
        QVERIFY(QDir().rename(path("data"), m_templates.filePath("big")));

        // The same with an index that no longer matches its table: the quick check at
        // opening misses it, the repair before the compaction rebuilds it.
        init();
        useDataFolder("big");
        alterLive("CREATE INDEX ByName ON Patterns (PName);PRAGMA writable_schema = ON;"
                  "UPDATE sqlite_master SET sql = 'CREATE INDEX ByName ON Patterns (Position)' "
                  "WHERE name = 'ByName'");
        {
            auto db = store::Database::open(live().toStdString(), kPassword);
            QVERIFY(db.ok());
            auto problems = db->integrityCheck();
            QVERIFY(problems.ok() && !problems->empty());
        }
        QVERIFY(QDir().rename(path("data"), m_templates.filePath("damaged index")));
    }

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
        QTest::newRow("no Patterns.Position") << "ALTER TABLE Patterns RENAME TO Old;"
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

    void cleanEndKilledAtEachStep_data()
    {
        QTest::addColumn<QByteArray>("fault");
        for (const char* step : kCopySteps)
            QTest::newRow(step) << QByteArray(step) + ":quarvex.000";
    }

    // The clean end has closed the file with the clean-end flag set when it refreshes the
    // backup copy: the next start asks nothing and the clean end after it does the copy.
    void cleanEndKilledAtEachStep()
    {
        QFETCH(QByteArray, fault);
        if (!base::faultHooksBuiltIn())
            QSKIP("built without LUMENAR_TEST_HOOKS");
        useDataFolder("small");
        const QByteArray oldBackup = readAll(backup());

        QProcess program;
        startProgram(program, fault);
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(path("ready")), 30000);
        program.terminate();
        checkKilled(program);
        if (QTest::currentTestFailed())
            return;

        checkKeptRows(live());
        const QByteArray backupBytes = readAll(backup());
        QVERIFY(backupBytes == oldBackup || backupBytes == readAll(live()));
        checkPrivate();
        if (QTest::currentTestFailed())
            return;
        checkRestartRecovers();
    }

    void compactionKilledAtEachStep_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QByteArray>("fault");
        // Whether the crash comes after the export into quarvex.111 was complete: tells
        // that the crash hit the step the row names.
        QTest::addColumn<bool>("targetWritten");
        // The export into quarvex.111, its copy over the live file, the live file's copy over
        // the backup copy.
        for (const char* target : {"quarvex.111", "quarvex.010", "quarvex.000"})
            for (const char* step : kCopySteps) {
                const bool written = std::string(target) != "quarvex.111" || std::string(step) == "renamed"
                    || std::string(step) == "folder-synced";
                QTest::newRow((std::string(step) + ":" + target).c_str())
                    << "big" << QByteArray(step) + ":" + target << written;
            }
        // The repair before them rewrites the live file only when the full check finds
        // damage; with a damaged index it does, and its replacement of the live file is the
        // first one to meet these faults.
        for (const char* step : kCopySteps)
            QTest::newRow((std::string("repair, ") + step + ":quarvex.010").c_str())
                << "damaged index" << QByteArray(step) + ":quarvex.010" << false;
    }

    // The live file is never missing or partly written, whatever step the crash hits, so
    // the older backup copy never takes its place; the next start compacts again if it
    // has to.
    void compactionKilledAtEachStep()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, fault);
        QFETCH(bool, targetWritten);
        if (!base::faultHooksBuiltIn())
            QSKIP("built without LUMENAR_TEST_HOOKS");
        useDataFolder(folder);
        const QByteArray oldBackup = readAll(backup());

        QProcess program;
        startProgram(program, fault);
        waitForWindowOrEnd(program);
        QVERIFY2(!QFile::exists(path("ready")), "the step was never reached");
        checkKilled(program);
        if (QTest::currentTestFailed())
            return;

        QCOMPARE(QFile::exists(path("data/quarvex.111")), targetWritten);
        checkKeptRows(live());
        const QByteArray backupBytes = readAll(backup());
        QVERIFY(backupBytes == oldBackup || backupBytes == readAll(live()));
        checkPrivate();
        if (QTest::currentTestFailed())
            return;
        checkRestartRecovers();
        QVERIFY(QFileInfo(live()).size() <= qint64(lifecycle::kCompactAbove));
    }
};

QTEST_GUILESS_MAIN(DataFileRecoveryProcessTest)
#include "DataFileRecoveryProcessTest.moc"
