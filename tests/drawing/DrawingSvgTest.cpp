// The drawing file's SVG, read back as a drawing program would: its rectangles and their
// classes are the drawing's pieces, measured in inches.
#include "drawing/DrawingSvg.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

namespace lumenar::drawing {
namespace {

// Checks the text of drawingSvg by pulling it apart with regular expressions instead of an XML
// parser. The helpers cut out rect elements, attributes and the text between two marks, and return
// "(none)" when an attribute or opening mark is absent. The tests build a drawing, from a plan or
// by hand, render it and compare what is read back with the drawing's own pieces and counts.
struct SvgRect {
    std::string cls;
    Rect at;
};

// The whitespace required before the name keeps "width" from matching inside a longer name such as
// "stroke-width". A missing number comes back as "(none)", on which std::stoi in rectsOf throws.
std::string attribute(const std::string& element, const std::string& name)
{
    std::smatch m;
    const std::regex re("\\s" + name + "=\"([^\"]*)\"");
    return std::regex_search(element, m, re) ? m[1].str() : std::string("(none)");
}

// Finds only self-closing rects and keeps their document order, which the first test relies on to
// pair rect i with piece i.
std::vector<SvgRect> rectsOf(const std::string& svg)
{
    std::vector<SvgRect> rects;
    const std::regex element("<rect\\b[^>]*/>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
        const std::string e = it->str();
        rects.push_back({attribute(e, "class"),
                         {std::stoi(attribute(e, "x")), std::stoi(attribute(e, "y")), std::stoi(attribute(e, "width")),
                          std::stoi(attribute(e, "height"))}});
    }
    return rects;
}

std::string between(const std::string& svg, const std::string& open, const std::string& close)
{
    const auto from = svg.find(open);
    if (from == std::string::npos)
        return "(none)";
    const auto start = from + open.size();
    // If the closing mark is missing, the count is still huge, so substr returns everything to the
    // end.
    return svg.substr(start, svg.find(close, start) - start);
}

// A 44 x 38 panel with a 24x16 vent: 8-inch and 6-inch columns, a 6-inch course at the top,
// and a half block standing on each side of the vent in both its courses.
PanelDrawing ventedPanel()
{
    PanelPlan plan;
    plan.width = 44;
    plan.height = 38;
    plan.across = {4, 2};
    plan.up = {4, 1};
    plan.vent = {24, 16};
    plan.halfBlocks = 4;
    // Full 8-inch courses hold 4 x 4 = 16 8x8 blocks; vent and half blocks span 32 inches over two
    // courses, replacing 8 and leaving 8. The 6x8 count is 2 x 4 standing plus 4 in the top
    // course, 12; the 6x6 count is 2 x 1.
    plan.priced = {8, 12, 2, 4};
    return drawPanel(plan);
}

TEST(DrawingSvg, everyPieceIsOneRectOfItsClassAtItsMeasureInInches)
{
    const PanelDrawing d = ventedPanel();
    ASSERT_FALSE(d.countsAsPriced) << d.reason;
    const std::string svg = drawingSvg(d, "44 x 38 Vent (24x16) / Clear");

    // Searching backwards from position 0 can match only at the very start.
    EXPECT_EQ(svg.rfind("<?xml", 0), 0u);
    const std::string root = between(svg, "<svg", ">");
    EXPECT_EQ(attribute(root, "viewBox"), "0 0 44 38");
    EXPECT_EQ(attribute(root, "width"), "44in");
    EXPECT_EQ(attribute(root, "height"), "38in");
    EXPECT_EQ(between(svg, "<title>", "</title>"), "44 x 38 Vent (24x16) / Clear");

    const auto rects = rectsOf(svg);
    // Must stop the test on a mismatch, since the loop indexes both lists together.
    ASSERT_EQ(rects.size(), d.pieces.size());
    std::map<std::string, int> byClass;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        ++byClass[rects[i].cls];
        const Piece& p = d.pieces[i];
        const std::string item = itemName(p.kind);
        EXPECT_EQ(rects[i].cls, p.kind == PieceKind::Vent ? item : "block-" + item) << "rect " << i;
        EXPECT_EQ(rects[i].at, p.at) << "rect " << i << " of class " << rects[i].cls;
    }
    EXPECT_EQ(byClass,
              (std::map<std::string, int>{{"block-8x8", d.drawn.b8x8},
                                          {"block-6x8", d.drawn.b6x8},
                                          {"block-6x6", d.drawn.b6x6},
                                          {"block-4x8", d.drawn.b4x8},
                                          {"vent", 1}}));
    // Every kind is there, so each class above was really read back.
    EXPECT_EQ(d.drawn, (calc::BlockCounts<int>{8, 12, 2, 4}));
}

TEST(DrawingSvg, markupInTheTitleIsEscapedAndControlCharactersDropped)
{
    PanelDrawing d;
    d.outline = {0, 0, 8, 8};
    d.pieces = {{PieceKind::Block8x8, {0, 0, 8, 8}}};
    const std::string svg = drawingSvg(d, "A & B <x> \"q\"\x01\x1f");
    // Quotes stay as they are, being element text and not an attribute value.
    EXPECT_EQ(between(svg, "<title>", "</title>"), "A &amp; B &lt;x&gt; \"q\"");
    EXPECT_EQ(rectsOf(svg).size(), 1u);
}

TEST(DrawingSvg, aDrawingThatCountsAsPricedSaysWhy)
{
    PanelDrawing d = ventedPanel();
    EXPECT_EQ(drawingSvg(d, "t").find("<desc>"), std::string::npos);
    // Set by hand, because this panel's drawn and priced counts agree.
    d.countsAsPriced = true;
    d.reason = "the vent's courses are counted as 6x8 blocks";
    EXPECT_EQ(between(drawingSvg(d, "t"), "<desc>", "</desc>"),
              "Counts as priced: the vent's courses are counted as 6x8 blocks");
}

} // namespace
} // namespace lumenar::drawing
