#include "documents/PrintedInvoice.h"

#include "base/Text.h"
#include "pricing/Money.h"
#include "store/Schema.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace lumenar::documents {

namespace {

// The nearest whole number, a half to the even one (the default rounding mode).
int roundHalfEven(double v)
{
    return static_cast<int>(std::nearbyint(v));
}

// A copy count between 0 (excluded) and 9 as a whole number of at least 1; 1 otherwise.
int wholeCopies(std::string_view text)
{
    if (!base::isNumeric(text))
        return 1;
    const double v = base::numericValue(text);
    if (v <= 0 || v > kMaxCopies)
        return 1;
    return std::max(roundHalfEven(v), 1);
}

constexpr std::string_view kTimes = "Times New Roman";
constexpr std::string_view kProduct = "Lumenar";
constexpr std::string_view kVendor = "Orvane";
constexpr std::string_view kCopyright = "Copyright \u00A9 Orvane Software. All rights reserved.";

constexpr ports::Rgb kGrey = 0xE0E0E0;
constexpr ports::Rgb kDarkRed = 0x800000;
constexpr ports::Rgb kDarkGrey = 0x404040;

// Pen widths, in printer dots.
constexpr int kHeavyRule = 10; // the tops of the header boxes and of the table
constexpr int kMediumRule = 5; // the bottom of the table, the divider beside the totals
constexpr int kThinRule = 2;

// The boxes, the table and the totals fill x 500 to 11000; the texts placed from the
// right keep their own margins from the printable width.
constexpr int kLeft = 500;
constexpr int kRight = 11000;
constexpr int kFrameWidth = kRight - kLeft;
constexpr int kDateMargin = 500;
constexpr int kAmountMargin = 600;

constexpr int kHeadingTop = 500;
constexpr int kBillToX = 500;
constexpr int kCustomerX = 5600;
constexpr int kRowHeight = 300;
constexpr int kHeaderBoxesHeight = 650;
constexpr int kTableBelowBoxes = 950;
constexpr int kLabelInset = 40; // labels and headings below the top of their band

// Table columns: NO., QTY, DESCRIPTION, PANEL PRICE, AMOUNT; below the table the
// comments stand beside the totals labels and amounts.
constexpr int kQtyColumn = 1000;
constexpr int kDescriptionColumn = 1600;
constexpr int kPriceColumn = 7000;
constexpr int kAmountColumn = 9000;
constexpr std::array kBoxEdges{500, 2600, 4700, 6800, 8900, 11000};

// Where the texts stand (x, or the centre or right edge they are aligned on).
constexpr int kNumberX = 675;     // row numbers 1 to 9, comment lines
constexpr int kWideNumberX = 625; // row numbers from 10, the window count
constexpr int kQtyCentre = 1290;
constexpr int kDescriptionX = 1700;
constexpr int kUnitPriceRight = 8700;
constexpr int kCommentsHeadingX = 3550;
constexpr int kTotalsLabelRight = 8790;
constexpr int kTaxLabelRight = 8780;
constexpr int kAmountDueX = 7400;
constexpr int kProductCentre = 3750;
constexpr std::array kHeaderValueCentres{1560, 3650, 5750, 7850}; // the TERMS box stays empty
constexpr int kHeaderValueBelowLabels = 80;
constexpr int kCommentsBelowTax = 50;
constexpr int kNoticeBelowTotals = 100;

constexpr int kDescriptionWidth = 5200;
constexpr int kMostCharactersCut = 4;

// The gaps that put each line of 10-point bold or 11-point text inside its 300-twip row:
// the first nine rows are spaced a little wider than the rest.
constexpr int kNumberGap = 70, kNumberGapFrom10 = 68;
constexpr int kRowGap = 50, kRowGapFrom10 = 45;
constexpr int kLabelGap = 68;
constexpr int kAmountGap = 50;

struct Placed {
    std::string_view text;
    int x;
};
constexpr std::array<Placed, 5> kBoxLabels{
    {{"INVOICE NUMBER", 650}, {"P.O. NUMBER", 3050}, {"DUE DATE", 5250}, {"TYPE", 7550}, {"TERMS", 9600}}};
constexpr std::array<Placed, 5> kColumnHeadings{
    {{"NO.", 575}, {"QTY", 1080}, {"DESCRIPTION", 3550}, {"PANEL PRICE", 7350}, {"AMOUNT", 9550}}};

ports::Font times(double points, bool bold = false, bool italic = false)
{
    return {std::string(kTimes), points, bold, italic};
}

const ports::Font kHeadingFont = times(11);
const ports::Font kAddressHeadingFont = times(12, true);
const ports::Font kAddressFont = times(12);
const ports::Font kLabelFont = times(10, true);
const ports::Font kValueFont = times(11);
const ports::Font kAmountDueFont = times(11, true);
const ports::Font kProductFont = times(11, false, true);
const ports::Font kNoticeFont = times(6);

// The page as the printer draws it: a current position and a current font and colour.
// Printing a line draws the text with its top at the current y and moves y down by the
// font's line height; an empty text is only that move.
class PageWriter {
public:
    explicit PageWriter(const ports::TextMetrics& metrics)
        : m_metrics(metrics)
    {
    }

