/*
 * Turns the panels of an invoice into pages of drawing operations. Each row of the invoice is
 * paired with its saved record, drawn from it, and handed in order to a layout that picks a half
 * row, a full row or a whole page by the scale the drawing would get there. The layout then adds
 * the mortar, faces, slats, outline and caption to the last page. Its row count and half-row flag
 * carry the position from one panel to the next, so the order of the calls decides the pages.
 */
#include "documents/DrawingPages.h"

#include "drawing/DrawingColours.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumenar::documents {

namespace {

namespace colours = drawing::colours;
using drawing::PieceKind;

// Divides the grid into rows and also serves as the mark of a full page: a row count equal to it
// makes the next panel open a new one.
constexpr int kRowsPerPage = 3;
constexpr int kCellPad = 150;    // between a cell's edge and its drawing or caption
constexpr int kCaptionGap = 80;  // between a drawing and its caption
constexpr int kHeadingRule = 60; // below the heading's line
constexpr int kGridBelowRule = 150;
// A mortar joint is a quarter of an inch, and never thinner than a seventy-second of an
// inch (8 dots at 600 an inch), so the blocks stay apart on paper and in a PDF viewed small.
constexpr double kJointInches = 0.25;
constexpr int kLeastJoint = 20;
constexpr double kSlatInches = 2; // the vent's slats
constexpr int kOutlineDots = 2;
constexpr int kSlatDots = 2;
constexpr ports::Rgb kNoteColour = 0x800000;

const ports::Font kHeadingFont{"Times New Roman", 12, true, false};
const ports::Font kCaptionFont{"Times New Roman", 10, false, false};
const ports::Font kNoteFont{"Times New Roman", 9, false, true};

// Holds either a whole cell or the part of it left for the drawing, with x and y at the top left
// corner.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// How much of a page a panel takes.
enum class Room { Half, Row, Page };

// Both half blocks share one colour, and a kind without a case of its own is painted as glass.
ports::Rgb fillOf(PieceKind kind)
{
    switch (kind) {
    case PieceKind::Vent:
        return colours::kVent;
    case PieceKind::HalfBlockStanding:
    case PieceKind::HalfBlockLying:
        return colours::kHalfBlock;
    default:
        return colours::kGlass;
    }
}

// `text` with as many characters off its end as it takes to fit `width`, marked "...";
// whole UTF-8 characters only.
std::string fitted(const std::string& text, int width, const ports::Font& font, const ports::TextMetrics& metrics)
{
    if (metrics.textWidth(text, font) <= width)
        return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they must go together with the
        // byte that leads them; a cut between them would leave invalid text.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        if (!cut.empty())
            cut.pop_back();
        const std::string shown = cut + "...";
        if (metrics.textWidth(shown, font) <= width)
            return shown;
    }
    // Reached when even "..." alone is too wide, which the last round tries once nothing is left
    // of the text.
    return {};
}

// Places panels in the order they are added and never goes back to fill a gap, so the drawings
// keep the order of the invoice. The title and the metrics are held by reference and must outlive
// the layout.
class Layout {
public:
    Layout(const std::string& title, const ports::TextMetrics& metrics)
        : m_title(title)
        , m_metrics(metrics)
    {
        m_gridTop = kDrawingsTop + metrics.lineHeight(kHeadingFont) + kHeadingRule + kGridBelowRule;
        m_rowHeight = (kDrawingsBottom - m_gridTop) / kRowsPerPage;
        // Room for the note is set aside even when a panel has none, so the drawings of one row
        // stand on the same line.
        m_captionHeight = kCaptionGap + metrics.lineHeight(kCaptionFont) + metrics.lineHeight(kNoteFont);
    }

    void add(const DrawnPanel& panel)
    {
        const Room room = roomFor(panel);
        if (room == Room::Page) {
            if (m_pages.empty() || m_rows > 0)
                newPage();
            place(panel, {kDrawingsLeft, m_gridTop, kFrameWidth, kDrawingsBottom - m_gridTop});
            // Marks the page as full, so that the next panel of whatever size starts a new page.
            m_rows = kRowsPerPage;
            m_halfOpen = false;
            return;
        }
        // An open half means that a row has been begun, so m_rows - 1 is the row of the panel on
        // the left. A panel that needs more than a half passes by, and the open half stays empty.
        if (room == Room::Half && m_halfOpen) {
            place(panel, {kDrawingsLeft + kFrameWidth / 2, rowTop(m_rows - 1), kFrameWidth / 2, m_rowHeight});
            m_halfOpen = false;
            return;
        }
        if (m_pages.empty() || m_rows == kRowsPerPage)
            newPage();
        // The count before the increment is the index of the new row, 0 to 2, since a full page
        // was replaced just above.
        const int top = rowTop(m_rows++);
        m_halfOpen = room == Room::Half;
        place(panel, {kDrawingsLeft, top, m_halfOpen ? kFrameWidth / 2 : kFrameWidth, m_rowHeight});
    }

