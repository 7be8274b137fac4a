// The comments file: its template, the line kinds, how much of a line is taken, and the
// file as the user may leave it.
#include "documents/Comments.h"
#include "documents/TextEncoding.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace lumenar::documents {
namespace {

// Read in the code the file's bytes are in, as the program reads the file.
CommentLines read(std::string_view bytes, std::size_t maxChars = kPrintedCommentChars, FitsLine fits = {})
{
    // The code is settled from all the bytes before any is read, because a single byte late in the
    // text can change how the earlier ones are read. finish has to follow the last feed, since it
    // completes a last line that has no line end.
    CommentReader reader(maxChars, std::move(fits), textCodeOf(bytes));
    reader.feed(bytes);
    reader.finish();
    return reader.lines();
}

TEST(CommentReader, takesCommentLinesByTheirKind)
{
    struct Case {
        const char* name;
        std::string bytes;
        CommentLines lines;
    };
    // Two letters make the place of a cut visible: 70 characters are 40 a's and 30 b's.
    const std::string eighty = std::string(40, 'a') + std::string(40, 'b');
    std::string eightyUtf8, seventyUtf8;
    // Three-byte euro signs alternate with two-byte accented letters, so 70 characters take 35 * 5
    // = 175 bytes and a cut counted in bytes would show. The first 70 go into one string and the
    // last 10 into the other, which is then joined up to the full 80.
    for (int i = 0; i < 80; ++i)
        (i < 70 ? seventyUtf8 : eightyUtf8) += i % 2 ? "\xC3\xA9" : "\xE2\x82\xAC";
    eightyUtf8 = seventyUtf8 + eightyUtf8;
    // Unused entries are expected as empty strings. Trimming comes before the cut: "abc", 80
    // blanks and "x" make 84 characters, and the cut at 70 leaves "abc" and 67 blanks that stay.
    // In the mixed case the lone E9 is not valid UTF-8, so the whole file counts as Windows-1252
    // and the pair C3 A9 on the first line becomes two characters.
    const Case cases[] = {
        {"nothing", "", {}},
        {"two lines", "Pay on delivery\r\nPick up Friday\r\n", {"Pay on delivery", "Pick up Friday", "", ""}},
        {"blanks around are trimmed", "   Pay on delivery   \r\n", {"Pay on delivery", "", "", ""}},
        {"a hyphen is information", "-note\r\n   - call before delivery\r\nKept\r\n", {"Kept", "", "", ""}},
        {"a hyphen inside is text", "Glass - clear\r\n", {"Glass - clear", "", "", ""}},
        {"empty and blank lines use no entry", "\r\nOne\r\n\r\n     \r\nTwo\r\n", {"One", "Two", "", ""}},
        {"six lines give the first four", "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", {"1", "2", "3", "4"}},
        {"80 characters give 70", eighty + "\r\n", {eighty.substr(0, 70), "", "", ""}},
        {"a cut keeps its blanks when text follows",
         "abc" + std::string(80, ' ') + "x\r\n",
         {"abc" + std::string(67, ' '), "", "", ""}},
        {"LF alone, CR alone, no end at all", "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"CR LF split is one line end", "a\r\n\r\nb", {"a", "b", "", ""}},
        {"a tab is not a blank", "\tx\r\n", {"\tx", "", "", ""}},
        {"Windows-1252 read as such", "Caf\xE9 cr\xE8me \x80 5\r\n", {"Café crème € 5", "", "", ""}},
        {"UTF-8 read as such", "Caf\xC3\xA9 \xE2\x89\xA5 5\n", {"Café ≥ 5", "", "", ""}},
        {"UTF-8 and Windows-1252 mixed is Windows-1252", "Caf\xC3\xA9\nCaf\xE9\n", {"CafÃ©", "Café", "", ""}},
        {"a byte-order mark goes", "\xEF\xBB\xBFPay \xE2\x82\xAC 5\n", {"Pay € 5", "", "", ""}},
        {"a byte-order mark before information", "\xEF\xBB\xBF-note\nKept \xC3\xA9\n", {"Kept é", "", "", ""}},
        {"80 UTF-8 characters give 70", eightyUtf8 + "\n", {seventyUtf8, "", "", ""}},
        {"NUL is a character", std::string("a\0b\r\n", 5), {std::string("a\0b", 3), "", "", ""}},
        {"the template gives nothing", encodeTextFile(commentsTemplate()), {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.bytes), c.lines) << c.name;
        // The same bytes a byte at a time: where the file's pieces end changes nothing.
        CommentReader reader(kPrintedCommentChars, {}, textCodeOf(c.bytes));
        // Single bytes split CR LF pairs, multi-byte characters and the byte-order mark between
        // calls, so the reader has to carry its state from one feed to the next.
        for (char b : c.bytes)
            reader.feed(std::string_view(&b, 1));
        reader.finish();
        EXPECT_EQ(reader.lines(), c.lines) << c.name << ", a byte at a time";
    }
    // The text file takes fewer characters than the printout: 48 here, which are the 40 a's and 8
    // b's.
    EXPECT_EQ(read(eighty + "\r\n", kTextFileCommentChars)[0], eighty.substr(0, 48));
}

TEST(CommentReader, aLineThatDoesNotFitLosesCharactersFromItsEnd)
{
    // At most 10 characters fit; the cut stands even when it ends in a blank.
    const auto fits = [](std::string_view s) { return s.size() <= 10; };
    // The tenth character is the blank after "abcdefghi", so it ends the shortened line. The
    // second line fits and is left whole.
    EXPECT_EQ(read("abcdefghi jklmno\r\nshort\r\n", 70, fits), (CommentLines{"abcdefghi ", "short", "", ""}));
    // Nothing fits: one character is left.
    EXPECT_EQ(read("abc\r\n", 70, [](std::string_view) { return false; })[0], "a");
    // In UTF-8 whole characters go.
    const auto threeChars = [](std::string_view s) { return characterBounds(s).size() <= 4; };
    // There is one more bound than there are characters, so at most 4 bounds means three
    // characters, and the five given here shrink to three.
    EXPECT_EQ(read("\xC3\xA9\xE2\x82\xAC\xC3\xA9\xE2\x82\xAC\xC3\xA9\n", 70, threeChars)[0], "é€é");
    EXPECT_EQ(read("\xE2\x82\xAC\xC3\xA9\n", 70, [](std::string_view) { return false; })[0], "€");
}

TEST(CommentReader, stopsReadingAtTheFourthCommentLine)
{
    CommentReader reader(kPrintedCommentChars);
    // feed returns true while it still wants more, which lets a caller stop reading a long file
    // early. Three lines leave one entry open; the fourth closes it, whatever follows in the same
    // piece.
    EXPECT_TRUE(reader.feed("1\r\n2\r\n3\r\n"));
    EXPECT_FALSE(reader.feed("4\r\n5 and the rest of a huge file"));
    EXPECT_TRUE(reader.full());
}

// Gives each test a temporary folder and writes the comments file into it byte for byte, so line
// ends and encodings reach the reader exactly as the test spells them.
class CommentsFileTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::filesystem::path file() const { return dir.path() / kCommentsFileName; }
    void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
};

TEST_F(CommentsFileTest, isCreatedOnceWithTheTemplateAndTheUsersMode)
{
    auto created = ensureCommentsFile(dir.path());
    ASSERT_TRUE(created.ok()) << created.error().message;
    // The value tells whether a file was made: true here, and false below where one already
    // stands.
    EXPECT_TRUE(*created);
    std::ifstream in(file(), std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, encodeTextFile(commentsTemplate()));
    EXPECT_EQ(decodeTextFile(bytes).size(), 11u);
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // umask can be read only by setting it, so it is set to 0 for a moment and put back at once.
    // With a mask of 022 the file is expected to have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // The user's own text has to survive a second call, which must not write the template over it.
    write("Mine\r\n");
    created = ensureCommentsFile(dir.path());
    ASSERT_TRUE(created.ok());
    EXPECT_FALSE(*created);
    EXPECT_EQ(readCommentLines(dir.path(), kPrintedCommentChars).lines[0], "Mine");

    deleteCommentsFile(dir.path());
    EXPECT_FALSE(std::filesystem::exists(file()));
    deleteCommentsFile(dir.path()); // gone already: nothing to report
}

TEST_F(CommentsFileTest, aFileSavedAsUtf8IsReadAsUtf8AndAnyOtherAsWindows1252)
{
    struct Case {
        const char* name;
        std::string bytes;
        CommentLines lines;
    };
    // Lines come back as UTF-8 whichever code the file is in, so the first two cases expect the
    // same text from different bytes.
    const Case cases[] = {
        {"UTF-8 from a Linux editor", "-info\nPos\xC3\xA9 Friday\n", {"Pos\u00E9 Friday", "", "", ""}},
        {"Windows-1252", "-info\r\nPos\xE9 Friday\r\n", {"Pos\u00E9 Friday", "", "", ""}},
        {"mixed, read as Windows-1252", "Pos\xC3\xA9\nCaf\xE9\n", {"Pos\u00C3\u00A9", "Caf\u00E9", "", ""}},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBFPos\xC3\xA9\n", {"Pos\u00E9", "", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Opening the file for writing empties it first, so nothing of the previous case is left.
        write(c.bytes);
        const auto r = readCommentLines(dir.path(), kPrintedCommentChars);
        EXPECT_FALSE(r.failure);
        EXPECT_EQ(r.lines, c.lines);
    }
}

TEST_F(CommentsFileTest, whatStandsAtItsNameIsReadWithoutHangingOrFailingQuietly)
{
    // No file has been written yet. That is no failure, because a missing file simply means no
    // comments, and an empty one below is treated alike.
    auto r = readCommentLines(dir.path(), kPrintedCommentChars);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(r.lines, CommentLines{});

    write("");
    r = readCommentLines(dir.path(), kPrintedCommentChars);
    EXPECT_FALSE(r.failure);

    // Eight megabytes on one line: the first 70 characters, read in pieces.
    write("-info\r\n" + std::string(8 << 20, 'x'));
    r = readCommentLines(dir.path(), kPrintedCommentChars);
    EXPECT_FALSE(r.failure);
    EXPECT_EQ(r.lines[0], std::string(70, 'x'));

    std::filesystem::remove(file());
    // A plain open of a pipe for reading waits until somebody opens it for writing, so the reader
    // has to notice the kind of file instead of waiting here forever.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); // a pipe nobody writes to
    const std::string notAFile = file().string() + " is not a regular file; rename or remove it and try again.";
    r = readCommentLines(dir.path(), kPrintedCommentChars);
    // The message is read through failure on the next line, so the test must stop here if there is
    // none.
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->message, notAFile);

    std::filesystem::remove(file());
    std::filesystem::create_directory(file());
    r = readCommentLines(dir.path(), kPrintedCommentChars);
    ASSERT_TRUE(r.failure);
    EXPECT_EQ(r.failure->message, notAFile);
    // Creating does not report the folder as an error; it only says that it made nothing. The
    // failure comes from reading, as checked above.
    auto created = ensureCommentsFile(dir.path());
    ASSERT_TRUE(created.ok());
    EXPECT_FALSE(*created) << "a folder of that name is left alone";
}

} // namespace
} // namespace lumenar::documents
