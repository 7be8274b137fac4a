/*
 * Lays out an invoice as fixed-width lines and stores bytes under a name taken from its addresses.
 * textInvoice fills a Page from top to bottom, leaving the middle to headerBoxes, items and
 * totalsBlock; writeTextInvoice takes such bytes separately and needs only the header to choose
 * the path. Addresses, captions and comments pass through cp before they are centred or padded,
 * because a UTF-8 size would count é as two columns. Apart from descriptions, overlong values are
 * not cut: they use up the blanks after them and then push the rest of the line right.
 */
#include "documents/TextInvoice.h"

#include "base/FileCopy.h"
#include "base/Text.h"
#include "documents/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>
#include <vector>

namespace lumenar::documents {

namespace {

constexpr std::size_t kWidth = 83;
constexpr std::string_view kProduct = "Lumenar";
constexpr std::string_view kCopyright = "Copyright \u00A9 Orvane Software. All rights reserved.";

using base::equalsNoCase;
using base::trim;

// A negative count gives no blanks; cast as it is, it would become a huge size and the string
// constructor would throw. Callers can therefore subtract widths without testing for overlong
// text.
std::string blanks(std::ptrdiff_t n)
{
    return std::string(static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)), ' ');
}

std::ptrdiff_t length(const std::string& s)
{
    return static_cast<std::ptrdiff_t>(s.size());
}

// centre(s, w): half the room before s, a half rounded to the even number.
std::string centre(const std::string& s, std::ptrdiff_t w)
{
    const std::ptrdiff_t room = w - length(s);
    std::ptrdiff_t k = room / 2;
    if (room % 2 != 0 && k % 2 != 0)
        ++k; // room/2 ends in .5: 38.5 -> 38, 37.5 -> 38
    return blanks(k) + s;
}

std::string pad(std::string s, std::ptrdiff_t n)
{
    if (length(s) < n)
        s.append(blanks(n - length(s)));
    return s;
}

std::string rule(char ch)
{
    return std::string(kWidth, ch);
}

std::string money(pricing::Money m)
{
    return pricing::FormatMoney(m, pricing::MoneyPattern::Dollars);
}

// Lines as they are written, Windows-1252 already, so a length is a column count.
class Page {
public:
    void line(std::string text = {}) { m_lines.push_back(std::move(text)); }
    // Needs at least one line, so line() must come before current() or tab().
    std::string& current() { return m_lines.back(); }
    // Blanks up to column `column`; a line already reaching it is ended first.
    void tab(std::ptrdiff_t column)
    {
        // Columns count from 1, so the text appended next starts exactly in `column`: for 61 the
        // line is filled to 60 characters. A line of 60 still takes it; after one of 61 a new line
        // begins.
        const std::ptrdiff_t before = std::max<std::ptrdiff_t>(column - 1, 0);
        if (length(current()) >= column && column >= 1)
            line();
        current() = pad(current(), before);
    }
    std::string bytes() const
    {
        std::string out;
        for (const auto& l : m_lines) {
            out += l;
            out += "\r\n";
        }
        return out;
    }

private:
    std::vector<std::string> m_lines;
};

std::string cp(std::string_view utf8)
{
    return toWindows1252(utf8);
}

std::string twoDigits(int n)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
    return buf;
}

// The description as it fits 3100 twips on screen: the longest of its beginnings, trailing
// blanks trimmed, that fits; the first character alone when none does. `text` is the text
// as shown, measured so before it is turned into the file's code page, where a character
// the code page lacks would be measured as "?". A longer beginning is never narrower than
// a shorter one, so the longest that fits is found by halving instead of measuring every
// length.
std::string fitted(const std::string& text, const ports::TextMetrics& metrics, const ports::Font& font)
{
    // bounds[n] is the byte where the first n characters end, so a cut there never splits a UTF-8
    // character.
    const std::vector<std::size_t> bounds = characterBounds(text);
    const std::size_t chars = bounds.size() - 1;
    const auto cut = [&](std::size_t n) { return trim(text.substr(0, bounds[n])); };
    const auto fits = [&](std::size_t n) { return metrics.textWidth(cut(n), font) <= kDescriptionWidth; };
    // Leaving here on empty text guarantees the one character that bounds[1] needs below.
    if (text.empty() || fits(chars))
        return cp(text);
    // fits(lo) holds or lo == 1; fits(hi) does not.
    std::size_t lo = 1, hi = chars;
    if (!fits(lo))
        return cp(text.substr(0, bounds[1]));
    // Each round keeps lo fitting and hi not, with mid strictly between, so the loop ends at hi ==
    // lo + 1. With 7 characters of which 4 fit, mid 4 raises lo, mid 5 lowers hi, and 4 are kept.
    while (hi - lo > 1) {
        const std::size_t mid = lo + (hi - lo) / 2;
        (fits(mid) ? lo : hi) = mid;
    }
    return cp(cut(lo));
}

