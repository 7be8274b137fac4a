// The text-file invoice against files laid out by hand, byte for byte, and its file name.
#include "documents/TextInvoice.h"
#include "documents/TextEncoding.h"
#include "support/FakeTextMetrics.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace lumenar::documents {
namespace {

using pricing::Money;

// Money counts ten-thousandths of a dollar. The cast cuts toward zero, so half a unit is added
// first, away from zero, to round to the nearest: 1234.5 becomes 12345000.5 and then 12345000.
Money dollars(double d)
{
    return Money{static_cast<std::int64_t>(d * 10000 + (d < 0 ? -0.5 : 0.5))};
}

// An amount written as the invoice pane shows it.
Money amount(std::string_view shown)
{
    // The result is taken without a check, so the text must be one that ParseMoney accepts.
    return pricing::ParseMoney(shown).value();
}

// Binary mode keeps each CR LF as it stands in the file. A file that can't be opened is reported
// but does not stop the test; the text is then empty and the comparison that follows fails as
// well.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(LUMENAR_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines of both, so that a failure names the first line that differs.
void expectSameFile(const std::string& actual, const std::string& expected)
{
    // The ASSERTs return from this helper only, not from the test that calls it, so the call
    // should stay the last step of a test.
    const auto a = decodeTextFile(actual);
    const auto e = decodeTextFile(expected);
    for (std::size_t i = 0; i < std::min(a.size(), e.size()); ++i)
        ASSERT_EQ(a[i], e[i]) << "line " << i + 1;
    ASSERT_EQ(a.size(), e.size());
    // Splitting into lines hides the kind of line end, so a file with LF in place of CR LF would
    // pass up to here. Only this comparison holds the files equal byte for byte.
    EXPECT_EQ(actual, expected);
}

// GoogleTest builds a new object for each test, so a test may change windowFont without affecting
// the others.
class TextInvoiceTest : public ::testing::Test {
protected:
    test::FakeTextMetrics metrics;
    ports::Font windowFont{"Sans", 8};
};

TEST_F(TextInvoiceTest, onePanelWithAFullHeader)
{
    Invoice in;
    in.company = {"Jones Glass Block", "1200 Lake Road", "Springfield, IL 62701", "(217) 555-0142"};
    in.header.billTo = {"Ann Smith", "45 Elm Street", "Springfield, IL 62704", "(217) 555-0199"};
    in.header.customer = {"Bob Brown Builders", "9 Oak Ave", "Decatur, IL 62521", ""};
    in.header.invoiceNumber = "10432";
    in.header.poNumber = "PO-7781";
    in.header.dueDate = "01/15/27 Fri";
    in.header.type = "Install";
    // A row holds the quantity, the description, the price of one and the price of all: 2 at $120
    // make $240.
    in.rows = {{2, "48 x 64 / Solid", dollars(120), dollars(240)}};
    in.savedPanels = 1;
    // These amounts are set by hand and must agree with each other and with the expected file. 6%
    // of $240.00 is $14.40, which gives $254.40; adding $80.00 labor and taking off the $100.00
    // deposit leaves $234.40. The closing 2 is the number of panels.
    in.totals = {amount("$240.00"),
                 amount("$14.40"),
                 amount("$254.40"),
                 amount("$80.00"),
                 amount("$100.00"),
                 amount("$234.40"),
                 false,
                 true,
                 pricing::rateAtRest(6),
                 "Labor",
                 "Deposit",
                 2};
    in.comments = {"Paid by check 1043", "", "", ""};
    // A fixed date and time keep the result the same on whatever day the test runs.
    in.today = {2026, 12, 16, 10, 0, 0};
    expectSameFile(textInvoice(in, metrics, windowFont), fixture("text-invoice-one-panel.wri"));
}

TEST_F(TextInvoiceTest, twelvePanelsWithTaxesDeductedADeliveryLineAndADiscount)
{
    Invoice in;
    in.company = {"orvane", "", "", ""}; // the vendor's name is never printed
    in.header.billTo[0] = "Jones Glass";
    in.header.type = "Pickup";
    // Row n has n panels at 10n dollars, so it comes to 10n² dollars: the first is one "20 x 32 /
    // Solid" at $10, the last twelve "64 x 32 / Solid" at $120, or $1,440. Together that is 78
    // panels and $6,500.
    for (int n = 1; n <= 12; ++n)
        in.rows.push_back({n, std::to_string(16 + 4 * n) + " x 32 / Solid", dollars(10.0 * n), dollars(10.0 * n * n)});
    in.savedPanels = 15; // three more saved, not checked
    // The 6% tax of $390.00 is given, yet the third amount repeats the first and the balance
    // leaves the tax out: 6,500 + 45 - 250 = 6,295.
    in.totals = {amount("$6,500.00"),
                 amount("$390.00"),
                 amount("$6,500.00"),
                 amount("$45.00"),
                 amount("$250.00"),
                 amount("$6,295.00"),
                 false,
                 false,
                 pricing::rateAtRest(6),
                 "Delivery",
                 "Discount",
                 78};
    in.comments = {"Call before delivery", "Glass to be picked up Friday at the north gate.", std::string(48, 'x'),
                   "Thank you"};
    in.today = {2024, 3, 5, 9, 30, 0};
    expectSameFile(textInvoice(in, metrics, windowFont), fixture("text-invoice-twelve-panels.wri"));
}

TEST_F(TextInvoiceTest, longTextsAreCutOrMovedAndNeverShiftTheColumns)
{
    Invoice in;
    in.company = {"Northern Illinois Glass Block & Window Company LLC", "", "", ""};
    in.header.billTo[0] = "Smith & Sons";
    in.header.customer[0] = "same";
    in.header.invoiceNumber = "A-1";
    in.header.poNumber = "7";
    in.header.type = "Delivery";
    // 60 twips a character in this font: 51 characters fit in 3100 twips.
    windowFont.points = 6;
    // The first description has 60 characters, 3600 twips, and is too wide; 51 characters take
    // 3060 and a 52nd would make 3120. The second has 44 with its outer blanks and fits. Its
    // quantity of 100 tries a three-digit number in that column.
    in.rows = {{1, "Diamond Checkerboard Pattern 48 x 64, 16x8 Vent at Top Right", dollars(1234.5), dollars(1234.5)},
               {100, "  Wave Pattern 32 x 32 / 16x8 Vent / Center ", dollars(12), dollars(1200)}};
    in.savedPanels = 2;
    // The rows add up to 1,234.50 + 1,200.00 = 2,434.50. At 7.25% the tax is 176.50125, entered as
    // $176.50. With no labor and no deposit the balance equals the sum with tax.
    in.totals = {amount("$2,434.50"),
                 amount("$176.50"),
                 amount("$2,611.00"),
                 amount("$0.00"),
                 amount("$0.00"),
                 amount("$2,611.00"),
                 false,
                 true,
                 pricing::rateAtRest(7.25f),
                 "Misc.",
                 "Deposit",
                 101};
    in.today = {2027, 1, 2, 8, 0, 0};
    expectSameFile(textInvoice(in, metrics, windowFont), fixture("text-invoice-long-texts.wri"));
}

TEST_F(TextInvoiceTest, theItemLinesFollowTheSavedPanels)
{
    Invoice in;
    in.totals.windows.reset();
    // The lambda refers to the invoice itself, so each call writes it as it is at that moment,
    // including the later change to savedPanels.
    const auto lines = [&] { return decodeTextFile(textInvoice(in, metrics, windowFont)); };
    auto none = lines();
    ASSERT_GT(none.size(), 21u);
    EXPECT_EQ(none[20], std::string(83, '=')) << "no line between the column heading and the rule";
    // The box is 52 characters from bar to bar; 16 blanks and the 15 of "MATERIAL: $0.00" bring
    // the line to 83, level with the rule above it. The amount prints as $0.00 although windows
    // was reset.
    EXPECT_EQ(none[21],
              "|                COMMENTS" + std::string(25, ' ') + " |" + std::string(16, ' ') + "MATERIAL: $0.00");

    // Panels are saved but no rows are given. One empty line then stands under the heading and
    // moves the rule from index 20 to 21.
    in.savedPanels = 3;
    in.totals.windows.reset();
    auto unchecked = lines();
    EXPECT_EQ(unchecked[20], "");
    EXPECT_EQ(unchecked[21], std::string(83, '='));
}

TEST_F(TextInvoiceTest, charactersOutsideTheCodePageBecomeQuestionMarksInTheirColumn)
{
    Invoice in;
    in.company = {"Café ≥ Glass", "", "", ""};
    in.header.billTo[0] = "Zoë “Z” Ltd";
    const auto bytes = textInvoice(in, metrics, windowFont);
    const auto lines = decodeTextFile(bytes);
    // The name is 12 characters but 15 bytes in UTF-8. The blanks before it must be counted from
    // the characters as written, or the line would shift.
    EXPECT_EQ(lines[1], std::string(36, ' ') + "Café ? Glass");
    // ë, “ and ” are single bytes in the file: the Customer column stays at 43.
    EXPECT_EQ(lines[7], "Bill To: Zoë “Z” Ltd" + std::string(22, ' ') + "Customer: ");
    // This looks at the raw bytes, since decoding would hide a shift. "Bill To: " and the name
    // take 9 + 11 = 20 bytes, and 22 blanks put "Customer: " at offset 42. In UTF-8 the name alone
    // would be 5 bytes longer.
    EXPECT_EQ(bytes.find("Customer: "), bytes.find("Bill To: ") + 42);
}

// Widths that tell the characters apart: W and omega 200 twips, i and the dotless i 20, "?"
// 100, any other 60.
class UnevenMetrics : public ports::TextMetrics {
public:
    int textWidth(std::string_view text, const ports::Font&) const override
    {
        int width = 0;
        for (std::size_t i = 0; i < text.size();) {
            // Bytes of the form 10xxxxxx belong to the character before them. Taking them along
            // measures omega, which is two bytes, once at 200 twips and not as two unknown
            // characters of 60.
            std::size_t end = i + 1;
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            width += widthOf(text.substr(i, end - i));
            i = end;
        }
        return width;
    }
    int lineHeight(const ports::Font&) const override { return 200; }

private:
    static int widthOf(std::string_view c)
    {
        if (c == "W" || c == "\u03A9")
            return 200;
        if (c == "i" || c == "\u0131")
            return 20;
        return c == "?" ? 100 : 60;
    }
};

TEST(TextInvoiceItems, aDescriptionIsCutWhereItsTextAsShownNoLongerFits)
{
    struct Case {
        const char* name;
        std::string description;
        std::string written; // the description as the item line holds it
    };
    // 52 times 60 twips is 3120, just over the 3100 that fit, so each description below is too
    // long and has to be cut.
    const std::string a52(52, 'a');
    // The width must come from the original character, not from the "?" written for it. Measured
    // as "?", ten omegas would take 1000 twips and leave room for 35 "a" instead of 18, and of
    // forty dotless i only 31 would fit.
    const Case cases[] = {
        // Omega is as wide as W, not as "?": ten take 2000 twips, and 18 "a" fill the rest.
        {"wide characters outside the code page", std::string(10, 'W') + a52, std::string(10, 'W') + a52.substr(0, 18)},
        {"the same characters outside it",
         [] {
             // Built in a loop because the string constructor that repeats a character takes a
             // single byte, and this one is two in UTF-8.
             std::string s;
             for (int i = 0; i < 10; ++i)
                 s += "\u03A9";
             return s;
         }() + a52,
         std::string(10, '?') + a52.substr(0, 18)},
        // The dotless i is as narrow as i: forty take 800 twips, and 38 "a" fill the rest.
        {"narrow characters outside the code page",
         [] {
             std::string s;
             for (int i = 0; i < 40; ++i)
                 s += "\u0131";
             return s;
         }() + a52,
         std::string(40, '?') + a52.substr(0, 38)},
    };
    const UnevenMetrics metrics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice in;
        in.rows = {{1, c.description, Money{10000}, Money{10000}}};
        in.savedPanels = 1;
        const std::string bytes = textInvoice(in, metrics, ports::Font{});
        // The start of the item line up to the description: item number 1, then quantity 1, each
        // in its column. Searching for it together with the CR LF before it finds it only at the
        // beginning of a line.
        const std::string start = " 1.   1     ";
        const auto at = bytes.find("\r\n" + start);
        ASSERT_NE(at, std::string::npos);
        // Skips the two bytes of the CR LF that was found and takes everything up to the next one.
        const std::string line = bytes.substr(at + 2, bytes.find("\r\n", at + 2) - at - 2);
        const std::string rest = line.substr(start.size());
        // The first blank marks the end of the description, which works only while the
        // descriptions in the table contain no blanks themselves.
        EXPECT_EQ(rest.substr(0, rest.find(' ')), c.written) << line;
    }
}