    // Moves the pages out, so it comes last, after every panel has been added.
    std::vector<ports::Page> take() { return std::move(m_pages); }

private:
    static constexpr int kFrameWidth = kDrawingsRight - kDrawingsLeft;

    int rowTop(int row) const { return m_gridTop + row * m_rowHeight; }

    // Where the drawing of a cell goes: the cell less its margins and the caption below.
    Box drawingBox(const Box& cell) const
    {
        return {cell.x + kCellPad, cell.y + kCellPad, cell.width - 2 * kCellPad,
                cell.height - 2 * kCellPad - m_captionHeight};
    }

    // Twips per inch at which the whole outline fits, the tighter direction deciding: 96 by 48
    // inches in a box 4950 by 3516 gives 51.56 across and 73.25 down, hence 51.56. The outline
    // must be larger than zero both ways.
    static double fitScale(const drawing::PanelDrawing& d, const Box& box)
    {
        return std::min(double(box.width) / d.outline.width, double(box.height) / d.outline.height);
    }

    // Tries the smallest room first and takes the first that reaches the least scale. In half a
    // row the box is 5250 - 300 = 4950 wide, so at 27 twips an inch a panel up to 183 inches wide
    // can fit, if its height does too. A panel without a usable size needs only a half for its
    // note.
    Room roomFor(const DrawnPanel& panel) const
    {
        if (!panel.drawing || panel.drawing->outline.width <= 0 || panel.drawing->outline.height <= 0)
            return Room::Half;
        const drawing::PanelDrawing& d = *panel.drawing;
        if (fitScale(d, drawingBox({0, 0, kFrameWidth / 2, m_rowHeight})) >= kLeastDrawingScale)
            return Room::Half;
        if (fitScale(d, drawingBox({0, 0, kFrameWidth, m_rowHeight})) >= kLeastDrawingScale)
            return Room::Row;
        // No scale is tested here: a panel too large even for a page is still drawn, at whatever
        // scale fits it.
        return Room::Page;
    }

    void newPage()
    {
        m_pages.emplace_back();
        m_rows = 0;
        m_halfOpen = false;
        auto& ops = m_pages.back().ops;
        ops.push_back(ports::PageText{kDrawingsLeft, kDrawingsTop,
                                      fitted(m_title, kFrameWidth, kHeadingFont, m_metrics), kHeadingFont});
        const int rule = kDrawingsTop + m_metrics.lineHeight(kHeadingFont) + kHeadingRule;
        ops.push_back(ports::PageLine{kDrawingsLeft, rule, kDrawingsRight, rule, kOutlineDots, ports::kBlack});
    }

    void place(const DrawnPanel& panel, const Box& cell)
    {
        // The reference stays good through the call to paint, which adds to the same list and
        // opens no page.
        auto& ops = m_pages.back().ops;
        const Box box = drawingBox(cell);
        std::string note;
        // The same test as in roomFor; it keeps an outline of zero size away from the division in
        // fitScale.
        if (!panel.drawing || panel.drawing->outline.width <= 0 || panel.drawing->outline.height <= 0)
            note = "No drawing: the panel's size gives no layout.";
        else {
            paint(*panel.drawing, box);
            if (panel.drawing->countsAsPriced)
                note = "Counts as priced: " + panel.drawing->reason;
        }
        const int textWidth = cell.width - 2 * kCellPad;
        const int captionTop = box.y + box.height + kCaptionGap;
        const std::string caption =
            std::to_string(panel.line) + ".  " + panel.key + "   Qty " + std::to_string(panel.quantity);
        ops.push_back(
            ports::PageText{box.x, captionTop, fitted(caption, textWidth, kCaptionFont, m_metrics), kCaptionFont});
        if (!note.empty())
            ops.push_back(ports::PageText{box.x, captionTop + m_metrics.lineHeight(kCaptionFont),
                                          fitted(note, textWidth, kNoteFont, m_metrics), kNoteFont, false,
                                          kNoteColour});
    }