    void setFont(const ports::Font& font, bool underline = false)
    {
        m_font = font;
        m_underline = underline;
    }
    void setColour(ports::Rgb colour) { m_colour = colour; }

    int y() const { return m_y; }
    void moveTo(int y) { m_y = y; }
    void down(int twips) { m_y += twips; }
    // The position set to `y` before a print: w.at(y).print(x, text).
    PageWriter& at(int y)
    {
        m_y = y;
        return *this;
    }

    int width(std::string_view text) const { return m_metrics.textWidth(text, m_font); }

    void print(int x, std::string_view text)
    {
        if (!text.empty())
            m_page.ops.emplace_back(ports::PageText{x, m_y, std::string(text), m_font, m_underline, m_colour});
        emptyLine();
    }
    void printCentred(int centre, std::string_view text) { print(centre - width(text) / 2, text); }
    void printRight(int right, std::string_view text) { print(right - width(text), text); }
    void emptyLine() { m_y += m_metrics.lineHeight(m_font); }
    void emptyLines(int n)
    {
        for (int i = 0; i < n; ++i)
            emptyLine();
    }

    void rule(int x1, int y1, int x2, int y2, int widthDots = kThinRule)
    {
        m_page.ops.emplace_back(ports::PageLine{x1, y1, x2, y2, widthDots, ports::kBlack});
    }
    void horizontal(int x1, int x2, int y, int widthDots = kThinRule) { rule(x1, y, x2, y, widthDots); }
    void vertical(int x, int y1, int y2, int widthDots = kThinRule) { rule(x, y1, x, y2, widthDots); }
    void band(int x, int y, int width, int height)
    {
        m_page.ops.emplace_back(ports::PageBox{x, y, width, height, kGrey});
    }

    ports::Page take() { return std::move(m_page); }

private:
    const ports::TextMetrics& m_metrics;
    ports::Page m_page;
    ports::Font m_font;
    bool m_underline = false;
    ports::Rgb m_colour = ports::kBlack;
    int m_y = 0;
};

// The rows of the table: a blank form's asked number; one empty numbered row after ten
// to twenty panels; room for ten when there are fewer; with none checked, a row for every
// saved panel.
int tableRows(const Invoice& invoice, PrintMode mode, int blankRows)
{
    if (mode == PrintMode::Blank)
        return blankRows >= kMinBlankRows && blankRows <= kMaxBlankRows ? blankRows : kMinBlankRows;
    const auto checked = static_cast<int>(invoice.rows.size());
    if (checked >= 10)
        return checked + 1;
    if (checked >= 1)
        return 10;
    // The list never holds more than its limit; a data file changed outside the program
    // could, and an empty table must still end on the page.
    return static_cast<int>(std::clamp<std::int64_t>(invoice.savedPanels, 10, store::kMaxSavedPanels));
}

// Nothing checked and nothing to charge: a price column of zeros says nothing.
bool nothingToCharge(const Invoice& invoice)
{
    const auto& t = invoice.totals;
    const auto zero = [](const std::optional<pricing::Money>& amount) { return amountText(amount) == "$0.00"; };
    const auto none = [](pricing::Money amount) { return amountText(amount) == "$0.00"; };
    return invoice.rows.empty() && none(t.material) && none(t.tax) && none(t.total) && zero(t.labor) && zero(t.deposit)
        && none(t.amountDue);
}

std::string twoDigits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
    return buf;
}

