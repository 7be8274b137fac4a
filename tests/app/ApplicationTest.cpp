// The program as main() builds it, in this process with scripted ports: errors while the
// window is built go through the start-up's error table, the program folder becomes the
// current folder, and a termination request during start-up writes nothing.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "lifecycle/Startup.h"
#include "support/FakeDialogs.h"
#include "support/FakeScreen.h"
#include "support/FakeStart.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

using namespace lumenar;
namespace fs = std::filesystem;

namespace {

const std::string kPassword = "QWPLM-417-ZRD";

// Queued answers, and a callback that runs as each box "opens".
class ScriptedDialogs : public test::FakeDialogs {
public:
    std::function<void(const ports::Message&)> onMessage;

    ports::MsgAnswer message(const ports::Message& msg) override
    {
        if (onMessage)
            onMessage(msg);
        return FakeDialogs::message(msg);
    }
};

std::string bytesOf(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

class ApplicationTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<QTemporaryDir> m_dir;
    lifecycle::DataPaths m_paths;
    ScriptedDialogs m_dialogs;
    test::FakeScreen m_screen;
    test::FakeSettings m_settings;
    test::FakeStartScreen m_startScreen;

    std::unique_ptr<app::Application> make()
    {
        return std::make_unique<app::Application>(m_paths,
                                                  app::Services{&m_dialogs, &m_screen, &m_settings, &m_startScreen});
    }

    // A data file and backup copy from one clean run; then `sql` runs on the live file
    // (and on the backup too when `backupAsWell`).
    void prepare(const std::string& sql, bool backupAsWell, int strErr = 0)
    {
        {
            auto first = make();
            QCOMPARE(first->start(), app::Application::Start::WindowShown);
        }
        auto damage = [&](const fs::path& file) {
            auto db = store::Database::open(file, kPassword);
            QVERIFY(db.ok());
            QVERIFY(db->execute("UPDATE Misc SET StrErr = ?1", {std::to_string(strErr)}).ok());
            if (!sql.empty())
                QVERIFY(db->execute(sql).ok());
        };
        damage(m_paths.live());
        if (backupAsWell)
            damage(m_paths.backup());
        m_dialogs.messages.clear();
    }

    int strErr(const fs::path& file)
    {
        auto db = store::Database::open(file, kPassword);
        if (!db)
            return -1;
        return store::toInt(*db->scalar("SELECT StrErr FROM Misc"));
    }

private slots:
    void initTestCase()
    {
        // The single-copy lock and socket go to a private folder of this run.
        QVERIFY(m_runtime.isValid());
        QVERIFY(QFile::setPermissions(m_runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        const fs::path root = m_dir->path().toStdString();
        m_paths = {root / "data", root / "program", root.string() + "/"};
        m_dialogs = {};
        m_settings.values = {{"Options/SHW", "100"}};
        m_startScreen = {};
    }

    void builtWindow_showsTheDataFileAndEndsCleanly()
    {
        auto app = make();
        QCOMPARE(app->start(), app::Application::Start::WindowShown);
        QVERIFY(QTest::qWaitForWindowExposed(app->window()));
        QCOMPARE(app->window()->objectName(), QString("MainForm"));
        QVERIFY(!app->form()->state().CmbPttnItems.empty());
        QCOMPARE(strErr(m_paths.live()), -1); // open exclusively while the window runs
        QVERIFY(!m_startScreen.start);
        // The program folder is the current folder while the program runs.
        QCOMPARE(fs::current_path(), m_paths.programFolder);
        app.reset();
        QCOMPARE(strErr(m_paths.live()), 0);
        QCOMPARE(bytesOf(m_paths.backup()), bytesOf(m_paths.live()));
    }

    void windowBuildError_goesThroughTheStartupErrorTable_data()
    {
        QTest::addColumn<QString>("damage");
        // A rule of the file's own that the flag breaks (a trigger would be removed at the start).
        QTest::newRow("running flag cannot be set") << "ALTER TABLE Misc ADD COLUMN NoRun SMALLINT CHECK (StrErr <> 1)";
        QTest::newRow("pattern names unreadable") << "DROP TABLE Patterns";
    }

    // Before, such an error showed one fixed message and the program ended (and a failed
    // running flag was not even noticed); an engine error restores the backup copy.
    void windowBuildError_goesThroughTheStartupErrorTable()
    {
        QFETCH(QString, damage);
        prepare(damage.toStdString(), false);

        auto app = make();
        QCOMPARE(app->start(), app::Application::Start::WindowShown);
        QVERIFY(m_dialogs.messages.empty());
        // The damaged file is kept aside before the backup copy takes its place.
        QVERIFY(fs::exists(m_paths.damagedCopy()));
        QVERIFY(bytesOf(m_paths.damagedCopy()) != bytesOf(m_paths.backup()));
        app.reset();
        QCOMPARE(strErr(m_paths.live()), 0);
        auto db = store::Database::open(m_paths.live(), kPassword);
        QVERIFY(db.ok());
        QVERIFY(db->scalar("SELECT COUNT(*) FROM Patterns").ok());
        QVERIFY(db->execute("UPDATE Misc SET StrErr = 0").ok());
    }

    void windowBuildErrorAfterARestore_offersToDeleteTheFile()
    {
        prepare("DROP TABLE Patterns", true);
        const std::string backup = bytesOf(m_paths.backup());
        m_dialogs.answers = {ports::MsgAnswer::No};

        auto app = make();
        QCOMPARE(app->start(), app::Application::Start::Ended);
        QVERIFY(!app->window());
        QCOMPARE(int(m_dialogs.messages.size()), 1);
        const auto& asked = m_dialogs.messages[0];
        QCOMPARE(asked.buttons, ports::MsgButtons::YesNo);
        QVERIFY(QString::fromStdString(asked.text).startsWith("Error 3"));
        QVERIFY(QString::fromStdString(asked.text).contains("Do you want to delete the current database?"));
        QCOMPARE(bytesOf(m_paths.backup()), backup);
        QVERIFY(fs::exists(m_paths.live()));
    }

    void endRequestDuringStartup_writesNothing_data()
    {
        QTest::addColumn<int>("strErrBefore");
        QTest::addColumn<QString>("interruptedBox");
        QTest::addColumn<int>("strErrAfter");
        // The user never answered, so the next start asks again.
        QTest::newRow("unclean-end question") << 1 << "The last time Lumenar was opened" << 1;
        QTest::newRow("first-start notice") << 0 << "Lumenar gives estimates only." << 0;
    }

    void endRequestDuringStartup_writesNothing()
    {
        QFETCH(int, strErrBefore);
        QFETCH(QString, interruptedBox);
        QFETCH(int, strErrAfter);
        prepare("", false, strErrBefore);
        if (strErrBefore == 0) {
            // The notice shows once, after a new file is made.
            m_settings.values = {{"Options/SHW", "0"}};
            fs::remove(m_paths.live());
            fs::remove(m_paths.backup());
        }
        const std::string backup = fs::exists(m_paths.backup()) ? bytesOf(m_paths.backup()) : "";

        std::unique_ptr<app::Application> app = make();
        int boxes = 0;
        m_dialogs.onMessage = [&](const ports::Message& m) {
            ++boxes;
            if (QString::fromStdString(m.text).contains(interruptedBox))
                app->requestEnd();
        };
        m_dialogs.answers = {ports::MsgAnswer::Retry};
        QCOMPARE(app->start(), app::Application::Start::Ended);
        QCOMPARE(boxes, 1);
        QVERIFY(!app->window());
        app.reset();
        QCOMPARE(strErr(m_paths.live()), strErrAfter);
        if (!backup.empty())
            QCOMPARE(bytesOf(m_paths.backup()), backup);
    }
};

QTEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
