// Start-up as the program runs it: the file opened and checked, then read by the window,
// whose failure goes back to start-up. On a used file whose backup copy is older.
#pragma once

#include "lifecycle/ShutDown.h"
#include "lifecycle/StartupFixture.h"
#include "support/FakeDocumentDesk.h"
#include "support/FakeScreen.h"
#include "ui/MainForm.h"

#include <memory>

namespace lumenar::test {

namespace fs = std::filesystem;
using lifecycle::StartOutcome;

// Runs SQL on the closed file the way another program could, the file's checks switched off.
inline void writeBehindTheProgramsBack(const fs::path& file, const std::string& sql)
{
    auto db = store::Database::open(file, kPassword);
    ASSERT_TRUE(db.ok()) << db.error().message;
    ASSERT_TRUE(db->execute("PRAGMA ignore_check_constraints = 1").ok());
    auto r = db->execute(sql);
    ASSERT_TRUE(r.ok()) << sql << ": " << r.error().message;
}

class ProgramStartTest : public StartupTest {
protected:
    FakeScreen display;
    FakeDocumentDesk desk;
    std::chrono::milliseconds statementTimeLimit = lifecycle::kStatementTimeLimit;
    std::unique_ptr<lifecycle::Startup> startup;
    std::unique_ptr<lifecycle::DataUtilities> dataUtilities;
    std::unique_ptr<ui::MainForm> form; // reads the database inside startup: ends first

    // Start-up as the program runs it: a failure while the window reads the file goes back
    // to start-up, which may restore the backup copy and build the window again.
    StartOutcome startProgram()
    {
        form.reset();
        startup = std::make_unique<lifecycle::Startup>(paths, password, "1.0.1", dialogs, settings, screen,
                                                       statementTimeLimit);
        StartOutcome outcome = startup->run();
        while (outcome == StartOutcome::ShowMainWindow) {
            dataUtilities = std::make_unique<lifecycle::DataUtilities>(startup->database(), paths, password);
            form = std::make_unique<ui::MainForm>(startup->database(), dialogs, display, desk.services(),
                                                  desk.tools(*dataUtilities));
            auto built = lifecycle::markRunning(startup->database(), paths);
            if (built)
                built = form->loadDataFile();
            if (built)
                break;
            form.reset();
            outcome = startup->windowFailed(built.error());
        }
        return outcome;
    }

    // A used file whose backup copy holds two saved panels, and a third panel saved since,
    // which only the live file holds.
    void usedFileWithANewerPanel()
    {
        form.reset();
        startup.reset();
        fs::remove_all(paths.dataFolder);
        fs::remove_all(paths.programFolder);
        fs::create_directories(paths.programFolder);
        settings.values.clear();
        store::Database db;
        ASSERT_EQ(start(&db), StartOutcome::ShowMainWindow);
        ASSERT_TRUE(db.execute("INSERT INTO Save (SaveID, Size, Qty, Position, PanelPrice, Blk88S, FStyle) VALUES "
                               "(1, '48 x 64 Solid / Wave', 2, 0, 1500000, 48, 'Solid'), "
                               "(2, '32 x 32 Solid / Clear', 1, 1, 300000, 16, 'Solid')")
                        .ok());
        ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
        auto live = store::Database::open(paths.live(), kPassword);
        ASSERT_TRUE(live.ok());
        ASSERT_TRUE(live->execute("INSERT INTO Save (SaveID, Size, Position) VALUES (3, 'after the backup', 2)").ok());
        dialogs.messages.clear();
    }

    store::Value valueInFile(const std::string& sql)
    {
        auto v = startup->database().scalar(sql);
        EXPECT_TRUE(v.ok()) << sql;
        return v ? *v : store::Value{};
    }
};

} // namespace lumenar::test