std::string dateText(const ports::DateTime& d)
{
    return twoDigits(d.month) + "/" + twoDigits(d.day) + "/" + twoDigits(d.year);
}

// The company name at 24 points bold, or smaller until it is narrower than the page.
ports::Font companyFont(std::string_view name, const std::string& fontName, const ports::TextMetrics& metrics,
                        int printableWidth)
{
    ports::Font font{fontName, 24, true, false};
    while (font.points > 8 && metrics.textWidth(name, font) >= printableWidth)
        font.points -= 2;
    return font;
}

// "Wds" after the count of windows the summary shows, aligned for counts up to 99; ""
// when none is shown.
std::string windowCountText(const InvoiceTotals& totals)
{
    if (!totals.windows)
        return {};
    return (*totals.windows < 100 ? "  " : "") + windowCount(totals) + " Wds";
}

// The text without its last UTF-8 character.
void dropLastCharacter(std::string& text)
{
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

// The description cut by a character at a time while it is wider than its column, but
// by no more than four: a longer one runs on to the price.
std::string printedDescription(std::string text, const PageWriter& w)
{
    for (int cut = 0; cut < kMostCharactersCut && w.width(text) > kDescriptionWidth; ++cut)
        dropLastCharacter(text);
    return text;
}

std::string money(pricing::Money amount)
{
    return pricing::FormatMoney(amount, pricing::MoneyPattern::Dollars);
}

// The top of the header boxes, of the table, of the totals and the bottom of it all.
struct Grid {
    int boxes;
    int table;
    int totals;
    int bottom;
};

Grid drawGrid(PageWriter& w, int boxesTop, int rows)
{
    Grid g{boxesTop, boxesTop + kTableBelowBoxes, 0, 0};
    const int y0 = g.boxes;
    w.horizontal(kLeft, kRight, y0, kHeavyRule);
    w.band(kLeft, y0 + 30, kFrameWidth, 260);
    w.horizontal(kLeft, kRight, y0 + kRowHeight);
    w.horizontal(kLeft, kRight, y0 + kHeaderBoxesHeight);
    for (const int x : kBoxEdges)
        w.vertical(x, y0, y0 + kHeaderBoxesHeight);

    const int y1 = g.table;
    w.horizontal(kLeft, kRight, y1, kHeavyRule);
    w.band(kLeft, y1 + 30, kFrameWidth, 260);
    for (int k = 1; k <= rows; ++k) {
        const int top = y1 + kRowHeight * k;
        w.horizontal(kLeft, kRight, top);
        w.band(kLeft, top + 10, kQtyColumn - kLeft, 280); // the number column
    }

    // Six rows of totals: the comments heading with MATERIAL, four labels in grey cells,
    // then AMOUNT DUE.
    const int t = g.totals = y1 + kRowHeight * (rows + 1);
    w.horizontal(kLeft, kRight, t, kMediumRule);
    w.band(kLeft, t + 20, kAmountColumn - kLeft, 270);
    w.horizontal(kLeft, kRight, t + kRowHeight);
    for (int k = 1; k <= 4; ++k)
        w.band(kPriceColumn, t + kRowHeight * k + 10, kAmountColumn - kPriceColumn, 280);
    for (int k = 2; k <= 4; ++k)
        w.horizontal(kPriceColumn, kRight, t + kRowHeight * k);
    w.horizontal(kLeft, kRight, t + kRowHeight * 5);
    w.band(kLeft, t + kRowHeight * 5 + 10, kAmountColumn - kLeft, 280);
    const int b = g.bottom = t + kRowHeight * 6;
    w.horizontal(kLeft, kRight, b);

    w.vertical(kLeft, y1, b);
    w.vertical(kQtyColumn, y1, t);
    w.vertical(kDescriptionColumn, y1, t + kRowHeight);
    w.vertical(kPriceColumn, y1, t);
    w.vertical(kPriceColumn, t, b, kMediumRule);
    w.vertical(kAmountColumn, y1, b);
    w.vertical(kRight, y1, b);
    return g;
}

} // namespace

