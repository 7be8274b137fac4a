// The block patterns file: the name rule, the names picked out of a hand-edited file, and
// the Patterns table kept in step with the file whatever stands at its name.
#include "documents/Patterns.h"
#include "documents/TextEncoding.h"
#include "invoice/PatternTable.h"
#include "support/DataFile.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

namespace lumenar::documents {
namespace {

namespace fs = std::filesystem;

using Names = std::vector<std::string>;

// The rule trims the line, cuts it to 18 characters and trims the blanks the cut leaves. A refusal
// can come from the whole line, even past the cut, or from the name that remains after it.
// Reserved words are matched in any letter case and only refuse when they stand alone: "Solid" is
// out, "Solid Wave" is in.
TEST(PatternNameRule, acceptsAndCutsNamesAndRefusesTheReservedOnes)
{
    struct Case {
        // A std::string rather than a char pointer, because one case has a NUL inside the line and
        // gives its length explicitly.
        std::string line;
        std::optional<std::string> name;
    };
    // The cut is easiest to follow in the last cases. "Solid" and 14 blanks fill 19 places, so the
    // 18 kept are "Solid" and blanks, which trim to the reserved word. With 12 blanks the 18th
    // place is the G of "Glass", and the name stands. Runs matter too: four dashes pass, five
    // dashes or five underscores refuse the line.
    const Case cases[] = {
        {" Wave", "Wave"},
        {"Wave", "Wave"},
        {"   Wave   ", "Wave"},
        {" Cobblestone Herringbone Mix", "Cobblestone Herrin"},
        {"Exactly eighteen c", "Exactly eighteen c"},
        {" Ab" + std::string(16, ' ') + "cd", "Ab"}, // the cut ends in blanks: they go
        {" Caf\u00E9 Cr\u00E8me", "Caf\u00E9 Cr\u00E8me"},
        {" \u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
         "\u00E9\u00E9",
         "\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
         "\u00E9"},
        {"Wave - Diamond", "Wave - Diamond"},
        {"Solid Wave", "Solid Wave"},
        {"", std::nullopt},
        {"      ", std::nullopt},
        {" Solid", std::nullopt},
        {"  vent  ", std::nullopt},
        {"VENT", std::nullopt},
        {" (custom)", std::nullopt},
        {" orvane ", std::nullopt},
        {" My Pattern", std::nullopt},
        {"patterns", std::nullopt},
        {" A.B", std::nullopt},
        {" Stars/Stripes", std::nullopt},
        {" Back\\slash", std::nullopt},
        {"a|b", std::nullopt},
        {"Hi!", std::nullopt},
        {"Bob's", std::nullopt},
        {"[x]", std::nullopt},
        {"{x}", std::nullopt},
        {"\"x\"", std::nullopt},
        {"`x", std::nullopt},
        {"a_____b", std::nullopt},
        {"a-----b", std::nullopt},
        {"a----b", "a----b"},
        {" COPYRIGHT \u00A9 1998-2026 Someone", std::nullopt},
        // The refusals look past the 18 characters of the name.
        {" Cobblestone Herringbone Mix.", std::nullopt},
        {" Cobblestone Herringbone Pattern", std::nullopt},
        // A character the chooser cannot show.
        {"Wave\tTwo", std::nullopt},
        {std::string("Wa\0ve", 5), std::nullopt},
        {"Wa\u0081ve", std::nullopt},
        // A cut that leaves a reserved word.
        {"Solid" + std::string(14, ' ') + "Glass", std::nullopt},
        {" vent" + std::string(20, ' ') + "x", std::nullopt},
        {"Solid" + std::string(12, ' ') + "Glass", "Solid            G"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PatternNameRule(c.line), c.name) << "line \"" << c.line << "\"";
}

// Read in the code the file's bytes are in, as the program reads the file.
Names read(std::string_view bytes)
{
    // The code is chosen from all the bytes before any are fed, since a single byte late in the
    // file can decide between UTF-8 and Windows-1252.
    PatternReader reader(textCodeOf(bytes));
    // feed() returns false once the reader needs no more input. Only when it still wants more is
    // finish() called, which takes in a last line that has no line end.
    if (reader.feed(bytes))
        reader.finish();
    return reader.names();
}

// Builds the bytes of a patterns file with the program's own writer, so the tests need not spell
// out the text around the names. An empty list gives the default names Wave, Diamond and Clear.
std::string fileOf(const Names& lines)
{
    return encodeTextFile(patternsFileLines(lines));
}

std::string fixture()
{
    // Opened in binary so that line ends and code-page bytes reach the reader exactly as they are
    // stored.
    std::ifstream in(std::string(LUMENAR_TEST_DATA) + "/Patterns.txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PatternReader, takesTheNamesBetweenTheSeparatorLines)
{
    // A separator is exactly 69 underscores; blanks around it do not matter, but a 70th underscore
    // makes it an ordinary line.
    const std::string sep = " " + std::string(69, '_') + "\r\n";
    Names sixty;
    for (int i = 0; i < 60; ++i)
        sixty.push_back("Name " + std::to_string(i));
    const Names fifty(sixty.begin(), sixty.begin() + 50);
    // 4 MiB without a line end: the reader must still cut the name to 18 characters, and yet
    // notice a refused character at the very end of the line.
    const std::string huge(4 << 20, 'x');
    struct Case {
        const char* name;
        std::string bytes;
        Names names;
    };
    // Names count only after the first separator and before the second, or up to the end of the
    // file if there is no second. One byte that is not valid UTF-8 turns the whole file into
    // Windows-1252, so the two bytes of a UTF-8 letter elsewhere in it then show as two
    // characters. Names that are equal in any letter case, or become equal through the cut, are
    // kept once, in the first spelling.
    const Case cases[] = {
        {"the hand-edited fixture", fixture(), {"Wave", "Diamond", "Caf\u00E9 Cr\u00E8me", "Cobblestone Herrin"}},
        {"the file as written", fileOf({}), {"Wave", "Diamond", "Clear"}},
        {"nothing", "", {}},
        {"no separator at all", " Wave\r\n Diamond\r\n", {}},
        {"no second separator", sep + " Wave\r\n Diamond", {"Wave", "Diamond"}},
        {"names outside the lines are not read", " Wave\r\n" + sep + " Clear\r\n" + sep + " Diamond\r\n", {"Clear"}},
        {"the separator with blanks around it",
         "  " + std::string(69, '_') + "   \r\nWave\r\n" + std::string(69, '_') + "\r\nDiamond\r\n",
         {"Wave"}},
        {"70 underscores are no separator", std::string(70, '_') + "\r\nWave\r\n", {}},
        {"duplicates in any letter case and blank lines",
         sep + "\r\n Wave\r\n\r\n    \r\n WAVE\r\n Diamond\r\n wave \r\n" + sep,
         {"Wave", "Diamond"}},
        {"over-long names are cut, and two that cut alike are one",
         sep + " Cobblestone Herringbone Mix\r\n Cobblestone Herringbone Max\r\n" + sep,
         {"Cobblestone Herrin"}},
        {"LF alone, CR alone, no end at all", sep + "a\nb\rc\r\nd", {"a", "b", "c", "d"}},
        {"Windows-1252 read as such", sep + "Caf\xE9 \x80 5\r\n", {"Caf\u00E9 \u20AC 5"}},
        {"UTF-8 read as such", sep + "Na\xC3\xAFve \xE2\x82\xAC 5 \xE2\x89\xA5\r\n", {"Na\u00EFve \u20AC 5 \u2265"}},
        {"UTF-8 and Windows-1252 mixed is Windows-1252",
         sep + "Na\xC3\xAFve\r\nCaf\xE9\r\n",
         {"Na\u00C3\u00AFve", "Caf\u00E9"}},
        {"a byte-order mark goes, and the separator after it counts",
         "\xEF\xBB\xBF" + sep + "Caf\xC3\xA9\r\n",
         {"Caf\u00E9"}},
        {"UTF-8 names are cut at 18 characters",
         sep
             + "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
               "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xE2\x82\xAC\xE2\x82\xAC\r\n",
         {"\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9\u00E9"
          "\u20AC"}},
        {"a UTF-8 control character refuses its line", sep + "Wa\xC2\x85ve\r\nN\xC3\xAFve\r\n", {"N\u00EFve"}},
        {"the UTF-8 copyright phrase refuses its line",
         sep + " Copyright \xC2\xA9 1998-2026 Orvane\r\nN\xC3\xAFve\r\n",
         {"N\u00EFve"}},
        {"NUL, a control byte and an undefined byte refuse their lines",
         sep + std::string("Wa\0ve\r\nTab\tbed\r\nOdd\x81\r\nKept\r\n", 28),
         {"Kept"}},
        {"60 names give the first 50", fileOf(sixty), fifty},
        {"a huge line is cut", sep + huge + "\r\nWave\r\n", {std::string(18, 'x'), "Wave"}},
        {"a huge line is refused by its last byte", sep + huge + ".\r\nWave\r\n", {"Wave"}},
        {"a cut that leaves a reserved word is refused", sep + "Solid" + std::string(100, ' ') + "x\r\n", {}},
        {"Solid followed by blanks far away is refused", sep + "Solid" + std::string(100, ' ') + "\r\n", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(read(c.bytes), c.names) << c.name;
        // The multi-megabyte cases are left out of the second pass, which makes one feed() call
        // for every byte.
        if (c.bytes.size() > 100000)
            continue;
        // Where the file's pieces end changes nothing.
        PatternReader reader(textCodeOf(c.bytes));
        bool more = true;
        // Single bytes split CR from LF, and the bytes of a UTF-8 character or the byte-order mark
        // from each other, so the reader has to carry its state from one call to the next.
        for (std::size_t i = 0; more && i < c.bytes.size(); ++i)
            more = reader.feed(std::string_view(c.bytes).substr(i, 1));
        if (more)
            reader.finish();
        EXPECT_EQ(reader.names(), c.names) << c.name << ", a byte at a time";
    }
}

// The false from feed() lets a caller stop reading a huge file early, so it has to come in the
// very call that completes the second separator or the fiftieth name.
TEST(PatternReader, stopsAtTheSecondSeparatorOrTheFiftiethName)
{
    const std::string sep = std::string(69, '_') + "\r\n";
    PatternReader reader;
    EXPECT_TRUE(reader.feed(sep + "Wave\r\n"));
    EXPECT_FALSE(reader.feed(sep + "and the rest of a huge file"));

    std::string fifty = sep;
    for (int i = 0; i < 50; ++i)
        fifty += "N" + std::to_string(i) + "\r\n";
    PatternReader full;
    // The names N0 to N49 reach the limit with the line end of N49; "more" is already beyond it
    // and must not be added.
    EXPECT_FALSE(full.feed(fifty + "more"));
    EXPECT_EQ(full.names().size(), kMaxPatterns);
}

// Each test gets its own folder with a new data file, whose Patterns table starts with Wave,
// Diamond and Clear. The tests put a file or other object at the patterns file's name, call the
// function under test, then compare table() and bytes() with what should be left.
class PatternsFileTest : public ::testing::Test {
protected:
    // Declared before db, so the folder exists when the data file is made in it and is removed
    // only after the database is gone.
    test::TempDir dir;
    store::Database db = test::newDataFile(dir);

    fs::path file() const { return dir.path() / kPatternsFileName; }
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next call reads it.
    void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary) << bytes; }
    std::string bytes() const
    {
        std::ifstream in(file(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The names in list order, checking that the positions are 0, 1, ... and XSelect 0.
    Names table()
    {
        auto rows = db.query("SELECT PName, Position, XSelect FROM Patterns ORDER BY Position");
        // EXPECT and an early return are used because the fatal ASSERT macros only work in
        // functions that return void.
        EXPECT_TRUE(rows.ok());
        Names out;
        if (!rows.ok())
            return out;
        for (const auto& row : *rows) {
            // The size of the list so far is the position this row should have: 0 for the first, 1
            // for the second, with no gaps or repeats.
            EXPECT_EQ(store::toInt(row.at(1)), static_cast<std::int64_t>(out.size()));
            EXPECT_EQ(store::toInt(row.at(2)), 0);
            out.push_back(store::toText(row.at(0)));
        }
        return out;
    }
    void setTable(const Names& names) { ASSERT_TRUE(invoice::PatternTable(db).replaceAll(names).ok()); }
};

TEST_F(PatternsFileTest, isWrittenOnceFromTheTableWithTheUsersMode)
{
    auto written = WritePatternsFile(dir.path(), db);
    ASSERT_TRUE(written.ok()) << written.error().message;
    // The value tells whether a file was written, while ok() tells only that nothing failed. An
    // existing file gives ok() with false.
    EXPECT_TRUE(*written);
    EXPECT_EQ(bytes(), fileOf({"Wave", "Diamond", "Clear"}));
    EXPECT_EQ(decodeTextFile(bytes()).size(), 18u);
    struct stat st {};
    ASSERT_EQ(::stat(file().c_str(), &st), 0);
    // The process's umask can only be read by setting it, so it is set to 0 and put back at once.
    // With a mask of 022 the file should have mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);

    // An existing file is the user's, even an empty one.
    write("");
    written = WritePatternsFile(dir.path(), db);
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(*written);
    EXPECT_EQ(bytes(), "");

    // The table's names in list order, empty ones left out; none at all gives the defaults.
    fs::remove(file());
    // The empty name is dropped when the file is written, so three names come back from four rows.
    setTable({"Zig", "", "Cobblestone Herrin", "Caf\u00E9"});
    ASSERT_TRUE(WritePatternsFile(dir.path(), db).ok());
    EXPECT_EQ(read(bytes()), (Names{"Zig", "Cobblestone Herrin", "Caf\u00E9"}));
    fs::remove(file());
    setTable({});
    ASSERT_TRUE(WritePatternsFile(dir.path(), db).ok());
    EXPECT_EQ(read(bytes()), (Names{"Wave", "Diamond", "Clear"}));
}

TEST_F(PatternsFileTest, aHandEditedFileBecomesTheTableInItsOrder)
{
    // Wave stands at position 2 here and first in the file, which is what moves the remembered
    // position. Old One and Stars are not in the file and have to leave the table.
    setTable({"Diamond", "Old One", "Wave", "Stars"});
    write(fixture());
    // The selected name is passed with a leading blank and must still be found.
    auto r = UpdatePatterns(dir.path(), db, " Wave");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Names expected{"Wave", "Diamond", "Caf\u00E9 Cr\u00E8me", "Cobblestone Herrin"};
    EXPECT_EQ(r->names, expected);
    EXPECT_EQ(table(), expected);
    EXPECT_EQ(r->remembered, 0u) << "the selected name moved from 2 to 0";
    EXPECT_FALSE(r->fileRewritten);
    EXPECT_EQ(bytes(), fixture()) << "a file with names is left as the user wrote it";

    // The name the file spells differently is the file's.
    write(fileOf({"DIAMOND", "Wave"}));
    r = UpdatePatterns(dir.path(), db, "Stars");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(table(), (Names{"DIAMOND", "Wave"}));
    // Stars was dropped from the table by the first update, so there is no position to give back.
    EXPECT_EQ(r->remembered, std::nullopt);
}

TEST_F(PatternsFileTest, aFileSavedAsUtf8IsReadAsUtf8AndAnyOtherAsWindows1252)
{
    // Without a line end, unlike the separators above, so that each case can add LF or CR LF.
    const std::string sep = " " + std::string(69, '_');
    struct Case {
        const char* name;
        std::string bytes;
        Names names;
    };
    // The same letter is the two bytes C3 AF in UTF-8 and the single byte EF in Windows-1252. In
    // the mixed file the lone E9 is not valid UTF-8, so C3 AF is read as two characters.
    const Case cases[] = {
        {"UTF-8 from a Linux editor", sep + "\n Na\xC3\xAFve\n Wave\n" + sep + "\n", {"Na\u00EFve", "Wave"}},
        {"Windows-1252", sep + "\r\n Na\xEFve\r\n Wave\r\n" + sep + "\r\n", {"Na\u00EFve", "Wave"}},
        {"mixed, read as Windows-1252",
         sep + "\n Na\xC3\xAFve\n Caf\xE9\n" + sep + "\n",
         {"Na\u00C3\u00AFve", "Caf\u00E9"}},
        {"UTF-8 after a byte-order mark", "\xEF\xBB\xBF" + sep + "\n Na\xC3\xAFve\n" + sep + "\n", {"Na\u00EFve"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, with names that are in none of the files, so rows left from an
        // earlier case cannot pass for the result.
        setTable({"Zig", "Zag"});
        write(c.bytes);
        auto r = UpdatePatterns(dir.path(), db);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->names, c.names);
        EXPECT_EQ(table(), c.names);
        EXPECT_EQ(bytes(), c.bytes) << "the user's file is left as it is";
    }
}

TEST_F(PatternsFileTest, sixtyNamesKeepTheFirstFifty)
{
    Names sixty, old;
    for (int i = 0; i < 60; ++i)
        sixty.push_back("Name " + std::to_string(i));
    for (int i = 0; i < 50; ++i)
        old.push_back("Old " + std::to_string(i));
    setTable(old);
    write(fileOf(sixty));
    // Name 55 is in the file but past the fiftieth, so it never reaches the table and nothing is
    // remembered. All fifty old rows have to go as well.
    auto r = UpdatePatterns(dir.path(), db, "Name 55");
    ASSERT_TRUE(r.ok());
    const Names fifty(sixty.begin(), sixty.begin() + 50);
    EXPECT_EQ(r->names, fifty);
    EXPECT_EQ(table(), fifty);
    EXPECT_EQ(r->remembered, std::nullopt);
}

// Here the table is the source: when the file is absent or yields no names, it is written from the
// table and the table keeps its rows. The remembered position is then simply the name's place in
// the table, 1 for Zag.
TEST_F(PatternsFileTest, aFileWithoutNamesIsWrittenAgainFromTheTable)
{
    setTable({"Zig", "Zag"});
    struct Case {
        const char* name;
        std::optional<std::string> bytes; // nullopt: no file
    };
    // The third case cuts a written file just before its first name. The fourth has lines between
    // the separators, but the name rule refuses them both, so it counts as a file without names.
    const Case cases[] = {
        {"no file", std::nullopt},
        {"an empty file", ""},
        {"every name deleted", fileOf({}).substr(0, fileOf({}).find(" Wave"))},
        {"only refused names", fileOf({"Solid", "A.B"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has left a rewritten file here, and the case without a file needs the
        // name free.
        fs::remove(file());
        if (c.bytes)
            write(*c.bytes);
        auto r = UpdatePatterns(dir.path(), db, "Zag");
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_TRUE(r->fileRewritten);
        EXPECT_EQ(r->names, (Names{"Zig", "Zag"}));
        EXPECT_EQ(r->remembered, 1u);
        EXPECT_EQ(table(), (Names{"Zig", "Zag"}));
        EXPECT_EQ(bytes(), fileOf({"Zig", "Zag"}));
    }
}

// The rewritten file holds only names that the rule refuses, so reading it again would still give
// none. The update must end after one rewrite with an empty list, and neither loop nor clear the
// table.
TEST_F(PatternsFileTest, aTableOfRefusedNamesEndsTheRewritingAtOnce)
{
    setTable({"Solid", "A.B"});
    write("no names here\r\n");
    auto r = UpdatePatterns(dir.path(), db);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->fileRewritten);
    EXPECT_TRUE(r->names.empty());
    EXPECT_EQ(table(), (Names{"Solid", "A.B"}));
    EXPECT_EQ(bytes(), fileOf({"Solid", "A.B"}));
}

TEST_F(PatternsFileTest, oddFilesLeaveTheTableWhole)
{
    const std::string sep = std::string(69, '_') + "\r\n";
    struct Case {
        const char* name;
        std::string bytes;
        Names names;
    };
    // Whatever the bytes, there are two outcomes: either the file yields a name and that becomes
    // the table, or it yields none and Zig and Zag stay. FF and FE are letters in Windows-1252,
    // whereas the five bytes on the line before them have no character there and refuse it.
    const Case cases[] = {
        {"NUL bytes everywhere",
         std::string(1000, '\0') + "\r\n" + sep + std::string("\0\0\r\nWave\r\n", 10),
         {"Wave"}},
        {"only NUL bytes", std::string(1 << 20, '\0'), {"Zig", "Zag"}},
        {"invalid code-page bytes", sep + "\x81\x8D\x8F\x90\x9D\r\n\xFF\xFE\r\n", {"\u00FF\u00FE"}},
        {"no line ends", sep + std::string(3 << 20, 'y'), {std::string(18, 'y')}},
        {"a huge file of separators and refused lines",
         [&] {
             std::string s = sep;
             // At least 16 MiB with a single separator and no acceptable name, so neither the
             // second separator nor the fiftieth name ends the reading early.
             while (s.size() < (16 << 20))
                 s += "Solid\r\nA.B\r\n" + std::string(4000, '.') + "\r\n";
             return s;
         }(),
         {"Zig", "Zag"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setTable({"Zig", "Zag"});
        write(c.bytes);
        auto r = UpdatePatterns(dir.path(), db);
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ(r->names, c.names);
        EXPECT_EQ(table(), c.names);
    }
}

TEST_F(PatternsFileTest, somethingElseAtTheNameFailsWithoutWaitingOrChangingAnything)
{
    setTable({"Zig", "Zag"});
    // A plain open of a pipe for reading blocks until someone opens it for writing, so the update
    // has to find out what stands at the name without waiting on it.
    ASSERT_EQ(::mkfifo(file().c_str(), 0600), 0); // a pipe nobody writes to
    const std::string notAFile = file().string() + " is not a regular file; rename or remove it and try again.";
    auto r = UpdatePatterns(dir.path(), db);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, notAFile);
    EXPECT_EQ(table(), (Names{"Zig", "Zag"}));
    EXPECT_TRUE(fs::is_fifo(file()));

    fs::remove(file());
    fs::create_directory(file());
    r = UpdatePatterns(dir.path(), db);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, notAFile);
    EXPECT_EQ(table(), (Names{"Zig", "Zag"}));
    EXPECT_TRUE(fs::is_directory(file()));
    // Unlike the update, which reports the folder as an error, writing treats anything already at
    // the name as a reason to do nothing and succeeds with false.
    auto written = WritePatternsFile(dir.path(), db);
    ASSERT_TRUE(written.ok());
    EXPECT_FALSE(*written) << "a folder of that name is left alone";
}

TEST_F(PatternsFileTest, aFailedTableWriteLeavesTheTableAsItWas)
{
    setTable({"Zig", "Zag"});
    // PName holds at most 20 characters: the third row is refused by the file itself.
    auto r = invoice::PatternTable(db).replaceAll({"One", "Two", std::string(21, 'x')});
    ASSERT_FALSE(r.ok());
    // One and Two came before the refused row, so finding Zig and Zag shows that the replacement
    // is undone as a whole, including the removal of the old rows.
    EXPECT_EQ(table(), (Names{"Zig", "Zag"}));
}

} // namespace
} // namespace lumenar::documents