TEST(TextInvoiceName, followsTheCustomerThenTheBillToLine)
{
    struct Case {
        const char* customer;
        const char* billTo;
        const char* name;
    };
    const Case cases[] = {
        {"Bob Brown", "Ann Smith", "Bob Brown"},
        {"  Bob Brown  ", "", "Bob Brown"},
        {"Same", "Jones Glass", "Jones Glass"},
        {"sAME", "  Jones Glass ", "Jones Glass"},
        {"", "", "Lumenar"},
        {"same", "", "Lumenar"},
        {"A/B Builders", "Ann", "Lumenar"},
        {"", "C:\\Jobs", "Lumenar"},
        {"What?", "", "Lumenar"},
        {"Ann \"Al\" Lee", "", "Lumenar"},
        {"<Ann>", "", "Lumenar"},
        {"A|B", "", "Lumenar"},
        {"A*", "", "Lumenar"},
        {"Tab\there", "", "Lumenar"},
        {"..", "", "Lumenar"},
        {".", "", "Lumenar"},
        {"...Ann", "", "...Ann"},
        {"Café Crème", "", "Café Crème"},
        {"Smith & Sons, Inc.", "", "Smith & Sons, Inc."},
    };
    for (const auto& c : cases) {
        InvoiceHeader h;
        h.customer[0] = c.customer;
        h.billTo[0] = c.billTo;
        EXPECT_EQ(textInvoiceName(h), c.name) << c.customer << " / " << c.billTo;
    }
    InvoiceHeader h;
    // 260 letters are more than the 255 bytes that common Linux file systems allow for one name,
    // so the fallback applies here too.
    h.customer[0] = std::string(260, 'a');
    EXPECT_EQ(textInvoiceName(h), "Lumenar");
    h.customer[0] = "Jones Glass";
    EXPECT_EQ(textInvoicePath("/opt/lumenar", h), std::filesystem::path("/opt/lumenar/TextFiles/Jones Glass.wri"));
}