bool fitsPrintedComment(std::string_view line, const ports::TextMetrics& metrics)
{
    return metrics.textWidth(line, kValueFont) <= kPrintedCommentWidth;
}

ports::Page printedInvoicePage(const Invoice& invoice, PrintMode mode, int blankRows,
                               const std::string& companyFontName, const ports::TextMetrics& metrics,
                               int printableWidth)
{
    const int sw = printableWidth;
    const bool blank = mode == PrintMode::Blank;
    const int rows = tableRows(invoice, mode, blankRows);
    // Only the amounts depend on the mode from here; the table is already counted.
    if (mode == PrintMode::Full && nothingToCharge(invoice))
        mode = PrintMode::NoPrices;
    PageWriter w(metrics);

    // Company heading and date.
    const std::string name = base::equalsNoCase(invoice.company[0], kVendor) ? std::string() : invoice.company[0];
    w.moveTo(kHeadingTop);
    w.setFont(companyFont(name, companyFontName, metrics, sw));
    w.printCentred(sw / 2, name); // an empty name still takes its line
    w.setFont(kHeadingFont);
    w.printCentred(sw / 2, invoice.company[1]);
    w.printCentred(sw / 2, invoice.company[2]);
    const int dateY = w.y();
    w.printCentred(sw / 2, invoice.company[3]);
    w.at(dateY).printRight(sw - kDateMargin, "Date: " + dateText(invoice.today));

    // Addresses.
    w.setFont(kAddressHeadingFont, true);
    w.emptyLines(3);
    const int addressY = w.y();
    w.at(addressY).print(kBillToX, "Bill To:");
    w.at(addressY).print(kCustomerX, "Customer:");
    w.setFont(kAddressFont);
    if (blank) {
        w.emptyLines(4);
    } else {
        const auto& h = invoice.header;
        const int billToX = kBillToX + w.width("Bill To:   ");
        w.moveTo(addressY);
        for (const auto& line : h.billTo) {
            if (!line.empty())
                w.print(billToX, line);
        }
        const int customerX = kCustomerX + w.width("Customer:   ");
        w.moveTo(addressY);
        int used = 0;
        for (const auto& line : h.customer) {
            if (!line.empty()) {
                w.print(customerX, line);
                ++used;
            }
        }
        w.emptyLines(static_cast<int>(h.customer.size()) - used);
    }
    w.emptyLines(2);

    const Grid g = drawGrid(w, w.y(), rows);

    w.setFont(kNoticeFont);
    // A little left of the centre, under the comments and the totals both.
    w.at(g.bottom + kNoticeBelowTotals).print(sw / 2 - w.width(kCopyright) / 3 - 350, kCopyright);

    // Box labels and column headings.
    w.setFont(kLabelFont);
    for (const auto& [text, x] : kBoxLabels)
        w.at(g.boxes + kLabelInset).print(x, text);
    const int valuesY = w.y();
    for (const auto& [text, x] : kColumnHeadings)
        w.at(g.table + kLabelInset).print(x, text);
    const int rowsY = w.y();

    for (int k = 1; k <= rows; ++k) {
        w.down(k <= 9 ? kNumberGap : kNumberGapFrom10);
        w.print(k <= 9 ? kNumberX : kWideNumberX, " " + std::to_string(k)); // a number prints a sign place
    }

    // Totals labels.
    const auto& t = invoice.totals;
    w.down(kLabelGap);
    const int labelsY = w.y();
    if (!blank)
        w.print(kWideNumberX, windowCountText(t));
    w.at(labelsY).print(kCommentsHeadingX, "COMMENTS");
    w.at(labelsY).printRight(kTotalsLabelRight, "MATERIAL");
    w.down(kLabelGap);
    w.printRight(kTaxLabelRight,
                 t.taxesIncluded ? "(" + pricing::shownRateText(t.taxRate.shown) + ") TAX" : "(0%) TAX");
    w.down(kLabelGap);
    w.printRight(kTotalsLabelRight, "TOTAL");
    w.down(kLabelGap);
    w.printRight(kTotalsLabelRight, base::toUpperAscii(base::trim(t.laborCaption)));
    w.down(kLabelGap);
    w.setColour(kDarkRed);
    w.printRight(kTotalsLabelRight, base::toUpperAscii(base::trim(t.depositCaption)));
    w.setColour(ports::kBlack);
    w.down(kLabelGap);
    const int amountDueY = w.y();
    w.print(kAmountDueX, "AMOUNT DUE");

    w.setFont(kProductFont);
    w.setColour(kDarkGrey);
    w.at(amountDueY).printCentred(kProductCentre, kProduct);
    w.setFont(kValueFont);
    w.setColour(ports::kBlack);

    if (blank)
        return w.take();

    const auto& h = invoice.header;
    const std::array<const std::string*, 4> headerValues{&h.invoiceNumber, &h.poNumber, &h.dueDate, &h.type};
    for (std::size_t i = 0; i < headerValues.size(); ++i)
        w.at(valuesY + kHeaderValueBelowLabels).printCentred(kHeaderValueCentres[i], *headerValues[i]);

    // Rows, then the empty rows passed over so the position ends below the table.
    const bool rowPrices = mode == PrintMode::Full;
    w.moveTo(rowsY);
    for (int k = 1; k <= rows; ++k) {
        w.down(k <= 9 ? kRowGap : kRowGapFrom10);
        const auto index = static_cast<std::size_t>(k - 1);
        if (index >= invoice.rows.size()) {
            w.emptyLine();
            continue;
        }
        const auto& row = invoice.rows[index];
        const int rowY = w.y();
        w.at(rowY).printCentred(kQtyCentre, std::to_string(row.quantity));
        w.at(rowY).print(kDescriptionX, printedDescription(row.description, w));
        if (rowPrices) {
            w.at(rowY).printRight(kUnitPriceRight, money(row.unitPrice));
            w.at(rowY).printRight(sw - kAmountMargin, money(row.amount));
        }
    }

    // Amounts, each a little below the end of the line above; a blank one keeps its line.
    const bool totalsShown = mode == PrintMode::Full || mode == PrintMode::TotalsOnly;
    const auto amount = [&](bool shown, const std::string& text) {
        w.down(kAmountGap);
        const int y = w.y();
        w.printRight(sw - kAmountMargin, shown ? text : std::string());
        return y;
    };
    w.down(-30); // up a little, so the amounts stand level with their labels
    amount(totalsShown, amountText(t.material));
    const int taxY = amount(totalsShown, t.taxesIncluded ? amountText(t.tax) : std::string("$0.00"));
    if (mode != PrintMode::NoPrices) {
        amount(totalsShown, amountText(t.total));
        amount(totalsShown, amountText(t.labor));
        const std::string deposit = amountText(t.deposit);
        if (!deposit.empty())
            w.setColour(kDarkRed);
        amount(totalsShown, deposit);
        // Red for an amount due below nothing as printed, to the cent.
        w.setColour(pricing::RoundCents(t.amountDue) < pricing::Money{} ? kDarkRed : ports::kBlack);
        w.setFont(kAmountDueFont);
        amount(true, amountText(t.amountDue));
        w.setFont(kValueFont);
        w.setColour(ports::kBlack);
    }

    w.moveTo(taxY + kCommentsBelowTax);
    for (const auto& line : invoice.comments)
        w.print(kNumberX, line);
    return w.take();
}

std::optional<std::string> copyCountFromAnswer(std::string_view answer)
{
    const std::string t = base::trim(answer);
    if (t.empty())
        return std::nullopt;
    return std::to_string(wholeCopies(t));
}

int copiesToPrint(std::string_view copyCount)
{
    return wholeCopies(copyCount);
}

std::optional<int> blankRowsFromAnswer(std::string_view answer)
{
    const std::string t = base::trim(answer);
    if (t.empty())
        return std::nullopt;
    if (!base::isNumeric(t))
        return kMinBlankRows;
    const double v = base::numericValue(t);
    if (v <= 9)
        return kMinBlankRows;
    if (v >= 21)
        return kMaxBlankRows;
    // 20.5 < v < 21 rounds to 21, still a request for the largest form.
    return std::clamp(roundHalfEven(v), kMinBlankRows, kMaxBlankRows);
}

} // namespace lumenar::documents