void headerBoxes(Page& page, const InvoiceHeader& h)
{
    page.line(rule('='));
    page.line("INVOICE NUMBER:     P.O.NUMBER:         DUE DATE:          TYPE:          TERMS:   ");
    std::string s = pad(centre(cp(h.invoiceNumber), 14), 19);
    s = pad(s + centre(cp(h.poNumber), 12), 37);
    // The shorter pad moves the type's 9 columns one to the left for this word.
    s = pad(s + centre(cp(h.dueDate), 14), equalsNoCase(h.type, "Pickup") ? 56 : 57);
    s = pad(s + centre(cp(h.type), 9), 71);
    page.line(s);
    page.line(rule('='));
}

void items(Page& page, const Invoice& invoice, const ports::TextMetrics& metrics, const ports::Font& font)
{
    // Without saved panels the rule follows the headings directly; saved panels without rows leave
    // one empty line between them.
    if (invoice.savedPanels <= 0)
        return;
    if (invoice.rows.empty()) {
        page.line();
        return;
    }
    int n = 0;
    for (const auto& row : invoice.rows) {
        ++n;
        std::string s = n <= 9 ? " " + std::to_string(n) + "." : std::to_string(n) + ".";
        s += (row.quantity <= 9 ? "   " : "  ") + std::to_string(row.quantity);
        s += blanks(5);
        s += fitted(trim(row.description), metrics, font);
        page.line(std::move(s));
        const std::string price = money(row.unitPrice);
        // A 6-character price starts in column 61 and ends in 66; the amount fills the next 17
        // columns, to 83. Descriptions start in column 13 while number and quantity have at most
        // two digits, so one of 49 characters reaches column 61 and the price moves to a new line.
        page.tab(67 - length(price));
        page.current() += price;
        const std::string amount = money(row.amount);
        page.current() += blanks(17 - length(amount)) + amount;
    }
}

void totalsBlock(Page& page, const Invoice& invoice)
{
    const auto& t = invoice.totals;
    const std::string m = cp(amountText(t.material)), x = cp(amountText(t.tax)), total = cp(amountText(t.total));
    const std::string b = cp(amountText(t.labor)), p = cp(amountText(t.deposit));

    // Each right part as its label and its amount, widened between the two.
    struct Right {
        std::string label, amount;
        std::ptrdiff_t size() const { return length(label) + length(amount); }
    };
    const Right material{"MATERIAL: ", m};
    const Right totalLine{"   TOTAL: ", total};
    const std::string laborCaption = trim(t.laborCaption);
    // The leading blanks bring the usual labels to 10 characters, so their colons line up; another
    // caption is used in capitals at its own length.
    Right labor{"", b};
    if (equalsNoCase(laborCaption, "Labor"))
        labor.label = "   LABOR: ";
    else if (equalsNoCase(laborCaption, "Misc."))
        labor.label = "    MISC: ";
    else
        labor.label = cp(base::toUpperAscii(laborCaption)) + ": ";
    const std::string depositCaption = trim(t.depositCaption);
    const Right deposit{
        (equalsNoCase(depositCaption, "Deposit") ? " " : "") + cp(base::toUpperAscii(depositCaption)) + ": ", p};
    // The widest of these four sets w, and widened fills the others between label and amount:
    // beside a total of 19, a labor part of 16 gets 3 blanks. The tax is not among them and is
    // fitted below.
    const std::ptrdiff_t w = std::max({material.size(), totalLine.size(), labor.size(), deposit.size()});
    const auto widened = [&](const Right& r) { return r.label + blanks(w - r.size()) + r.amount; };

    const std::string taxAmount = t.taxesIncluded ? x : "$0.00";
    const Right taxBase{"     TAX: ", taxAmount};
    std::string tax = taxBase.label + taxAmount;
    // The short label leaves 5 columns for the rate put in front: with w 19 and a 5-character
    // amount, 4 blanks go in and the text is 14 long. A tax part already as wide as w keeps its
    // full label.
    if (taxBase.size() < w)
        tax = "TAX: " + blanks(w - taxBase.size()) + taxAmount;
    tax = (t.taxesIncluded ? "(" + cp(pricing::shownRateText(t.taxRate.shown)) + ")" : std::string("(0%)")) + tax;

    std::string first;
    if (!t.windows)
        first = "|                COMMENTS" + blanks(25) + " |";
    else
        first = pad("| " + cp(windowCount(t)) + " Wds" + " |        COMMENTS", 50) + " |";
    // A comment of up to 48 characters keeps the closing bar in column 52. at(k) throws for a
    // missing entry, so four comments must exist, even if empty.
    const auto commentBox = [&](std::size_t k) { return pad("| " + cp(invoice.comments.at(k)), 50) + " |"; };

    const std::array<std::pair<std::string, std::string>, 5> lines{{
        {first, widened(material)},
        {commentBox(0), tax},
        {commentBox(1), widened(totalLine)},
        {commentBox(2), widened(labor)},
        {commentBox(3), widened(deposit)},
    }};
    // The gap takes up the difference so that the right part ends in column 83: 52 and 19
    // characters leave 12 blanks.
    for (const auto& [left, right] : lines)
        page.line(left + blanks(static_cast<std::ptrdiff_t>(kWidth) - length(left) - length(right)) + right);

    const std::string due = "AMOUNT DUE: " + cp(amountText(t.amountDue));
    // 84 is one more than the width because tab counts from 1: 21 characters start in column 63
    // and end in 83.
    const std::ptrdiff_t column = 84 - length(due);
    page.line();
    page.tab(column);
    page.current() += std::string(due.size(), '=');
    page.line();
    page.tab(column);
    page.current() += due;
}

} // namespace

