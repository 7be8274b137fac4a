/*
 * Checks the conversions between UTF-8 strings in memory and Windows-1252 bytes in a file, from
 * single characters up to whole text files. Tables of cases are run through one function at a
 * time, and SCOPED_TRACE names the row that fails. Writing to Windows-1252 is tried with
 * characters it has no byte for and with broken UTF-8, where the exact number of question marks is
 * part of the expected result. The last tests cover splitting a file into lines and telling a
 * UTF-8 file from a Windows-1252 one, both in one call and byte by byte.
 */
#include "documents/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumenar::documents {
namespace {

// Taking unsigned char lets callers write 0x80 and above in braces without a narrowing error where
// char is signed. The length comes from the list, so a zero byte would be kept.
std::string bytes(std::initializer_list<unsigned char> list)
{
    return std::string(list.begin(), list.end());
}

// Bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1.
struct High {
    unsigned char byte;
    const char* utf8;
    const char* name;
};
// The five bytes without a character of their own, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, map to the
// code point of the same number. That gives them a way back, so reading and writing a text loses
// nothing.
const High kHighTable[] = {
    {0x80, "\u20AC", "euro sign"},
    {0x81, "\u0081", "undefined, kept as its control character"},
    {0x82, "\u201A", "low single quote"},
    {0x83, "\u0192", "f with hook"},
    {0x84, "\u201E", "low double quote"},
    {0x85, "\u2026", "ellipsis"},
    {0x86, "\u2020", "dagger"},
    {0x87, "\u2021", "double dagger"},
    {0x88, "\u02C6", "circumflex"},
    {0x89, "\u2030", "per mille"},
    {0x8A, "\u0160", "S caron"},
    {0x8B, "\u2039", "single left angle quote"},
    {0x8C, "\u0152", "OE"},
    {0x8D, "\u008D", "undefined, kept as its control character"},
    {0x8E, "\u017D", "Z caron"},
    {0x8F, "\u008F", "undefined, kept as its control character"},
    {0x90, "\u0090", "undefined, kept as its control character"},
    {0x91, "\u2018", "left single quote"},
    {0x92, "\u2019", "right single quote"},
    {0x93, "\u201C", "left double quote"},
    {0x94, "\u201D", "right double quote"},
    {0x95, "\u2022", "bullet"},
    {0x96, "\u2013", "en dash"},
    {0x97, "\u2014", "em dash"},
    {0x98, "\u02DC", "small tilde"},
    {0x99, "\u2122", "trade mark"},
    {0x9A, "\u0161", "s caron"},
    {0x9B, "\u203A", "single right angle quote"},
    {0x9C, "\u0153", "oe"},
    {0x9D, "\u009D", "undefined, kept as its control character"},
    {0x9E, "\u017E", "z caron"},
    {0x9F, "\u0178", "Y diaeresis"},
};

TEST(TextEncodingTest, windows1252High_mapsBothWays)
{
    for (const High& h : kHighTable) {
        SCOPED_TRACE(h.name);
        EXPECT_EQ(fromWindows1252(bytes({h.byte})), h.utf8);
        EXPECT_EQ(toWindows1252(h.utf8), bytes({h.byte}));
    }
    // From 0xA0 up the bytes are Latin-1.
    EXPECT_EQ(fromWindows1252(bytes({0xA0, 0xA9, 0xB0, 0xC9, 0xE9, 0xF1, 0xFF})),
              "\u00A0\u00A9\u00B0\u00C9\u00E9\u00F1\u00FF");
    EXPECT_EQ(toWindows1252("Caf\u00E9 \u00A9 48\u00B0 \u00FF"), "Caf\xE9 \xA9 48\xB0 \xFF");
    // The expected literal is split after \x80 because a hex escape takes every hex digit that
    // follows: "\x805" would be one escape, not the euro byte and a 5.
    EXPECT_EQ(toWindows1252("Total: \u20AC5 \u201COk\u201D \u2013 Jones\u2019"),
              "Total: \x80"
              "5 \x93Ok\x94 \x96 Jones\x92");
}

TEST(TextEncodingTest, everyByte_survivesTheRoundTripAsOneCharacter)
{
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = fromWindows1252(all);
    EXPECT_EQ(toWindows1252(utf8), all);
    // ASCII must pass through one byte for one, so the first 128 bytes are the same on both sides.
    // They include byte 0, where a conversion that treated its input as a C string would stop.
    EXPECT_EQ(utf8.substr(0, 128), all.substr(0, 128));
}

TEST(TextEncodingTest, charactersWindows1252CannotHold_becomeOneQuestionMarkEach)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    // One character gives one "?" however many UTF-8 bytes it has: U+1F600 takes four and still
    // yields a single mark. U+0085 is lost although U+0081 is not, because byte 0x85 is already
    // the ellipsis.
    const Case cases[] = {
        {"greater or equal", "48 \u2265 36", "48 ? 36"},
        {"A macron, just past Latin-1", "\u0100x", "?x"},
        {"L stroke", "\u0141\u00F3d\u017A",
         "?\xF3"
         "d?"},
        {"a control character Windows-1252 lacks", "a\u0085b", "a?b"},
        {"beyond the basic plane", "ok \U0001F600!", "ok ?!"},
        {"Cyrillic", "\u0414\u0430", "??"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWindows1252(c.utf8), c.expected);
    }
}