// lstat reports on a link itself, not on its target. The mask drops the file type and keeps the
// permission, set-id and sticky bits. If the call fails, the zeroed struct gives mode 0.
unsigned modeOf(const std::filesystem::path& p)
{
    struct stat st {};
    EXPECT_EQ(::lstat(p.c_str(), &st), 0) << p;
    return st.st_mode & 07777;
}

TEST(TextInvoiceFile, replacesWholeInTheUsersModeAndNeverFollowsALink)
{
    test::TempDir dir;
    InvoiceHeader header;
    header.billTo[0] = "Jones Glass";
    auto written = writeTextInvoice(dir.path(), header, "first\r\n");
    // The path may be read from the result only after a success, so a failure ends the test here
    // with its message.
    ASSERT_TRUE(written.ok()) << written.error().message;
    const auto file = dir.path() / "TextFiles" / "Jones Glass.wri";
    EXPECT_EQ(*written, file);
    EXPECT_EQ(std::filesystem::file_size(file), 7u);
    // The mask can be read only by setting it, so it is set to 0 and put back at once. It belongs
    // to the whole process, and no file should be made between the two calls.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.path() / "TextFiles"), 0700u);
    // A new file gets the usual mode for the user's mask: with 022 that is 0644. The folder above
    // is open to its owner alone.
    EXPECT_EQ(modeOf(file), 0666u & ~mask);

    // A mode the user gave the file and the folder stays.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // 0750 differs from the 0700 of a new folder, so the check after the second write can tell a
    // mode that was kept from one that was set again.
    ASSERT_EQ(::chmod((dir.path() / "TextFiles").c_str(), 0750), 0);
    ASSERT_TRUE(writeTextInvoice(dir.path(), header, "second\r\n").ok());
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "second\r\n");
    EXPECT_EQ(modeOf(file), 0640u);
    EXPECT_EQ(modeOf(dir.path() / "TextFiles"), 0750u);

    // A link planted at the name is replaced; what it pointed to is untouched.
    const auto elsewhere = dir.path() / "elsewhere.txt";
    // The unnamed stream closes at the end of the statement, so "keep" is on disk before the link
    // is made.
    std::ofstream(elsewhere) << "keep";
    // The real file has to go first, because create_symlink fails if the name is taken.
    std::filesystem::remove(file);
    std::filesystem::create_symlink(elsewhere, file);
    ASSERT_TRUE(writeTextInvoice(dir.path(), header, "third\r\n").ok());
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    std::ifstream kept(elsewhere);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    // Counts the entries in the folder after three writes. Just the invoice may be there, so a
    // leftover under any other name makes the count 2 or more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "TextFiles"), {}), 1)
        << "no temporary file is left";
}

TEST(TextInvoiceFile, aFileWhereTheFolderBelongsIsReportedWithItsPath)
{
    test::TempDir dir;
    // A plain file takes the folder's name, so the folder can neither be created nor used.
    std::ofstream(dir.path() / "TextFiles") << "not a folder";
    auto written = writeTextInvoice(dir.path(), {}, "x");
    ASSERT_FALSE(written.ok());
    // The message must hold the full path, so that the user can see what is in the way.
    EXPECT_NE(written.error().message.find((dir.path() / "TextFiles").string()), std::string::npos)
        << written.error().message;
}

} // namespace
} // namespace lumenar::documents