std::string textInvoiceName(const InvoiceHeader& header)
{
    std::string name = trim(header.customer[0]);
    if (equalsNoCase(name, "Same"))
        name.clear();
    if (name.empty())
        name = trim(header.billTo[0]);
    if (name.empty())
        return std::string(kProduct);
    const bool refused = std::any_of(name.begin(), name.end(), [](char c) {
        // Unsigned, since the bytes of UTF-8 letters beyond ASCII may be negative as char and
        // would pass for control characters.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos;
    });
    const bool onlyDots = name.find_first_not_of('.') == std::string::npos;
    // 255 bytes is what the usual Linux file systems take for one name, and the temporary
    // file beside it adds 13 to the name with its extension.
    const bool tooLong = name.size() + 4 + 13 > 255;
    if (refused || onlyDots || tooLong)
        return std::string(kProduct);
    return name;
}

std::filesystem::path textInvoicePath(const std::filesystem::path& programFolder, const InvoiceHeader& header)
{
    return programFolder / kTextFilesFolder / (textInvoiceName(header) + ".wri");
}

base::Result<std::filesystem::path> ensureTextFilesFolder(const std::filesystem::path& programFolder)
{
    namespace fs = std::filesystem;
    const fs::path folder = programFolder / kTextFilesFolder;
    std::error_code ec;
    // Makes one level only, so programFolder must exist. True means the folder is new; false with
    // ec clear means something was there already, and the last branch checks that it is a folder.
    if (fs::create_directory(folder, ec)) {
        // A new folder is the user's alone; one that exists keeps the mode the user gave it.
        fs::permissions(folder, fs::perms::owner_all, ec);
        if (ec)
            return base::fileError(ec, "cannot set the mode of " + folder.string());
    } else if (ec) {
        return base::fileError(ec, "cannot create " + folder.string());
    } else if (!fs::is_directory(folder, ec)) {
        return base::Error{base::errc::kFileAccess, "not a folder: " + folder.string()};
    }
    return folder;
}

base::Result<std::filesystem::path> writeTextInvoice(const std::filesystem::path& programFolder,
                                                     const InvoiceHeader& header, std::string_view bytes)
{
    if (auto folder = ensureTextFilesFolder(programFolder); !folder)
        return folder.error();
    const auto file = textInvoicePath(programFolder, header);
    if (auto r = base::writeFileReplacing(file, bytes, base::userModeFor(file)); !r)
        return r.error();
    return file;
}

std::string textInvoice(const Invoice& invoice, const ports::TextMetrics& metrics, const ports::Font& windowFont)
{
    Page page;
    page.line();
    std::string company = invoice.company[0];
    // This name prints as blanks, but its line stays, so the rows below do not move.
    if (equalsNoCase(company, "Orvane"))
        company.clear();
    // This line is centred in 84 columns, the next three in 83: a 6-character name gets 39 blanks
    // here and would get 38 there.
    page.line(centre(cp(company), 84));
    for (std::size_t i = 1; i < 4; ++i)
        page.line(centre(cp(invoice.company[i]), 83));
    const auto& d = invoice.today;
    page.line(blanks(69) + "Date: " + twoDigits(d.month) + "/" + twoDigits(d.day) + "/" + twoDigits(d.year));
    page.line();

    const auto& h = invoice.header;
    // Customer text starts in column 53 on all four lines, after 42 padded columns and a
    // 10-character label or as many blanks. Bill To text has 33 columns before it pushes that
    // aside.
    page.line(pad("Bill To: " + cp(h.billTo[0]), 42) + "Customer: " + cp(h.customer[0]));
    for (std::size_t k = 1; k < 4; ++k)
        page.line(pad(blanks(9) + cp(h.billTo[k]), 42) + blanks(10) + cp(h.customer[k]));
    page.line();
    page.line();

    headerBoxes(page, h);
    page.line();
    page.line(rule('='));
    page.line("NO:  QTY:        DESCRIPTION:                         PANEL PRICE:          AMOUNT:");
    items(page, invoice, metrics, windowFont);
    page.line(rule('='));
    totalsBlock(page, invoice);
    page.line(rule('_'));
    page.line();
    page.line(blanks(27) + "    " + std::string(kProduct));
    page.line(blanks(23) + cp(kCopyright));
    return page.bytes();
}

} // namespace lumenar::documents
