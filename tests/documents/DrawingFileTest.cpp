// The drawing saved as a file through a scripted save dialog on real folders: the name it
// proposes, SVG or PNG by the name chosen, the user's mode, failures that name the path and
// leave nothing behind, and a real process killed in the middle of the write.
#include "documents/DrawingFile.h"

#include "base/FileCopy.h"
#include "documents/TextInvoice.h"
#include "drawing/DrawingSvg.h"
#include "support/FakeFileDialog.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace lumenar::documents {
namespace {

namespace fs = std::filesystem;

// The slash makes this key unfit as a file name as it stands: the dialog must propose "48 x 64
// Vent (24x16) - Clear.svg", while the SVG itself is drawn with the key unchanged.
constexpr std::string_view kKey = "48 x 64 Vent (24x16) / Clear";

// PNG bytes as a stand-in painter makes them; or its failure.
class ScriptedRaster : public DrawingRaster {
public:
    // While set, png() returns this instead of bytes. It stays set until assigned again, so a loop
    // over cases has to set it for each one, to nullopt included.
    std::optional<base::Error> failure;
    // Mutable because png() is const. It counts failed calls too, since the count goes up before
    // the failure is looked at.
    mutable int painted = 0;
    base::Result<std::string> png(const drawing::PanelDrawing& d) const override
    {
        ++painted;
        if (failure)
            return *failure;
        // The bytes carry the outline's size, so a test can tell which drawing was painted: the
        // default drawing gives "\x89PNG 16x8".
        return "\x89PNG " + std::to_string(d.outline.width) + "x" + std::to_string(d.outline.height);
    }
};

// One row of 8 by 8 blocks: width 16 gives two, at x 0 and 8, and width 32 gives four. Keep the
// width a multiple of 8, or the last block runs past the outline. Different widths make the old
// and the new file differ.
drawing::PanelDrawing smallDrawing(int width = 16)
{
    drawing::PanelDrawing d;
    d.outline = {0, 0, width, 8};
    for (int x = 0; x < width; x += 8)
        d.pieces.push_back({drawing::PieceKind::Block8x8, {x, 0, 8, 8}});
    return d;
}

std::string read(const fs::path& file)
{
    // Binary, so the bytes compare exactly as written. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Every entry counts, hidden ones too, so comparing the whole set also shows up a temporary file
// left behind. A set because the order of a directory listing is not fixed.
std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.insert(e.path().filename().string());
    return names;
}

unsigned modeOf(const fs::path& p)
{
    struct stat st {};
    // lstat does not follow a link, so the mode is that of the entry itself. The mask below drops
    // the file type and keeps the permission, setuid, setgid and sticky bits.
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

unsigned usualMode()
{
    // The mask can only be read by setting it, so it is cleared and put back at once. A mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666u & ~mask;
}

TEST(DrawingFileName, isOneReadableNameSafeOnEveryDesktop)
{
    // Forbidden characters turn into one dash each, while a run of control characters and spaces
    // shrinks to one space. Dots and spaces at the ends go, which is why "../../etc/passwd" starts
    // with the dash of its first slash. The length 9 takes in the literal's closing NUL, so that
    // byte is tried as well.
    const struct {
        std::string key;
        std::string name;
    } cases[] = {
        {std::string(kKey), "48 x 64 Vent (24x16) - Clear"},
        {"32 x 32 / Smooth\\Wavy: \"A*\" <b>?|", "32 x 32 - Smooth-Wavy- -A-- -b---"},
        {"../../etc/passwd", "-..-etc-passwd"},
        {" .hidden. ", "hidden"},
        {std::string("a\tb\n\x7f c\x01", 9), "a b c"},
        {"", "Panel Drawing"},
        {" .. ", "Panel Drawing"},
        {"nul", "Panel Drawing nul"},
        {"Com3.x", "Panel Drawing Com3.x"},
        {"COM0", "COM0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingFileName(c.key), c.name) << c.key;

    // A name too long for the file system is cut between characters, never inside one.
    std::string longKey;
    for (int i = 0; i < 200; ++i)
        longKey += "\xC3\xA9"; // é
    const std::string cut = drawingFileName(longKey);
    // The name may take at most 238 bytes here, as 238 + 4 + 13 = 255. The lower bound on the next
    // line catches a cut that throws away too much of the 400 bytes.
    EXPECT_LE(cut.size() + 4 + 13, 255u);
    EXPECT_GT(cut.size(), 200u);
    // Each character is two bytes, so an odd size would mean one was split.
    EXPECT_EQ(cut.size() % 2, 0u);
    EXPECT_EQ(cut.substr(0, 4), "\xC3\xA9\xC3\xA9");
}

class DrawingFileTest : public testing::Test {
protected:
    test::TempDir program;
    test::FakeFileDialog files;
    ScriptedRaster raster;
    // Only the path; the fixture does not create the folder. A test that puts files there before
    // its first save must make it itself.
    fs::path textFiles() const { return program.path() / kTextFilesFolder; }

    // Each dialog shown takes one entry from files.answers, so queue the answer before calling
    // this. The result is an error, nullopt for a cancelled dialog, or the path written.
    base::Result<std::optional<fs::path>> save(const drawing::PanelDrawing& d = smallDrawing())
    {
        return saveDrawing(d, kKey, files, program.path(), raster);
    }
};

TEST_F(DrawingFileTest, theDialogStartsInTextFilesWithTheKeysNameAndCancellingWritesNothing)
{
    files.answers.push_back(std::nullopt);
    const auto saved = save();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, std::nullopt);

    ASSERT_EQ(files.shown.size(), 1u);
    const auto& r = files.shown[0].request;
    EXPECT_TRUE(files.shown[0].save);
    EXPECT_EQ(r.folder, textFiles());
    EXPECT_EQ(r.suggestedName, "48 x 64 Vent (24x16) - Clear.svg");
    EXPECT_EQ(r.defaultSuffix, "svg");
    EXPECT_EQ(r.filter, "SVG Drawing (*.svg);;PNG Picture (*.png)");
    // The folder is made, open to its owner alone, before the dialog is shown, so it exists even
    // after a cancel.
    EXPECT_EQ(modeOf(textFiles()), 0700u);
    EXPECT_TRUE(fs::is_empty(textFiles()));
    EXPECT_EQ(raster.painted, 0);
}

TEST_F(DrawingFileTest, theChosenNameSaysSvgOrPngAndTheFileGetsTheUsersMode)
{
    const drawing::PanelDrawing d = smallDrawing();
    const fs::path svg = textFiles() / "front.svg";
    files.answers.push_back(svg);
    auto saved = save(d);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, svg);
    EXPECT_EQ(read(svg), drawing::drawingSvg(d, kKey));
    EXPECT_EQ(modeOf(svg), usualMode());

    // Anywhere the user goes, in any letter case.
    const fs::path png = program.path() / "Front.PNG";
    files.answers.push_back(png);
    saved = save(d);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_EQ(*saved, png);
    EXPECT_EQ(read(png), "\x89PNG 16x8");

    // A file replaced keeps the mode the user gave it.
    ASSERT_EQ(::chmod(svg.c_str(), 0640), 0);
    files.answers.push_back(svg);
    // A wider drawing than the first, so the content check proves that the file really was
    // replaced and not just left with its mode.
    ASSERT_TRUE(save(smallDrawing(24)).ok());
    EXPECT_EQ(read(svg), drawing::drawingSvg(smallDrawing(24), kKey));
    EXPECT_EQ(modeOf(svg), 0640u);
    EXPECT_EQ(namesIn(textFiles()), (std::set<std::string>{"front.svg"}));
}

TEST_F(DrawingFileTest, aFailedWriteNamesThePathAndTheReasonAndLeavesTheOldFileAlone)
{
    ASSERT_TRUE(fs::create_directory(textFiles()));
    const fs::path old = textFiles() / "old.png";
    std::ofstream(old) << "old picture";
    std::ofstream(textFiles() / "plain") << "x";
    const fs::path readOnly = textFiles() / "locked";
    // Mode 0500 lets the folder be listed and entered but takes no new entries, so is_empty still
    // works on it below.
    fs::create_directory(readOnly);
    ::chmod(readOnly.c_str(), 0500);

    struct Case {
        const char* what;
        fs::path chosen;
        std::optional<base::Error> paintFailure;
        std::string reason;
    };
    // The painting failure picks the existing old.png, so that case also shows that a failed save
    // does not empty the file it was to replace.
    std::vector<Case> cases = {
        {"a folder that is a file", textFiles() / "plain" / "a.svg", std::nullopt, "Not a directory"},
        {"a folder that is missing", textFiles() / "gone" / "a.png", std::nullopt, "No such file or directory"},
        {"a picture that cannot be painted", old, base::Error{base::errc::kOutOfMemory, "no memory"}, "no memory"},
    };
    // The superuser writes in any folder.
    if (::geteuid() != 0)
        cases.push_back({"a folder not to be written", readOnly / "a.svg", std::nullopt, "Permission denied"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        raster.failure = c.paintFailure;
        files.answers.push_back(c.chosen);
        const auto saved = save();
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.error().message.find(c.chosen.string()), std::string::npos) << saved.error().message;
        EXPECT_NE(saved.error().message.find(c.reason), std::string::npos) << saved.error().message;
        EXPECT_EQ(namesIn(textFiles()), (std::set<std::string>{"old.png", "plain", "locked"}));
        EXPECT_TRUE(fs::is_empty(readOnly));
        EXPECT_EQ(read(old), "old picture");
    }
    ::chmod(readOnly.c_str(), 0700);
}

TEST_F(DrawingFileTest, aTextFilesThatIsNoFolderIsReportedBeforeAnyDialog)
{
    // A plain file sits where the folder belongs, so the folder cannot be made. No answer is
    // queued, as the save has to fail before it asks.
    std::ofstream(textFiles()) << "x";
    const auto saved = save();
    ASSERT_FALSE(saved.ok());
    EXPECT_NE(saved.error().message.find(textFiles().string()), std::string::npos) << saved.error().message;
    EXPECT_TRUE(files.shown.empty());
}

// A real process saves the drawing over an older one and is killed (SIGKILL) at each step
// of the write, or right after it: the file is the old drawing or the new one, whole.
TEST_F(DrawingFileTest, aKillAtAnyStepLeavesTheOldDrawingOrTheNewOne)
{
    if (!base::faultHooksBuiltIn())
        GTEST_SKIP() << "needs a build with LUMENAR_TEST_HOOKS=ON";
    const fs::path file = textFiles() / "front.svg";
    files.answers.push_back(file);
    ASSERT_TRUE(save(smallDrawing(16)).ok());
    const std::string before = read(file);
    const std::string after = drawing::drawingSvg(smallDrawing(32), kKey);

    // The rename is the turning point: a kill before it leaves the old drawing under the name, a
    // kill from it onwards the new one.
    const struct {
        const char* phase; // none: killed once the save has returned
        bool replaced;
    } steps[] = {{"temp-created", false}, {"data-written", false}, {"fsynced", false},
                 {"renamed", true},       {"folder-synced", true}, {nullptr, true}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.phase ? step.phase : "after the save");
        files.answers.push_back(file);
        const pid_t pid = ::fork();
        if (pid == 0) {
            // Set in the child only, so the parent's own saves run without a fault.
            if (step.phase)
                ::setenv("LUMENAR_TEST_FAULT", (std::string(step.phase) + ":front.svg").c_str(), 1);
            const auto saved = save(smallDrawing(32));
            // Reached only if no fault killed the child during the save. A save that fails ends in
            // a plain exit instead, which the parent's check for SIGKILL rejects; _exit keeps the
            // child from running the parent's exit handlers.
            if (saved.ok() && *saved == file)
                ::raise(SIGKILL);
            ::_exit(1);
        }
        files.answers.pop_front(); // the child's answer
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child did not die by the kill";
        EXPECT_EQ(read(file), step.replaced ? after : before);

        // What the killed write left goes with the next save of the same file.
        files.answers.push_back(file);
        // Saving the 16 wide drawing again also puts the file back to `before`, the state the next
        // step starts from.
        ASSERT_TRUE(save(smallDrawing(16)).ok());
        EXPECT_EQ(namesIn(textFiles()), (std::set<std::string>{"front.svg"}));
        EXPECT_EQ(read(file), before);
    }
}

} // namespace
} // namespace lumenar::documents