TEST(TextEncodingTest, brokenUtf8_becomesQuestionMarksAndKeepsWhatFollows)
{
    struct Case {
        const char* name;
        std::string utf8;
        std::string expected;
    };
    const Case cases[] = {
        {"stray continuation byte", "a\x80z", "a?z"},
        {"cut off at the end", "a\xC3", "a?"},
        {"two-byte start before ASCII", "\xC3(", "?("},
        {"euro cut after two of its bytes", "\xE2\x82x", "?x"},
        {"four-byte character cut short", "\xF0\x9F\x98!", "?!"},
        {"start byte followed by a start byte", "\xC3\xC3\xA9", "?\xE9"},
        {"overlong slash", "\xC0\xAF/",
         "??"
         "/"},
        {"overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"bytes that never start UTF-8", "\xF8\xFE\xFF", "???"},
        {"a Windows-1252 text passed as UTF-8", "Caf\xE9 \x80", "Caf? ?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toWindows1252(c.utf8), c.expected);
    }
    // Any two bytes: a good character after them is never swallowed.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            // Braces around chars make a string of exactly three bytes, so pairs with a zero byte
            // are tested too.
            const std::string in{static_cast<char>(a), static_cast<char>(b), 'x'};
            const std::string out = toWindows1252(in);
            // At most one output character per input byte, with the "x" still last. ASSERT ends
            // the test at the first bad pair, shown in hex, instead of reporting up to 65,536 of
            // them.
            ASSERT_TRUE(out.size() <= 3 && out.back() == 'x') << std::hex << a << ' ' << b;
        }
    }
}

TEST(TextEncodingTest, textFiles_areWindows1252WithCrLf)
{
    // Every line gets its CR LF, the last one included, so an empty list gives an empty file and
    // not a blank line.
    EXPECT_EQ(encodeTextFile({"Total: \u20AC5", "", "\u201COk\u201D"}),
              "Total: \x80"
              "5\r\n\r\n\x93Ok\x94\r\n");
    EXPECT_EQ(encodeTextFile({}), "");

    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> lines;
    };
    // CR LF together is one line end, while a CR or an LF alone is one too. So "a\n\rb" has two
    // ends with an empty line between them. A line end at the end of the file starts no further
    // line.
    const Case cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"last line without its end", "a\r\nb", {"a", "b"}},
        {"LF from a Linux editor", "a\nb\n", {"a", "b"}},
        {"a lone CR", "a\rb", {"a", "b"}},
        {"empty lines kept", "a\r\n\r\n\nb\r\n", {"a", "", "", "b"}},
        {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}},
        {"nothing", "", {}},
        {"one empty line", "\r\n", {""}},
        {"decoded",
         "\x93Ok\x94 \x80"
         "5\r\n",
         {"\u201COk\u201D \u20AC5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeTextFile(c.bytes), c.lines);
    }

    const std::vector<std::string> lines = {"", "   -Lumenar", "Jones Glass \u2013 \u00A9 2024", "", "\u20AC"};
    EXPECT_EQ(decodeTextFile(encodeTextFile(lines)), lines);
}

TEST(TextEncodingTest, aFileIsUtf8OnlyWhenAllOfItIsAndItHoldsMoreThanAscii)
{
    struct Case {
        const char* name;
        std::string bytes;
        TextCode code;
    };
    // Plain ASCII reads the same in both codes and is reported as Windows-1252. A byte-order mark
    // is enough for UTF-8, but one invalid sequence anywhere outweighs it and all valid letters
    // before it.
    const Case cases[] = {
        {"nothing", "", TextCode::Windows1252},
        {"ASCII only", "Wave\r\nDiamond\r\n", TextCode::Windows1252},
        {"UTF-8 letters", "Na\xC3\xAFve \xE2\x82\xAC 5\n", TextCode::Utf8},
        {"beyond the basic plane", "ok \xF0\x9F\x98\x80", TextCode::Utf8},
        {"a byte-order mark and ASCII", "\xEF\xBB\xBFWave\n", TextCode::Utf8},
        {"Windows-1252 letters", "Na\xEFve caf\xE9\r\n", TextCode::Windows1252},
        {"UTF-8 then a Windows-1252 letter", "Na\xC3\xAFve\ncaf\xE9\n", TextCode::Windows1252},
        {"a byte-order mark then a Windows-1252 letter",
         "\xEF\xBB\xBF"
         "caf\xE9",
         TextCode::Windows1252},
        {"cut off at the end", "caf\xC3", TextCode::Windows1252},
        {"overlong slash", "\xC0\xAF", TextCode::Windows1252},
        {"encoded surrogate", "\xED\xA0\x80", TextCode::Windows1252},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", TextCode::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(textCodeOf(c.bytes), c.code);
        // Where the pieces end changes nothing.
        TextCodeFinder finder;
        // One byte per call breaks every multi-byte character across calls, so the finder has to
        // carry its state over. Each view points at the loop's own copy and is good only during
        // that call.
        for (char b : c.bytes)
            finder.feed(std::string_view(&b, 1));
        // A character still unfinished, as in "caf\xC3", can be judged only here, when no more
        // bytes will come.
        EXPECT_EQ(finder.code(), c.code);
    }

    // With the code given as UTF-8 the byte-order mark is not part of the first line, and the last
    // line counts without a line end.
    EXPECT_EQ(decodeTextFile("\xEF\xBB\xBFNa\xC3\xAFve\r\n\xC3\xA9", TextCode::Utf8),
              (std::vector<std::string>{"Na\u00EFve", "\u00E9"}));
}

} // namespace
} // namespace lumenar::documents