    // The face to scale, centred across the box and standing on its bottom, right above the
    // caption: the mortar under it all, each piece's face inside its joints, the vent's
    // slats and a line round the whole.
    void paint(const drawing::PanelDrawing& d, const Box& box)
    {
        auto& ops = m_pages.back().ops;
        // The cap matters for small panels: 48 by 64 inches is drawn at most 2880 by 3840, however
        // much room the cell has.
        const double scale = std::min(fitScale(d, box), kMostDrawingScale);
        const int width = static_cast<int>(std::lround(d.outline.width * scale));
        const int height = static_cast<int>(std::lround(d.outline.height * scale));
        const int left = box.x + (box.width - width) / 2;
        const int top = box.y + box.height - height;
        // Edges from the inches, so that neighbours share theirs and every joint is as wide.
        const auto atX = [&](int inches) { return left + static_cast<int>(std::lround(inches * scale)); };
        const auto atY = [&](int inches) { return top + static_cast<int>(std::lround(inches * scale)); };
        const int joint = std::max(kLeastJoint, static_cast<int>(std::lround(kJointInches * scale)));
        // Each piece gives up half a joint on every side, and an odd joint of 21 is split into 10
        // and 11 so that the two halves still add up. The outer edge of the panel shows half a
        // joint of mortar.
        const int before = joint / 2, after = joint - joint / 2;

        ops.reserve(ops.size() + d.pieces.size() + 16);
        // Comes before the pieces, which cover it except at the joints.
        ops.push_back(ports::PageBox{left, top, width, height, colours::kMortar});
        for (const drawing::Piece& piece : d.pieces) {
            // At a scale of 51.5625, blocks at 0 to 8 and 8 to 16 inches meet at 412.5, rounded to
            // 413. With a joint of 20 the first ends at 403 and the second begins at 423, measured
            // from the left edge.
            const int x1 = atX(piece.at.x) + before, x2 = atX(piece.at.x + piece.at.width) - after;
            const int y1 = atY(piece.at.y) + before, y2 = atY(piece.at.y + piece.at.height) - after;
            // A piece narrower than its joint still gets a width and height of 1 instead of zero
            // or less.
            ops.push_back(ports::PageBox{x1, y1, std::max(x2 - x1, 1), std::max(y2 - y1, 1), fillOf(piece.kind)});
            if (piece.kind != PieceKind::Vent)
                continue;
            const double step = kSlatInches * scale;
            // The position stays a fraction and is rounded only for each line, so errors don't add
            // up. The limit keeps a slat from landing within half a step of the lower edge: at
            // scale 60, a vent from 10 to 470 gets slats at 130, 250 and 370.
            for (double y = y1 + step; y < y2 - step / 2; y += step) {
                const int at = static_cast<int>(std::lround(y));
                ops.push_back(ports::PageLine{x1 + joint, at, x2 - joint, at, kSlatDots, colours::kVentSlat});
            }
        }
        const int right = left + width, bottom = top + height;
        for (const auto& [x1, y1, x2, y2] :
             {std::array{left, top, right, top}, std::array{right, top, right, bottom},
              std::array{right, bottom, left, bottom}, std::array{left, bottom, left, top}})
            ops.push_back(ports::PageLine{x1, y1, x2, y2, kOutlineDots, colours::kOutline});
    }

    const std::string& m_title;
    const ports::TextMetrics& m_metrics;
    int m_gridTop = 0;
    int m_rowHeight = 0;
    int m_captionHeight = 0;
    std::vector<ports::Page> m_pages;
    int m_rows = 0;          // rows begun on the last page
    bool m_halfOpen = false; // the last row has room for one more half
};

} // namespace

// A row and its face belong together by index. A row beyond the end of the faces is kept without a
// drawing, so its number and caption are still printed.
std::vector<DrawnPanel> drawnPanels(const Invoice& invoice)
{
    std::vector<DrawnPanel> out;
    out.reserve(invoice.rows.size());
    for (std::size_t i = 0; i < invoice.rows.size(); ++i) {
        const InvoiceRow& row = invoice.rows[i];
        out.push_back({static_cast<int>(i) + 1, row.description, row.quantity,
                       i < invoice.faces.size() ? drawing::drawSavedPanel(invoice.faces[i])
                                                : std::optional<drawing::PanelDrawing>{}});
    }
    return out;
}

std::vector<ports::Page> drawingPages(const std::vector<DrawnPanel>& panels, const std::string& title,
                                      const ports::TextMetrics& metrics)
{
    Layout layout(title, metrics);
    for (const DrawnPanel& panel : panels)
        layout.add(panel);
    return layout.take();
}

} // namespace lumenar::documents
