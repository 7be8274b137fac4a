// The printed invoice: the page laid out with fixed text metrics (a character is points x
// 10 twips wide, bold a tenth wider; a line is points x 23 twips high), so every position
// can be worked out by hand; and the answers to the print questions read as counts.
#include "documents/PrintedInvoice.h"
#include "support/FakeTextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace lumenar::documents {
namespace {

using ports::PageBox;
using ports::PageLine;
using ports::PageText;
using pricing::Money;

constexpr ports::Rgb kBlack = 0x000000;
constexpr ports::Rgb kDarkRed = 0x800000;
constexpr ports::Rgb kGrey = 0xE0E0E0;
constexpr int kSW = 11880; // the printable width of the tests' page: 45 bold characters of 24 points

// Picks one kind of drawing operation out of the page and keeps the drawing order, which the money
// texts below rely on.
template <class Op>
std::vector<Op> opsOf(const ports::Page& page)
{
    std::vector<Op> out;
    for (const auto& op : page.ops) {
        if (const auto* o = std::get_if<Op>(&op))
            out.push_back(*o);
    }
    return out;
}

std::vector<std::string> allTexts(const ports::Page& page)
{
    std::vector<std::string> out;
    for (const auto& t : opsOf<PageText>(page))
        out.push_back(t.text);
    return out;
}

// Compares whole texts, so looking for "2" is not answered by " 2" or "$240.00".
bool hasText(const ports::Page& page, std::string_view text)
{
    const auto all = allTexts(page);
    return std::find(all.begin(), all.end(), text) != all.end();
}

// The one text holding `part`; a failed test when there is none or more than one.
PageText textWith(const ports::Page& page, std::string_view part, bool whole = true)
{
    std::vector<PageText> found;
    for (const auto& t : opsOf<PageText>(page)) {
        // By default the text must be equal to `part`; with `whole` false it is enough that it
        // contains it, for texts of which a test knows only a piece.
        if (whole ? t.text == part : t.text.find(part) != std::string::npos)
            found.push_back(t);
    }
    EXPECT_EQ(found.size(), 1u) << '"' << part << '"';
    // The check above does not end the function, so an empty result gets a default text instead of
    // reading front() of nothing.
    return found.empty() ? PageText{} : found.front();
}

// Fails when the text is drawn twice. Amounts that occur more than once, such as "$10.00" in the
// second row, are checked by their line with textsAt instead.
PageText textOf(const ports::Page& page, std::string_view text)
{
    return textWith(page, text);
}

// The texts whose top is at `y`, left to right.
std::vector<std::string> textsAt(const ports::Page& page, int y)
{
    auto found = opsOf<PageText>(page);
    // The top must match exactly; a text one twip off counts as another line.
    std::erase_if(found, [y](const PageText& t) { return t.y != y; });
    std::sort(found.begin(), found.end(), [](const PageText& a, const PageText& b) { return a.x < b.x; });
    std::vector<std::string> out;
    for (const auto& t : found)
        out.push_back(t.text);
    return out;
}

// Both ends and the thickness have to match, in the order x, y, x, y, thickness.
bool hasLine(const ports::Page& page, const PageLine& line)
{
    const auto lines = opsOf<PageLine>(page);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The money texts, in the order they are drawn.
std::vector<std::string> moneyTexts(const ports::Page& page)
{
    auto all = allTexts(page);
    // Whatever has a dollar sign counts, so an amount printed by mistake anywhere on the page
    // shows up too.
    std::erase_if(all, [](const std::string& t) { return t.find('$') == std::string::npos; });
    return all;
}

using Texts = std::vector<std::string>;

Money dollars(int d)
{
    return Money{d * Money::kPerDollar};
}

// An amount written as the invoice pane shows it.
Money amount(std::string_view shown)
{
    return pricing::ParseMoney(shown).value();
}

// Two checked panels with every amount different, so each can be told apart on the page.
Invoice twoPanels()
{
    Invoice in;
    in.company = {"Jones Glass Block", "1200 Lake Road", "Springfield, IL 62701", "(217) 555-0142"};
    in.header.billTo = {"Ann Smith", "", "Springfield, IL 62704", ""};
    in.header.customer = {"Bob Brown Builders", "9 Oak Ave", "Decatur, IL 62521", ""};
    in.header.invoiceNumber = "10432";
    in.header.poNumber = "PO-7781";
    in.header.dueDate = "01/15/27 Fri";
    in.header.type = "Install";
    in.rows = {{2, "48 x 64 / Solid", dollars(120), dollars(240)}, {1, "32 x 32 / Solid", dollars(10), dollars(10)}};
    in.savedPanels = 3;
    in.totals = {amount("$250.00"),
                 amount("$15.00"),
                 amount("$265.00"),
                 amount("$80.00"),
                 amount("$100.00"),
                 amount("$245.00"),
                 false,
                 true,
                 pricing::rateAtRest(6),
                 "Labor",
                 "Deposit",
                 3};
    in.comments = {"Paid by check 1043", "", "Thank you", ""};
    in.today = {2026, 12, 16, 10, 0, 0};
    return in;
}

// `checked` panels of `saved`, all at zero.
Invoice panels(int checked, int saved)
{
    // The header, comments and totals stay those of twoPanels(); a test that needs matching totals
    // sets them itself.
    Invoice in = twoPanels();
    in.rows.clear();
    for (int k = 1; k <= checked; ++k)
        in.rows.push_back({1, "Panel " + std::to_string(k), Money{}, Money{}});
    in.savedPanels = saved;
    return in;
}

// Where twoPanels() puts things. Heading 500; company 24 pt (552); two 11-pt lines (253)
// to the date line; three 12-pt bold lines (276) to the addresses; four address lines
// and two more (276) to the header boxes; the table 950 below them. The headings' line
// (230) ends at kHeadingsEnd; ten rows of numbers (70 or 68 and 230) and 68 more give
// the totals labels, 68 + 230 apart; ten rows of contents (50 or 45 and 253) end at
// kRowsEnd; the amounts start 30 above it, 50 + 253 apart.
constexpr int kDateY = 500 + 552 + 2 * 253;
// 1558 + 253 + 828 = 2639.
constexpr int kAddressY = kDateY + 253 + 3 * 276;
// Six 12-point lines of 276 further down: 2639 + 1656 = 4295.
constexpr int kBoxesY = kAddressY + 6 * 276;
// 4295 + 950 = 5245.
constexpr int kTableY = kBoxesY + 950;
// The headings stand 40 into the table and their 10-point line is 230 high: 5515.
constexpr int kHeadingsEnd = kTableY + 40 + 230;
// Nine rows of 70 + 230, the tenth of 68 + 230, then 68 to the labels: 5515 + 2700 + 298 + 68 =
// 8581.
constexpr int kLabelsY = kHeadingsEnd + 9 * 300 + 68 + 230 + 68;
// Nine rows of 50 + 253 and the tenth of 45 + 253: 5515 + 2727 + 298 = 8540.
constexpr int kRowsEnd = kHeadingsEnd + 9 * 303 + 298;
// 8540 - 30 + 50 = 8560, so the amount stands 21 above its label. Amounts are 303 apart and labels
// 298, and by the last line the amount is 4 lower than its label.
constexpr int kMaterialY = kRowsEnd - 30 + 50;
constexpr int kTaxY = kMaterialY + 303;
// Total and labor stand between the tax and the deposit, hence three lines.
constexpr int kDepositY = kTaxY + 3 * 303;
constexpr int kDueY = kTaxY + 4 * 303;

class PrintedInvoiceTest : public ::testing::Test {
protected:
    // The defaults are the common case, a full print with ten rows; a test names only what it
    // changes.
    ports::Page page(const Invoice& in, PrintMode mode = PrintMode::Full, int blankRows = 10,
                     const std::string& companyFont = "Times New Roman") const
    {
        return printedInvoicePage(in, mode, blankRows, companyFont, metrics, kSW);
    }

    test::FakeTextMetrics metrics;
};

TEST_F(PrintedInvoiceTest, headingAddressesAndHeaderBoxesStandWhereTheyBelong)
{
    const auto p = page(twoPanels());

    // Centred: 17 bold characters of 24 x 11 = 264 twips are 4488 wide, so the name starts at 5940
    // - 2244 = 3696.
    EXPECT_EQ(textOf(p, "Jones Glass Block").x, kSW / 2 - 17 * 264 / 2);
    EXPECT_EQ(textsAt(p, kDateY), (Texts{"(217) 555-0142", "Date: 12/16/26"}));
    // Right-aligned 500 from the edge: 14 characters of 110 are 1540, so it starts at 9840. The
    // telephone number, the fourth company line, shares this line.
    EXPECT_EQ(textOf(p, "Date: 12/16/26").x, kSW - 500 - 14 * 110);

    const auto billTo = textOf(p, "Bill To:");
    EXPECT_EQ(billTo.y, kAddressY);
    EXPECT_TRUE(billTo.underline);
    EXPECT_TRUE(billTo.font.bold);
    // After "Bill To:   " and "Customer:   " in 12 points; an empty line is skipped.
    const auto second = textOf(p, "Springfield, IL 62704");
    // 500 + 1320 = 1820, so the lines stand under the name and not under the label. This is the
    // third entry of the address but the second line printed, because the empty second entry takes
    // no room.
    EXPECT_EQ(second.x, 500 + 11 * 120);
    EXPECT_EQ(second.y, kAddressY + 276);
    EXPECT_FALSE(second.underline);
    EXPECT_FALSE(second.font.bold);
    EXPECT_EQ(textOf(p, "Decatur, IL 62521").x, 5600 + 12 * 120);

    EXPECT_TRUE(hasLine(p, {500, kBoxesY, 11000, kBoxesY, 10}));
    EXPECT_TRUE(hasLine(p, {500, kBoxesY + 300, 11000, kBoxesY + 300, 2}));
    EXPECT_TRUE(hasLine(p, {500, kBoxesY + 650, 11000, kBoxesY + 650, 2}));
    // Five columns of 2100 each, all as high as the labels and values together.
    for (const int x : {500, 2600, 4700, 6800, 8900, 11000})
        EXPECT_TRUE(hasLine(p, {x, kBoxesY, x, kBoxesY + 650, 2})) << x;
    const auto boxes = opsOf<PageBox>(p);
    // The grey band starts 30 below the top line and is 260 high, so it ends 10 above the line at
    // 300.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), PageBox{500, kBoxesY + 30, 10500, 260, kGrey}), boxes.end());
    EXPECT_TRUE(hasLine(p, {500, kTableY, 11000, kTableY, 10}));

    // Labels 40 into the band; the values 80 below the end of the labels' line.
    EXPECT_EQ(textsAt(p, kBoxesY + 40), (Texts{"INVOICE NUMBER", "P.O. NUMBER", "DUE DATE", "TYPE", "TERMS"}));
    // Four values for five labels: nothing is printed under TERMS.
    EXPECT_EQ(textsAt(p, kBoxesY + 40 + 230 + 80), (Texts{"10432", "PO-7781", "01/15/27 Fri", "Install"}));
    EXPECT_EQ(textOf(p, "10432").x, 1560 - 5 * 110 / 2);
    EXPECT_EQ(textsAt(p, kTableY + 40), (Texts{"NO.", "QTY", "DESCRIPTION", "PANEL PRICE", "AMOUNT"}));
}

TEST_F(PrintedInvoiceTest, rowsTotalsAndCommentsFollowTheTable)
{
    const auto p = page(twoPanels());

    // Numbers 70 apart up to 9 (300 a row with their line), then 68; " 10" stands further left.
    EXPECT_EQ(textOf(p, " 1").x, 675);
    EXPECT_EQ(textOf(p, " 1").y, kHeadingsEnd + 70);
    EXPECT_EQ(textOf(p, " 9").y, kHeadingsEnd + 70 + 8 * 300);
    // Two-digit numbers start 50 further left than one-digit ones, 625 against 675.
    EXPECT_EQ(textOf(p, " 10").x, 625);
    EXPECT_EQ(textOf(p, " 10").y, kHeadingsEnd + 9 * 300 + 68);

    // Contents 50 below the line before: the quantity centred on 1290, the prices
    // right-aligned at 8700 and SW - 600.
    EXPECT_EQ(textsAt(p, kHeadingsEnd + 50), (Texts{"2", "48 x 64 / Solid", "$120.00", "$240.00"}));
    EXPECT_EQ(textsAt(p, kHeadingsEnd + 303 + 50), (Texts{"1", "32 x 32 / Solid", "$10.00", "$10.00"}));
    // "2" is found as a whole text; the row number is " 2" with a blank and does not clash.
    // Centred it starts at 1235.
    EXPECT_EQ(textOf(p, "2").x, 1290 - 110 / 2);
    EXPECT_EQ(textOf(p, "48 x 64 / Solid").x, 1700);
    // Seven characters of 110 are 770 wide: 8700 - 770 = 7930, and in the last column 11280 - 770
    // = 10510.
    EXPECT_EQ(textOf(p, "$120.00").x, 8700 - 7 * 110);
    EXPECT_EQ(textOf(p, "$240.00").x, kSW - 600 - 7 * 110);

    // The heading band and ten rows, 300 each: 5245 + 3300 = 8545. The grid keeps this even step,
    // while the texts inside drift a little against it.
    const int totalsTop = kTableY + 11 * 300;
    EXPECT_TRUE(hasLine(p, {500, totalsTop, 11000, totalsTop, 5}));
    EXPECT_TRUE(hasLine(p, {7000, totalsTop, 7000, totalsTop + 1800, 5}));
    EXPECT_EQ(textsAt(p, kLabelsY), (Texts{"  3 Wds", "COMMENTS", "MATERIAL"}));
    EXPECT_EQ(textOf(p, "MATERIAL").x, 8790 - 8 * 110);
    // The tax label ends at 8780, ten short of the other labels' 8790. Both texts here are eight
    // characters long, so the difference is not one of width.
    EXPECT_EQ(textOf(p, "(6%) TAX").x, 8780 - 8 * 110);
    EXPECT_EQ(textOf(p, "(6%) TAX").y, kLabelsY + 298);
    // Tax, total, labor and deposit lie between, so the last label is five steps below MATERIAL.
    EXPECT_EQ(textsAt(p, kLabelsY + 5 * 298), (Texts{"Lumenar", "AMOUNT DUE"}));
    const auto product = textOf(p, "Lumenar");
    EXPECT_EQ(product.x, 3750 - 7 * 110 / 2);
    EXPECT_EQ(product.colour, 0x404040u);
    EXPECT_TRUE(product.font.italic);
    EXPECT_FALSE(product.font.bold);

    EXPECT_EQ(textsAt(p, kMaterialY), Texts{"$250.00"});
    EXPECT_EQ(textsAt(p, kTaxY), Texts{"$15.00"});
    EXPECT_EQ(textOf(p, "$250.00").x, kSW - 600 - 7 * 110);
    EXPECT_EQ(textsAt(p, kDueY), Texts{"$245.00"});
    EXPECT_TRUE(textOf(p, "$245.00").font.bold);

    // Comments from 50 below the tax amount's top; an empty one keeps its line.
    EXPECT_EQ(textOf(p, "Paid by check 1043").y, kTaxY + 50);
    EXPECT_EQ(textOf(p, "Paid by check 1043").x, 675);
    // Two lines below the first comment, although the entry between them is empty.
    EXPECT_EQ(textOf(p, "Thank you").y, kTaxY + 50 + 2 * 253);

    const auto notice = textWith(p, "Orvane Software", false);
    EXPECT_EQ(notice.font, (ports::Font{"Times New Roman", 6, false, false}));
    EXPECT_EQ(notice.y, totalsTop + 1800 + 100);
    // Not centred: the start lies a third of the notice's width plus 350 twips left of the page's
    // middle.
    EXPECT_EQ(notice.x, kSW / 2 - metrics.textWidth(notice.text, notice.font) / 3 - 350);
}

// With panels checked, the table has one row more than there are panels, and at least ten: 9 give
// 10, 10 give 11, 12 give 13. With none checked the saved panels count instead, again at least
// ten. A blank form ignores the panels and takes the number asked for, or ten when that is outside
// 10 to 20.
TEST_F(PrintedInvoiceTest, tableRowCountFollowsTheCheckedPanels)
{
    const struct {
        const char* what;
        PrintMode mode;
        int checked, saved, blankRows;
        int rows;
    } cases[] = {
        {"one panel, room for ten", PrintMode::Full, 1, 1, 10, 10},
        {"nine panels", PrintMode::Full, 9, 12, 10, 10},
        {"ten panels, one empty row after them", PrintMode::Full, 10, 10, 10, 11},
        {"twelve panels", PrintMode::Full, 12, 15, 10, 13},
        {"twenty panels", PrintMode::Full, 20, 20, 10, 21},
        {"none checked of fifteen saved", PrintMode::Full, 0, 15, 10, 15},
        {"none checked of three saved", PrintMode::TotalsOnly, 0, 3, 10, 10},
        {"blank form of 20", PrintMode::Blank, 2, 3, 20, 20},
        {"blank form of 5 taken as 10", PrintMode::Blank, 2, 3, 5, 10},
        {"blank form of 21 taken as 10", PrintMode::Blank, 12, 12, 21, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto p = page(panels(c.checked, c.saved), c.mode, c.blankRows);
        // The last number must be there and the next one missing, which pins the count from both
        // sides.
        EXPECT_TRUE(hasText(p, " " + std::to_string(c.rows)));
        EXPECT_FALSE(hasText(p, " " + std::to_string(c.rows + 1)));
        const auto boxes = opsOf<PageBox>(p);
        // One box of 500 by 280 stands in the number column for each row, so the boxes must agree
        // with the printed numbers.
        EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(),
                                [](const PageBox& b) { return b.x == 500 && b.width == 500 && b.height == 280; }),
                  c.rows);
        // Taken from the page and not from kTableY, because a blank form has empty address lines
        // and its table starts lower.
        const int tableY = textOf(p, "NO.").y - 40;
        EXPECT_TRUE(hasLine(p, {500, tableY + 300 * (c.rows + 1), 11000, tableY + 300 * (c.rows + 1), 5}));
    }
}

TEST_F(PrintedInvoiceTest, companyNameStepsDownFrom24PointsUntilNarrowerThanThePage)
{
    // A bold character is 11 twips a point wide; the page 11880.
    const struct {
        std::string name;
        std::optional<double> points; // none: nothing printed
    } cases[] = {
        {"Jones Glass Block", 24},  {std::string(44, 'W'), 24}, // 11616 at 24
        {std::string(45, 'W'), 22},                             // 11880 at 24 is not below the width; 10890 at 22
        {std::string(50, 'W'), 20},                             // 12100 at 22, 11000 at 20
        {std::string(150, 'W'), 8},                             // 13200 even at 8
        {"Orvane Glass", 24},       {"Orvane", std::nullopt},   {"oRVANE", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Invoice in = twoPanels();
        in.company[0] = c.name;
        const auto p = page(in, PrintMode::Full, 10, "Arial");
        // The line below moves with the name's size; an empty name takes a 24-point line.
        const double points = c.points.value_or(24);
        // At 22 points the next line starts at 500 + 506 = 1006, at 24 at 1052.
        EXPECT_EQ(textOf(p, "1200 Lake Road").y, 500 + static_cast<int>(points * 23));
        if (!c.points) {
            EXPECT_TRUE(textsAt(p, 500).empty());
            continue;
        }
        const auto name = textOf(p, c.name);
        EXPECT_EQ(name.y, 500);
        EXPECT_EQ(name.font, (ports::Font{"Arial", points, true, false}));
        EXPECT_EQ(name.x, kSW / 2 - metrics.textWidth(c.name, name.font) / 2);
    }
}

TEST_F(PrintedInvoiceTest, taxesDeductedPrintZeroPercentAndNoTax)
{
    const struct {
        bool included;
        float rate;
        const char* label;
        const char* amount;
    } cases[] = {
        {true, 6, "(6%) TAX", "$15.00"},
        {true, 7.125f, "(7.125%) TAX", "$15.00"}, // the rate as its field shows it, not rounded as an entry
        {false, 6, "(0%) TAX", "$0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Invoice in = twoPanels();
        in.totals.taxesIncluded = c.included;
        in.totals.taxRate = pricing::rateAtRest(c.rate);
        const auto p = page(in);
        EXPECT_EQ(textOf(p, c.label).y, kLabelsY + 298);
        EXPECT_EQ(textsAt(p, kTaxY), Texts{c.amount});
    }
}

TEST_F(PrintedInvoiceTest, depositAndANegativeAmountDuePrintDarkRed)
{
    const struct {
        const char* deposit;
        const char* due;
        ports::Rgb dueColour;
    } cases[] = {
        {"$100.00", "$245.00 ", kBlack}, {"$0.00", "$345.00", kBlack}, // a deposit of nothing is still there, and red
        {"$0.00", "-$20.00", kDarkRed},  {"", "-$20.00", kDarkRed},    {"", "$345.00", kBlack},
        {"", "$0.00", kBlack},           {"", "-$0.004", kBlack}, // below nothing only in what is not printed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.deposit) + " / " + c.due);
        Invoice in = twoPanels();
        in.totals.deposit = pricing::ParseMoney(c.deposit); // none for ""
        in.totals.amountDue = amount(c.due);
        const auto p = page(in);
        EXPECT_EQ(textOf(p, "DEPOSIT").colour, kDarkRed);
        if (*c.deposit) {
            EXPECT_EQ(textsAt(p, kDepositY), Texts{c.deposit});
            EXPECT_EQ(textOf(p, c.deposit).colour, kDarkRed);
        } else {
            EXPECT_TRUE(textsAt(p, kDepositY).empty());
        }
        const auto due = textsAt(p, kDueY);
        ASSERT_EQ(due.size(), 1u);
        const auto dueText = textOf(p, due.front());
        EXPECT_EQ(dueText.colour, c.dueColour);
        EXPECT_TRUE(dueText.font.bold);
        EXPECT_EQ(textOf(p, "$80.00").colour, kBlack); // the labor above the deposit
    }
}

TEST_F(PrintedInvoiceTest, eachModePrintsItsOwnAmountsOnTheSameLines)
{
    const struct {
        PrintMode mode;
        // In drawing order: the rows from left to right, then the totals from top to bottom.
        Texts amounts;
    } cases[] = {
        {PrintMode::Full,
         {"$120.00", "$240.00", "$10.00", "$10.00", "$250.00", "$15.00", "$265.00", "$80.00", "$100.00", "$245.00"}},
        {PrintMode::NoPrices, {}},
        {PrintMode::AmountDueOnly, {"$245.00"}},
        {PrintMode::TotalsOnly, {"$250.00", "$15.00", "$265.00", "$80.00", "$100.00", "$245.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const auto p = page(twoPanels(), c.mode);
        // Compares the whole list, so an amount that a mode should hide fails the test wherever it
        // is drawn.
        EXPECT_EQ(moneyTexts(p), c.amounts);
        if (hasText(p, "$245.00")) {
            EXPECT_EQ(textOf(p, "$245.00").y, kDueY); // a blank amount keeps its line
        }
        // Everything else of the invoice is printed in each of them.
        EXPECT_EQ(textsAt(p, kHeadingsEnd + 50).size(), c.mode == PrintMode::Full ? 4u : 2u);
        EXPECT_TRUE(hasText(p, "10432"));
        EXPECT_TRUE(hasText(p, "Ann Smith"));
        EXPECT_TRUE(hasText(p, "  3 Wds"));
        EXPECT_EQ(textOf(p, "Paid by check 1043").y, kTaxY + 50);
    }
}

TEST_F(PrintedInvoiceTest, fullPrintOfNothingCheckedAndNothingChargedLeavesThePricesOut)
{
    Invoice in = panels(0, 15);
    in.totals = {amount("$0.00"),        amount("$0.00"), amount("$0.00"), amount("$0.00"),
                 amount("$0.00"),        amount("$0.00"), false,           true,
                 pricing::rateAtRest(6), "Labor",         "Deposit",       std::nullopt};
    auto p = page(in);
    EXPECT_TRUE(moneyTexts(p).empty());
    EXPECT_TRUE(hasText(p, " 15"));
    EXPECT_TRUE(hasText(p, "10432"));
    EXPECT_TRUE(hasText(p, "Paid by check 1043"));
    EXPECT_EQ(textsAt(p, textOf(p, "COMMENTS").y).front(), "COMMENTS"); // no window count

    // Anything to charge keeps them.
    in.totals.labor = amount("$50.00");
    p = page(in);
    EXPECT_EQ(moneyTexts(p), (Texts{"$0.00", "$0.00", "$0.00", "$50.00", "$0.00", "$0.00"}));

    // So does a checked panel, even at zero.
    in = panels(1, 1);
    in.totals = {amount("$0.00"),        amount("$0.00"), amount("$0.00"), amount("$0.00"),
                 amount("$0.00"),        amount("$0.00"), false,           true,
                 pricing::rateAtRest(6), "Labor",         "Deposit",       1};
    EXPECT_EQ(moneyTexts(page(in)).size(), 8u);
}

TEST_F(PrintedInvoiceTest, blankFormHasTheGridAndLabelsButNothingOfTheInvoice)
{
    const auto p = page(twoPanels(), PrintMode::Blank, 20);

    // hasText compares whole texts, so "2" means the quantity; the row number " 2" is on the blank
    // form and does not count.
    for (const char* own : {"Ann Smith", "Bob Brown Builders", "10432", "Install", "48 x 64 / Solid", "2",
                            "Paid by check 1043", "  3 Wds"})
        EXPECT_FALSE(hasText(p, own)) << own;
    EXPECT_TRUE(moneyTexts(p).empty());
    // The company, the date and the tax rate belong to the form and stay, even though the rate
    // comes from the invoice's totals.
    for (const char* form : {"Jones Glass Block", "Date: 12/16/26", "Bill To:", "Customer:", "INVOICE NUMBER",
                             "DESCRIPTION", "COMMENTS", "(6%) TAX", "LABOR", "DEPOSIT", "AMOUNT DUE", "Lumenar", " 20"})
        EXPECT_TRUE(hasText(p, form)) << form;
    // Four empty address lines below the headings' line: the boxes start a line lower.
    EXPECT_TRUE(hasLine(p, {500, kBoxesY + 276, 11000, kBoxesY + 276, 10}));
}

TEST_F(PrintedInvoiceTest, windowCountAndCaptionsReadTheTotals)
{
    const struct {
        std::optional<std::int64_t> windows; // none: "None Selected" or "Invoice List Empty"
        const char* count;                   // "" for none
    } cases[] = {
        {1, "  1 Wds"}, {99, "  99 Wds"}, {100, "100 Wds"}, {1204, "1,204 Wds"}, {std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        Invoice in = twoPanels();
        in.totals.windows = c.windows;
        const auto p = page(in);
        const auto labels = textsAt(p, kLabelsY);
        EXPECT_EQ(labels.front(), *c.count ? c.count : "COMMENTS");
        if (*c.count) {
            EXPECT_EQ(textOf(p, c.count).x, 625);
        }
    }

    Invoice in = twoPanels();
    in.totals.laborCaption = " Delivery ";
    in.totals.depositCaption = "Discount";
    const auto p = page(in);
    EXPECT_EQ(textOf(p, "DELIVERY").x, 8790 - 8 * 110);
    EXPECT_EQ(textOf(p, "DISCOUNT").colour, kDarkRed);
}

TEST_F(PrintedInvoiceTest, descriptionWiderThanItsColumnLosesAtMostFourCharacters)
{
    // 5200 twips hold 47 characters of 11 points.
    const std::string a47(47, 'a');
    // At 110 twips a character 47 are 5170 wide and 48 are 5280. Characters are dropped from the
    // end one by one until the text fits or four are gone: 51 lose four and fit, 52 lose four and
    // stay at 48, still too wide. The accented case has 50 characters and loses three whole ones.
    const struct {
        std::string description;
        std::string printed;
    } cases[] = {
        {a47, a47},
        {a47 + "b", a47},
        {a47 + "bcde", a47},
        {a47 + "bcdef", a47 + "b"},
        {std::string(60, 'a'), std::string(56, 'a')},
        // Whole characters, not bytes.
        {std::string(44, 'a') + "\u00C4\u00D6\u00DC\u00E4\u00F6\u00FC", std::string(44, 'a') + "\u00C4\u00D6\u00DC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.description);
        Invoice in = twoPanels();
        in.rows[0].description = c.description;
        const auto p = page(in);
        EXPECT_EQ(textOf(p, c.printed).x, 1700);
        EXPECT_EQ(textOf(p, c.printed).y, kHeadingsEnd + 50);
    }
}

TEST(PrintedCommentTest, fitsIn6302TwipsOf11PointTimesNewRoman)
{
    // 57 characters of 11 points are 6270 twips, 58 are 6380.
    const test::FakeTextMetrics metrics;
    EXPECT_TRUE(fitsPrintedComment(std::string(57, 'x'), metrics));
    EXPECT_FALSE(fitsPrintedComment(std::string(58, 'x'), metrics));

    // Stands in for the metrics to note which font the width is asked for; a width of 0 fits
    // anywhere, so the answer itself does not matter here.
    struct Recording : ports::TextMetrics {
        // Mutable because textWidth is const and still has to note the font.
        mutable ports::Font font;
        int textWidth(std::string_view, const ports::Font& f) const override
        {
            font = f;
            return 0;
        }
        int lineHeight(const ports::Font&) const override { return 0; }
    } recording;
    fitsPrintedComment("Thank you", recording);
    EXPECT_EQ(recording.font, (ports::Font{"Times New Roman", 11, false, false}));
}

TEST(PrintQuestionsTest, copiesAnswerKeepsOneToNineRoundedHalfToEven)
{
    // Halves go to the even number: 2.5 gives 2 and 3.5 gives 4. The upper limit is checked before
    // rounding, so 9.4 gives 1 although it would round to 9, while 8.6 gives 9. Text that is not a
    // plain number, such as "1e1" or "$2", gives 1 as well, and a blank answer gives no value at
    // all.
    const struct {
        const char* answer;
        std::optional<std::string> kept;
    } cases[] = {
        {"3", "3"},   {"  4 ", "4"}, {"+5", "5"},  {"2.5", "2"}, {"3.5", "4"}, {".5", "1"}, {"0.4", "1"},
        {"8.6", "9"}, {"9", "9"},    {"9.4", "1"}, {"9.5", "1"}, {"12", "1"},  {"0", "1"},  {"-2", "1"},
        {"two", "1"}, {"1e1", "1"},  {"2,5", "1"}, {"$2", "1"},  {"", {}},     {"   ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(copyCountFromAnswer(c.answer), c.kept) << '"' << c.answer << '"';
}

TEST(PrintQuestionsTest, copiesToPrintTakesAnythingOutsideOneToNineAsOne)
{
    // Unlike the answer above, an empty count is no special case here: it prints one copy.
    const struct {
        const char* count;
        int copies;
    } cases[] = {{"1", 1}, {"3", 3}, {"9", 9}, {"0", 1}, {"10", 1}, {"-1", 1}, {"", 1}, {"x", 1}, {"0.2", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(copiesToPrint(c.count), c.copies) << '"' << c.count << '"';
}

TEST(PrintQuestionsTest, blankRowsAnswerGivesTenToTwentyRows)
{
    // Too small or unreadable gives 10 and too large gives 20, so 20.7 stays at 20. Halves go to
    // the even number: 14.5 gives 14, 15.5 gives 16. The upper limit has to be applied here,
    // because the page itself takes 21 rows as 10. An empty answer gives no value.
    const struct {
        const char* answer;
        std::optional<int> rows;
    } cases[] = {
        {"15", 15}, {" 12 ", 12}, {"5", 10},    {"9", 10},    {"9.4", 10},  {"10", 10},  {"20", 20}, {"25", 20},
        {"21", 20}, {"14.5", 14}, {"15.5", 16}, {"20.5", 20}, {"20.7", 20}, {"abc", 10}, {"-3", 10}, {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(blankRowsFromAnswer(c.answer), c.rows) << '"' << c.answer << '"';
}

} // namespace
} // namespace lumenar::documents
