// Choosing the two folders from the options, the environment and the defaults, byte for
// byte; folders made private to the user.
#include "lifecycle/DataPaths.h"
#include "lifecycle/SettingsKeys.h"
#include "support/FakeStart.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace lumenar::test {
namespace {

namespace fs = std::filesystem;
using lifecycle::PathSources;

// Sets neither an option nor a variable. The home, executable and current folders all differ, so
// an expected path shows which of them it was built from.
PathSources base()
{
    PathSources s;
    s.home = "/home/ann";
    s.executableFolder = "/opt/lumenar/bin";
    s.executableFolderWritable = false;
    s.currentFolder = "/home/ann/jobs";
    return s;
}

// An empty optional is a variable that is not set, while "" is one set to nothing; the table
// expects the same result for both. `installed` comes last with a default so that most rows can
// leave it out.
struct PathCase {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> dataEnv;
    std::optional<std::string> programEnv;
    bool exeWritable;
    const char* data;
    const char* program;
    bool installed = false;
};

TEST(DataPathsTest, foldersComeFromOptionThenVariableThenDefault)
{
    // The default program folder is the executable's folder only if that is writable and the copy
    // is not installed. Otherwise it is the home default, even when an option moves the data
    // folder: with "/b" given, the program folder is still "/home/ann/Lumenar". Relative names are
    // joined to the current folder and normalised, so "d/../e/" gives "/home/ann/jobs/e".
    const PathCase cases[] = {
        {"defaults, executable folder read-only", {}, {}, {}, false, "/home/ann/Lumenar", "/home/ann/Lumenar"},
        {"defaults, executable folder writable", {}, {}, {}, true, "/home/ann/Lumenar", "/opt/lumenar/bin"},
        {"installed copy, even where its user may write",
         {},
         {},
         {},
         true,
         "/home/ann/Lumenar",
         "/home/ann/Lumenar",
         true},
        {"installed copy with a program folder given",
         {"--program-folder", "/p"},
         {},
         {},
         true,
         "/home/ann/Lumenar",
         "/p",
         true},
        {"options", {"--data-folder", "/d", "--program-folder", "/p"}, "/x", "/y", true, "/d", "/p"},
        {"options with =", {"--data-folder=/d", "--program-folder=/p"}, {}, {}, false, "/d", "/p"},
        {"variables", {}, "/x", "/y", true, "/x", "/y"},
        {"empty option and variable count as absent",
         {"--data-folder="},
         "",
         {},
         false,
         "/home/ann/Lumenar",
         "/home/ann/Lumenar"},
        {"the last option wins",
         {"--data-folder", "/a", "--data-folder", "/b"},
         {},
         {},
         false,
         "/b",
         "/home/ann/Lumenar"},
        {"nothing after --", {"--", "--data-folder", "/a"}, {}, {}, false, "/home/ann/Lumenar", "/home/ann/Lumenar"},
        {"relative folders from the current folder",
         {"--data-folder", "d/../e/"},
         {},
         "p/.",
         false,
         "/home/ann/jobs/e",
         "/home/ann/jobs/p"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PathSources s = base();
        s.arguments = c.arguments;
        s.dataFolderEnv = c.dataEnv;
        s.programFolderEnv = c.programEnv;
        s.executableFolderWritable = c.exeWritable;
        s.installedCopy = c.installed;
        const auto paths = lifecycle::resolveDataPaths(s);
        // Paths compare element by element, so a trailing slash left on the result would fail
        // here.
        EXPECT_EQ(paths.dataFolder, fs::path(c.data));
        EXPECT_EQ(paths.programFolder, fs::path(c.program));
        // Comes from the home folder in every row, whatever the options and variables say.
        EXPECT_EQ(paths.driveRoot, "/home/ann/");
        EXPECT_EQ(paths.live(), fs::path(c.data) / "quarvex.010");
    }
}

// A folder name that is not valid UTF-8 stays the bytes given.
TEST(DataPathsTest, folderNamesAreKeptAsTheirBytes)
{
    // The byte 0xfc followed by "l" is no valid UTF-8 sequence. The escape ends there because "l"
    // is not a hex digit.
    const std::string latin1 = "/home/ann/Daten-M\xfcller";
    for (bool fromOption : {true, false}) {
        PathSources s = base();
        if (fromOption)
            s.arguments = {"--data-folder", latin1};
        else
            s.dataFolderEnv = latin1;
        EXPECT_EQ(lifecycle::resolveDataPaths(s).dataFolder.string(), latin1);
    }
}

TEST(DataPathsTest, madeFoldersArePrivateAndExistingOnesKeepTheirMode)
{
    TempDir root;
    const fs::path shared = root / "shared";
    // The mode of a new folder depends on the umask, so it is set explicitly afterwards.
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0755);
    // Under this umask a plain mkdir would give 0755, so 0700 below must come from the function
    // itself. The umask belongs to the whole process and is put back before the assertion, which
    // may leave the test early.
    const mode_t old = ::umask(022);
    const auto ec = lifecycle::makePrivateFolders(shared / "a" / "b");
    ::umask(old);
    ASSERT_FALSE(ec);
    auto mode = [](const fs::path& p) {
        struct stat st;
        ::stat(p.c_str(), &st);
        // Drops the file type bits, leaving the permissions.
        return st.st_mode & 0777;
    };
    EXPECT_EQ(mode(shared), 0755u);
    EXPECT_EQ(mode(shared / "a"), 0700u);
    EXPECT_EQ(mode(shared / "a" / "b"), 0700u);

    // The temporary stream closes at the end of the statement, so the file exists before the next
    // call. No folder can be made below a plain file, whatever the user's rights.
    std::ofstream(root / "file") << "x";
    EXPECT_TRUE(lifecycle::makePrivateFolders(root / "file" / "below"));
}

TEST(DataPathsTest, passwordIsTheSettingOrTheDefault)
{
    FakeSettings settings;
    EXPECT_EQ(lifecycle::settings::dataFilePassword(settings), "QWPLM-417-ZRD");
    // An empty password is passed on, so that start-up refuses it in plain words instead of
    // quietly opening the file with another key.
    settings.values["Options/DataFilePassword"] = "";
    EXPECT_EQ(lifecycle::settings::dataFilePassword(settings), "");
    settings.values["Options/DataFilePassword"] = "other";
    EXPECT_EQ(lifecycle::settings::dataFilePassword(settings), "other");
}

} // namespace
} // namespace lumenar::test
