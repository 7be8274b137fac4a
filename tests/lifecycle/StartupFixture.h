// Start-up on real encrypted files: a data folder and a program folder in a fresh
// temporary folder, scripted dialogs, in-memory settings.
#pragma once

#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"
#include "store/Schema.h"
#include "support/FakeDialogs.h"
#include "support/FakeStart.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace lumenar::test {

// This is only the default: start() hands over the password member, which a test may change first.
inline const std::string kPassword = "QWPLM-417-ZRD";

inline std::string bytesOf(const std::filesystem::path& p)
{
    // A file that cannot be opened reads as an empty string, the same as an empty file.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& p, const std::string& bytes)
{
    // The unnamed stream is destroyed at the end of this statement, so the bytes are written out
    // and the file closed before the caller goes on.
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

class StartupTest : public ::testing::Test {
protected:
    TempDir root;
    // Built from root, so root has to stay declared above it.
    lifecycle::DataPaths paths{root / "Lumenar", root / "program", root.path().string() + "/"};
    FakeDialogs dialogs;
    FakeSettings settings;
    FakeStartScreen screen;
    std::string password = kPassword;

    // Only the program folder is made; the data folder does not exist until start-up makes it.
    void SetUp() override { std::filesystem::create_directories(paths.programFolder); }

    lifecycle::StartOutcome start(store::Database* keep = nullptr)
    {
        lifecycle::Startup s(paths, password, "1.0.1", dialogs, settings, screen);
        auto outcome = s.run();
        // The Startup object dies with this call, so the open database must be moved out to
        // outlive it. On any other outcome keep is left untouched.
        if (keep && outcome == lifecycle::StartOutcome::ShowMainWindow)
            *keep = std::move(s.database());
        return outcome;
    }

    // A clean first run and a clean end, leaving a used data file and its backup.
    void firstRun()
    {
        store::Database db;
        ASSERT_EQ(start(&db), lifecycle::StartOutcome::ShowMainWindow);
        ASSERT_TRUE(lifecycle::markRunning(db, paths).ok());
        ASSERT_TRUE(db.execute("INSERT INTO Save (SaveID, Size) VALUES (1, '48 x 64 Solid / Wave')").ok());
        ASSERT_TRUE(lifecycle::ShutDown(db, paths, 0).ok());
        // Forgets the first start's notice, so tests count only their own messages.
        dialogs.messages.clear();
    }

    long long count(store::Database& db, const std::string& table)
    {
        auto v = db.scalar("SELECT COUNT(*) FROM " + table);
        // A failed query gives -1, which no real count equals.
        return v ? store::toInt(*v) : -1;
    }

    std::string shw() const { return settings.value("Options", "SHW", "0"); }
};

} // namespace lumenar::test
