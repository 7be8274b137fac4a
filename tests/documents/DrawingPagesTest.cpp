// The drawing pages as page operations: each checked panel's blocks one box each inside its
// cell, the cells in the printable frame, the captions under them, and the room a large
// panel takes.
#include "documents/DrawingPages.h"
#include "drawing/DrawingColours.h"
#include "support/FakeTextMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace lumenar::test {
namespace {

namespace colours = drawing::colours;
using documents::DrawnPanel;

DrawnPanel panel(int line, const std::string& size, const std::string& vent = "", int ventIdx = 0, std::int64_t qty = 1)
{
    const drawing::SavedFace face{size, vent.empty() ? "None" : vent, vent, "Center", ventIdx};
    const std::string key = size + (vent.empty() ? " Solid" : " Vent (" + vent + ")") + " / Clear";
    return {line, key, qty, drawing::drawSavedPanel(face)};
}

// What one page holds: the drawings' mortar (one box under each face), the pieces' faces by
// colour, the captions and the notes, in the order they were put down.
struct PageParts {
    std::vector<ports::PageBox> mortar;
    std::map<ports::Rgb, int> faces;
    std::vector<ports::PageBox> faceBoxes;
    std::vector<ports::PageText> captions;
    std::vector<ports::PageText> notes;
};

PageParts partsOf(const ports::Page& page)
{
    PageParts parts;
    for (const auto& op : page.ops) {
        if (const auto* box = std::get_if<ports::PageBox>(&op)) {
            if (box->colour == colours::kMortar) {
                parts.mortar.push_back(*box);
            } else {
                ++parts.faces[box->colour];
                parts.faceBoxes.push_back(*box);
            }
        } else if (const auto* text = std::get_if<ports::PageText>(&op)) {
            if (text->font.points == 10)
                parts.captions.push_back(*text);
            else if (text->font.points == 9)
                parts.notes.push_back(*text);
        }
    }
    return parts;
}

// Every operation of the page inside the frame the drawings are given.
void expectInsideTheFrame(const ports::Page& page, const ports::TextMetrics& metrics)
{
    const auto inside = [](int x, int y) {
        return x >= documents::kDrawingsLeft && x <= documents::kDrawingsRight && y >= documents::kDrawingsTop
            && y <= documents::kDrawingsBottom;
    };
    for (const auto& op : page.ops) {
        if (const auto* box = std::get_if<ports::PageBox>(&op)) {
            EXPECT_TRUE(inside(box->x, box->y) && inside(box->x + box->width, box->y + box->height))
                << box->x << "," << box->y << " " << box->width << "x" << box->height;
        } else if (const auto* line = std::get_if<ports::PageLine>(&op)) {
            EXPECT_TRUE(inside(line->x1, line->y1) && inside(line->x2, line->y2));
        } else if (const auto* text = std::get_if<ports::PageText>(&op)) {
            EXPECT_TRUE(inside(text->x, text->y)
                        && inside(text->x + metrics.textWidth(text->text, text->font),
                                  text->y + metrics.lineHeight(text->font)))
                << text->text;
        }
    }
}

// The pieces of a panel's drawing by the colour they are printed in.
std::map<ports::Rgb, int> piecesByColour(const DrawnPanel& p)
{
    std::map<ports::Rgb, int> out;
    for (const auto& piece : p.drawing->pieces) {
        const int item = drawing::pricedItem(piece.kind);
        ++out[item < 0 ? colours::kVent : item == 3 ? colours::kHalfBlock : colours::kGlass];
    }
    return out;
}

class DrawingPagesTest : public ::testing::Test {
protected:
    FakeTextMetrics metrics;
};

TEST_F(DrawingPagesTest, sixPanelsAPageEachBlockABoxUnderItsCaption)
{
    const std::vector<DrawnPanel> panels = {
        panel(1, "48 x 64", "", 0, 2),
        panel(2, "32 x 24", "24x16", 6),
        panel(3, "46 x 62"),
        panel(4, "40 x 16", "16x8", 2),
        panel(5, "36 x 18", "24x8", 1),
        panel(6, "120 x 96"),
        panel(7, "24 x 24"),
    };
    const auto pages = documents::drawingPages(panels, "Panel Drawings", metrics);
    ASSERT_EQ(pages.size(), 2u);
    std::size_t next = 0;
    for (const auto& page : pages) {
        SCOPED_TRACE(next);
        expectInsideTheFrame(page, metrics);
        const PageParts parts = partsOf(page);
        const std::size_t onPage = std::min<std::size_t>(6, panels.size() - next);
        ASSERT_EQ(parts.mortar.size(), onPage);
        ASSERT_EQ(parts.captions.size(), onPage);
        std::map<ports::Rgb, int> pieces;
        for (std::size_t i = next; i < next + onPage; ++i) {
            for (const auto& [colour, n] : piecesByColour(panels[i]))
                pieces[colour] += n;
        }
        EXPECT_EQ(parts.faces, pieces);

        for (std::size_t i = 0; i < onPage; ++i) {
            const auto& box = parts.mortar[i];
            const auto& caption = parts.captions[i];
            const DrawnPanel& p = panels[next + i];
            EXPECT_EQ(caption.text, std::to_string(p.line) + ".  " + p.key + "   Qty " + std::to_string(p.quantity));
            // Right under its drawing, within its half of the row.
            EXPECT_GT(caption.y, box.y + box.height);
            EXPECT_LT(caption.y, box.y + box.height + 300);
            const int half = (documents::kDrawingsRight - documents::kDrawingsLeft) / 2;
            EXPECT_LE(box.width, half);
            const bool right = i % 2 == 1;
            EXPECT_EQ(box.x >= documents::kDrawingsLeft + half, right) << p.key;
            // To scale: as many twips to the inch across as down.
            const auto& outline = p.drawing->outline;
            EXPECT_NEAR(double(box.width) / outline.width, double(box.height) / outline.height, 0.5) << p.key;
        }
        // Rows go down the page.
        for (std::size_t i = 2; i < onPage; ++i)
            EXPECT_GT(parts.captions[i].y, parts.captions[i - 2].y);
        next += onPage;
    }
    // A panel the size of a small window is not blown up to fill its cell.
    const ports::PageBox small = partsOf(pages[1]).mortar.front();
    EXPECT_LE(small.width, 24 * documents::kMostDrawingScale + 1);
}

TEST_F(DrawingPagesTest, aWidePanelTakesARowAndAVeryLargeOneAPage)
{
    const std::vector<DrawnPanel> panels = {panel(1, "48 x 48"), panel(2, "300 x 48"), panel(3, "48 x 48"),
                                            panel(4, "999 x 999"), panel(5, "48 x 48")};
    const auto pages = documents::drawingPages(panels, "Panel Drawings", metrics);
    ASSERT_EQ(pages.size(), 3u);
    const PageParts first = partsOf(pages[0]), second = partsOf(pages[1]), third = partsOf(pages[2]);
    ASSERT_EQ(first.captions.size(), 3u);
    ASSERT_EQ(second.captions.size(), 1u);
    ASSERT_EQ(third.captions.size(), 1u);
    EXPECT_EQ(second.captions[0].text.substr(0, 3), "4. ");
    EXPECT_EQ(third.captions[0].text.substr(0, 3), "5. ");
    // The wide one across its own row, wider than half; the panel after it in the row below.
    const int half = (documents::kDrawingsRight - documents::kDrawingsLeft) / 2;
    EXPECT_GT(first.mortar[1].width, half);
    EXPECT_GT(first.captions[1].y, first.captions[0].y);
    EXPECT_GT(first.captions[2].y, first.captions[1].y);
    // The large one drawn at no less than the least scale but its page allows.
    EXPECT_GT(second.mortar[0].height, 3 * (documents::kDrawingsBottom - documents::kDrawingsTop) / 4);
    for (const auto& page : pages)
        expectInsideTheFrame(page, metrics);
}

TEST_F(DrawingPagesTest, theMortarJointsStayOpenAtTheSmallestScale)
{
    const auto pages = documents::drawingPages({panel(1, "999 x 999", "24x24", 6)}, "Panel Drawings", metrics);
    ASSERT_EQ(pages.size(), 1u);
    auto faces = partsOf(pages[0]).faceBoxes;
    ASSERT_GT(faces.size(), 15000u);
    // Faces side by side in a course, and one above the other in a column, never touch.
    std::sort(faces.begin(), faces.end(),
              [](const auto& a, const auto& b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    for (std::size_t i = 1; i < faces.size(); ++i) {
        if (faces[i].y == faces[i - 1].y) {
            ASSERT_GE(faces[i].x - (faces[i - 1].x + faces[i - 1].width), 20) << i;
        }
    }
    std::sort(faces.begin(), faces.end(),
              [](const auto& a, const auto& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
    for (std::size_t i = 1; i < faces.size(); ++i) {
        if (faces[i].x == faces[i - 1].x) {
            ASSERT_GE(faces[i].y - (faces[i - 1].y + faces[i - 1].height), 20) << i;
        }
    }
}

TEST_F(DrawingPagesTest, aNoteSaysWhatTheDrawingCannotShowAndLongTextsAreShortened)
{
    DrawnPanel leftOut = panel(1, "48 x 40", "56x8", 40);
    DrawnPanel none = panel(2, "4 x 36");
    DrawnPanel longKey = panel(3, "48 x 64");
    longKey.key = std::string(120, 'K');
    const auto pages = documents::drawingPages({leftOut, none, longKey}, "Panel Drawings", metrics);
    ASSERT_EQ(pages.size(), 1u);
    const PageParts parts = partsOf(pages[0]);
    ASSERT_EQ(parts.notes.size(), 2u);
    EXPECT_EQ(parts.notes[0].text.substr(0, 18), "Counts as priced: ");
    EXPECT_NE(parts.notes[0].text.find("56x8"), std::string::npos) << parts.notes[0].text;
    EXPECT_EQ(parts.notes[1].text, "No drawing: the panel's size gives no layout.");
    EXPECT_EQ(parts.mortar.size(), 2u) << "nothing is drawn for a size without a layout";
    ASSERT_EQ(parts.captions.size(), 3u);
    const std::string& shortened = parts.captions[2].text;
    EXPECT_EQ(shortened.substr(0, 7), "3.  KKK");
    EXPECT_EQ(shortened.substr(shortened.size() - 3), "...");
    EXPECT_LE(metrics.textWidth(shortened, parts.captions[2].font),
              (documents::kDrawingsRight - documents::kDrawingsLeft) / 2);
    expectInsideTheFrame(pages[0], metrics);
}

} // namespace
} // namespace lumenar::test
