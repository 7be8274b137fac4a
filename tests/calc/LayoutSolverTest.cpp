/*
 * Solves panels of many sizes and compares the block split, block counts, vent widths and heights,
 * and chooser texts with tables and with a separate calculation. solved() fills a PanelState with
 * the typed and the even sizes, which have to be there before solveBlocks() runs, and small
 * helpers reduce the result to plain vectors. The tables pin single panels in full. The loops run
 * through the even sizes from 6 to 998 and check the split by simple search or by adding it up, so
 * they also reach sizes that no table row holds.
 */
#include "calc/LayoutSolver.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace lumenar::calc {
namespace {

using Vents = std::vector<std::pair<std::string, int>>;

// The caller's part of a solve: typed sizes, layout sizes rounded down to even.
PanelState solved(int typedWidth, int typedHeight)
{
    PanelState p;
    p.LblSize = {std::to_string(typedWidth), std::to_string(typedHeight)};
    // 49 becomes 48, while the text above keeps 49. Both matter: 33 x 12 has the same even size as
    // 32 x 12 but gets fewer vents.
    p.LblSz = {typedWidth - typedWidth % 2, typedHeight - typedHeight % 2};
    solveBlocks(p);
    return p;
}

// The vents that fit as (name, half blocks), in chooser order.
Vents fits(const PanelState& p)
{
    Vents out;
    for (const auto& v : p.layout.vents)
        out.emplace_back(v.text(), v.halfBlocks);
    return out;
}

// The split as the four block numbers: 8-inch across, 8-inch up, 6-inch across, 6-inch up.
std::vector<int> blkNum(const PanelState& p)
{
    const Layout& l = p.layout;
    return {l.across.n8, l.up.n8, l.across.n6, l.up.n6};
}

std::vector<std::string> chooser(const Vents& vents)
{
    // The solid panel comes first, so the vent at index i stands at chooser index i + 1. Each text
    // starts with a space.
    std::vector<std::string> out{" Solid"};
    for (const auto& v : vents)
        out.push_back(" " + v.first);
    return out;
}

// Smallest 6-inch count that divides the rest into 8-inch blocks, skipping odd/odd
// combinations of three or more 8-inch blocks when asked: an independent reading of the split.
BlockSplit fewestSixes(int size, bool symmetric)
{
    // Counts up from no 6-inch blocks, so the first hit has the fewest. For 30, one six leaves 24,
    // or three eights: that is the answer {3, 1} unless symmetric is set. Then odd/odd is skipped,
    // two to four sixes leave no multiple of 8, and five give {0, 5}.
    for (int n6 = 0; 6 * n6 <= size; ++n6) {
        const int rest = size - 6 * n6;
        if (rest % 8 != 0)
            continue;
        const int n8 = rest / 8;
        // Four sixes are as long as three eights, so the next candidate has four more sixes and
        // three fewer eights. With a single 8-inch block that exchange is impossible, which is why
        // 14 stays {1, 1} and 26 stays {1, 3}.
        if (symmetric && n6 % 2 == 1 && n8 % 2 == 1 && n8 >= 3)
            continue;
        return {n8, n6};
    }
    // Reached for sizes that cannot be built, such as 10. Negative counts cannot be mistaken for a
    // real split.
    return {-1, -1};
}

TEST(BlockSplit, WidthAndHeightExamples)
{
    struct Case {
        int size;
        BlockSplit width;
        BlockSplit height;
    };
    // Width and height differ only where the fewest sixes would give an odd/odd split with three
    // or more eights. For 990 the height takes 123 eights and one six, while the width moves on to
    // 120 and five.
    const Case cases[] = {
        {30, {0, 5}, {3, 1}},    {42, {0, 7}, {3, 3}}, {46, {2, 5}, {5, 1}},      {58, {2, 7}, {5, 3}},
        {62, {4, 5}, {7, 1}},    {14, {1, 1}, {1, 1}}, {26, {1, 3}, {1, 3}},      {48, {6, 0}, {6, 0}},
        {100, {11, 2}, {11, 2}}, {64, {8, 0}, {8, 0}}, {6, {0, 1}, {0, 1}},       {12, {0, 2}, {0, 2}},
        {18, {0, 3}, {0, 3}},    {8, {1, 0}, {1, 0}},  {998, {124, 1}, {124, 1}}, {990, {120, 5}, {123, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        const BlockSplit w = splitWidth(c.size);
        const BlockSplit h = splitHeight(c.size);
        EXPECT_EQ(w.n8, c.width.n8);
        EXPECT_EQ(w.n6, c.width.n6);
        EXPECT_EQ(h.n8, c.height.n8);
        EXPECT_EQ(h.n6, c.height.n6);
    }
}

TEST(BlockSplit, EveryLayoutSizeSplitsWithFewestSixInchBlocks)
{
    for (int size = 6; size <= 998; size += 2) {
        // 10 is the only even size from 6 up that 8-inch and 6-inch blocks cannot make: it leaves
        // 2 after an eight and 4 after a six.
        if (size == 10)
            continue;
        SCOPED_TRACE(size);
        const BlockSplit w = splitWidth(size);
        const BlockSplit h = splitHeight(size);
        EXPECT_EQ(8 * w.n8 + 6 * w.n6, size);
        EXPECT_EQ(8 * h.n8 + 6 * h.n6, size);
        EXPECT_EQ(w, fewestSixes(size, true));
        EXPECT_EQ(h, fewestSixes(size, false));
    }
}

TEST(VentHeights, FollowTheRowsThePanelHas)
{
    struct Case {
        BlockSplit rows;
        std::vector<int> heights;
    };
    // The order counts as well as the values: 8 comes before 6 when there is an 8-inch row, and
    // the vent lists follow this order. Not every sum of rows is a vent height: {1, 2} could make
    // 20 and {2, 1} could make 22, but neither is expected.
    const Case cases[] = {
        {{0, 1}, {6}},
        {{1, 0}, {8}},
        {{8, 0}, {8, 16, 24}},
        {{1, 1}, {8, 6, 14}},
        {{2, 1}, {8, 6, 14, 16}},
        {{0, 2}, {6, 12}},
        {{1, 2}, {8, 6, 12, 14}},
        {{0, 3}, {6, 12, 18}},
        {{2, 3}, {8, 6, 12, 14, 16, 18}},
        {{11, 3}, {8, 6, 12, 14, 16, 18, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows.n8 << " eights, " << c.rows.n6 << " sixes");
        EXPECT_EQ(ventHeights(c.rows), c.heights);
    }
}

TEST(SolveBlocks, ExamplePanels)
{
    struct Case {
        int width, height;
        std::vector<int> blkNum; // A8, U8, A6, U6
        std::vector<int> counts; // 8x8, 6x8, 6x6
        std::vector<VentWidth> widths;
        // In these panels a width that needs half blocks is listed only at heights made of whole
        // 8-inch rows: in 22 x 14 the width 14 needs 2 and appears as 14x8, but not as 14x6 or
        // 14x14.
        Vents vents;
    };
    // The number beside a vent grows with the 8-inch rows it spans: in 48 x 64 the width 24 needs
    // 2 half blocks a row, so 24x8 has 2, 24x16 has 4 and 24x24 has 6. An 8-inch vent among 6-inch
    // rows goes by its width instead, as 24x8 with 3 in 36 x 18.
    const Case cases[] = {
        {48,
         64,
         {6, 8, 0, 0},
         {48, 0, 0},
         {{16, 0}, {24, 2}, {32, 0}, {8, 2}},
         {{"16x8", 0},
          {"24x8", 2},
          {"32x8", 0},
          {"8x8", 2},
          {"16x16", 0},
          {"24x16", 4},
          {"32x16", 0},
          {"8x16", 4},
          {"16x24", 0},
          {"24x24", 6},
          {"32x24", 0},
          {"8x24", 6}}},
        {24,
         24,
         {3, 3, 0, 0},
         {9, 0, 0},
         {{16, 2}, {24, 0}, {8, 0}},
         {{"16x8", 2},
          {"24x8", 0},
          {"8x8", 0},
          {"16x16", 4},
          {"24x16", 0},
          {"8x16", 0},
          {"16x24", 6},
          {"24x24", 0},
          {"8x24", 0}}},
        {30,
         48,
         {0, 6, 5, 0},
         {0, 30, 0},
         {{18, 0}, {22, 2}, {6, 0}},
         {{"18x8", 0},
          {"22x8", 2},
          {"6x8", 0},
          {"18x16", 0},
          {"22x16", 4},
          {"6x16", 0},
          {"18x24", 0},
          {"22x24", 6},
          {"6x24", 0}}},
        {32,
         12,
         {4, 0, 0, 2},
         {0, 8, 0},
         {{16, 0}, {24, 2}, {32, 0}, {8, 2}},
         {{"16x6", 0}, {"32x6", 0}, {"16x8", 2}, {"32x8", 4}, {"16x12", 0}, {"32x12", 0}}},
        {36,
         18,
         {3, 0, 2, 3},
         {0, 9, 6},
         {{24, 0}, {16, 2}, {20, 0}, {8, 0}},
         {{"24x8", 3},
          {"24x6", 0},
          {"20x6", 0},
          {"8x8", 1},
          {"8x6", 0},
          {"24x12", 0},
          {"20x12", 0},
          {"8x12", 0},
          {"24x18", 0},
          {"20x18", 0},
          {"8x18", 0}}},
        {22,
         14,
         {2, 1, 1, 1},
         {2, 3, 1},
         {{22, 0}, {14, 2}, {6, 0}},
         {{"22x8", 0}, {"14x8", 2}, {"6x8", 0}, {"22x6", 0}, {"6x6", 0}, {"22x14", 0}, {"6x14", 0}}},
        {6, 6, {0, 0, 1, 1}, {0, 0, 1}, {{6, 0}}, {{"6x6", 0}}},
        {14, 6, {1, 0, 1, 1}, {0, 1, 1}, {{14, 0}, {6, 2}}, {{"14x6", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const PanelState p = solved(c.width, c.height);
        const Layout& l = p.layout;
        EXPECT_EQ(blkNum(p), c.blkNum);
        // The counts are products of the split. For 36 x 18, three eights and two sixes across
        // meet three sixes up: no 8x8, 3 * 3 = 9 of 6x8 and 2 * 3 = 6 of 6x6.
        EXPECT_EQ((std::vector<int>{l.solid.b8x8, l.solid.b6x8, l.solid.b6x6}), c.counts);
        EXPECT_EQ(l.solid.b4x8, 0);
        // Until a vent is chosen the vented panel is the solid one.
        EXPECT_EQ(l.vented, l.solid);
        EXPECT_EQ(l.widths, c.widths);
        EXPECT_EQ(fits(p), c.vents);
        EXPECT_EQ(p.CmbVentItems, chooser(c.vents));
        // No entry is selected after a solve; index 0 would already be the solid panel.
        EXPECT_EQ(p.CmbVentIndex, -1);
    }
}

TEST(SolveBlocks, ListTextsAndCandidateHeights)
{
    const PanelState p = solved(48, 64);
    // Stops the test before the indexing below could read past the end of a short list.
    ASSERT_GE(p.layout.vents.size(), 2u);
    EXPECT_EQ(p.layout.vents[0], (VentFit{16, 8, 0}));
    EXPECT_EQ(p.layout.vents[1], (VentFit{24, 8, 2}));
    EXPECT_EQ(p.CmbVentItems[1], " 16x8");
    EXPECT_EQ(p.layout.widths[1], (VentWidth{24, 2}));
    EXPECT_EQ(p.layout.ventHeights, (std::vector<int>{8, 16, 24}));

    const PanelState q = solved(36, 18);
    EXPECT_EQ(q.layout.ventHeights, (std::vector<int>{6, 12, 18}));
}

TEST(SolveBlocks, LargePanelCounts)
{
    const PanelState p = solved(100, 100);
    EXPECT_EQ(blkNum(p), (std::vector<int>{11, 11, 2, 2}));
    // 11 * 11 = 121 full blocks, 11 * 2 + 2 * 11 = 44 of 6x8, 2 * 2 = 4 of 6x6, and no half
    // blocks.
    EXPECT_EQ(p.layout.solid, (BlockCounts<int>{121, 44, 4, 0}));
}

TEST(SolveBlocks, OddTypedSizesUseTheEvenLayout)
{
    const PanelState odd = solved(49, 65);
    const PanelState even = solved(48, 64);
    EXPECT_EQ(blkNum(odd), blkNum(even));
    EXPECT_EQ(odd.layout.solid, even.layout.solid);
    EXPECT_EQ(odd.layout.ventHeights, even.layout.ventHeights);
    EXPECT_EQ(odd.layout.widths, even.layout.widths);
    EXPECT_EQ(fits(odd), fits(even));
    EXPECT_EQ(odd.CmbVentItems, even.CmbVentItems);
}

// 8-inch-high vents in panels of 6-inch rows depend on the typed width / 16 and go in at
// fixed positions.
TEST(SolveBlocks, EightInchVentsInPanelsOfSixInchRows)
{
    struct Case {
        int width, height;
        Vents vents;
    };
    // An added 8-inch vent takes one half block per 8 inches of its width: 8x8 has 1, 16x8 has 2,
    // 24x8 has 3 and 32x8 has 4. Its place in the list is part of what is checked, since fits()
    // keeps the order.
    const Case cases[] = {
        // whole: 16x8 and 32x8
        {32, 12, {{"16x6", 0}, {"32x6", 0}, {"16x8", 2}, {"32x8", 4}, {"16x12", 0}, {"32x12", 0}}},
        {16, 12, {{"16x6", 0}, {"16x12", 0}, {"16x8", 2}}},
        // .75
        {44,
         18,
         {{"16x8", 2},
          {"16x6", 0},
          {"32x6", 0},
          {"32x8", 4},
          {"12x6", 0},
          {"16x12", 0},
          {"32x12", 0},
          {"12x12", 0},
          {"16x18", 0},
          {"32x18", 0},
          {"12x18", 0}}},
        // .5: 24x8 then 8x8, each at position 2 with two 6-inch rows
        {24, 12, {{"24x6", 0}, {"8x6", 0}, {"8x8", 1}, {"24x8", 3}, {"24x12", 0}, {"8x12", 0}}},
        {8, 18, {{"8x6", 0}, {"8x12", 0}, {"8x18", 0}, {"8x8", 1}}},
        // .25 with a single 8-inch column: only 8x8
        {20, 12, {{"8x6", 0}, {"20x6", 0}, {"8x8", 1}, {"8x12", 0}, {"20x12", 0}}},
        // odd typed width, and a width 16k + 2: nothing added
        {33, 12, {{"16x6", 0}, {"32x6", 0}, {"16x12", 0}, {"32x12", 0}}},
        {25, 12, {{"24x6", 0}, {"8x6", 0}, {"24x12", 0}, {"8x12", 0}}},
        {34, 12, {{"18x6", 0}, {"22x6", 0}, {"6x6", 0}, {"18x12", 0}, {"22x12", 0}, {"6x12", 0}}},
        // one 8-inch row already: nothing added
        {32,
         20,
         {{"16x8", 0},
          {"24x8", 2},
          {"32x8", 0},
          {"8x8", 2},
          {"16x6", 0},
          {"32x6", 0},
          {"16x12", 0},
          {"32x12", 0},
          {"16x14", 0},
          {"32x14", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const PanelState p = solved(c.width, c.height);
        EXPECT_EQ(fits(p), c.vents);
        EXPECT_EQ(p.CmbVentItems, chooser(c.vents));
    }
}

TEST(SolveBlocks, ClearsTheEarlierResult)
{
    PanelState p = solved(48, 64);
    // Leftovers that a solve has to replace rather than add to: an extra height, taken blocks,
    // changed vented counts and a selected vent. The lists of the larger panel are still there
    // too.
    p.layout.ventHeights.push_back(24);
    p.layout.taken = {3, 1, 1};
    p.layout.vented.b4x8 = 4;
    p.layout.vented.b8x8 = 40;
    p.CmbVentIndex = 3;
    // Text and number have to change together, as solved() sets them, or the solver would see two
    // different panels.
    p.LblSize = {"14", "6"};
    p.LblSz = {14, 6};
    solveBlocks(p);
    const PanelState fresh = solved(14, 6);
    EXPECT_EQ(p.layout.ventHeights, fresh.layout.ventHeights);
    EXPECT_EQ(p.layout.taken, VentTaken{});
    EXPECT_EQ(p.layout.widths, fresh.layout.widths);
    EXPECT_EQ(fits(p), fits(fresh));
    EXPECT_EQ(p.CmbVentItems, fresh.CmbVentItems);
    EXPECT_EQ(p.layout.vented.b8x8, 0);
    EXPECT_EQ(p.layout.vented.b4x8, 0);
    EXPECT_EQ(p.CmbVentIndex, -1);
}

// True for 0 as well, which stands for a vent that leaves nothing beside it; false for 2, 4 and
// 10.
bool buildable(int inches)
{
    for (int n6 = 0; 6 * n6 <= inches; ++n6)
        if ((inches - 6 * n6) % 8 == 0)
            return true;
    return false;
}

// Every accepted panel gets a layout that adds up, a vent list with a centred vent that
// needs no half blocks, and only vents that fit the panel.
TEST(SolveBlocks, EveryLayoutSizeGivesAUsableLayout)
{
    for (int width = 6; width <= 998; width += 2) {
        if (width == 10)
            continue;
        for (int height = 6; height <= 998; height += 2) {
            if (height == 10)
                continue;
            PanelState p;
            p.LblSize = {std::to_string(width), std::to_string(height)};
            p.LblSz = {width, height};
            solveBlocks(p);
            const Layout& l = p.layout;
            const int a8 = l.across.n8, u8 = l.up.n8, a6 = l.across.n6, u6 = l.up.n6;
            // Plain conditions report only failures, as the loops cover 496 widths by 496 heights,
            // or 246,016 panels.
            if (8 * a8 + 6 * a6 != width || 8 * u8 + 6 * u6 != height) {
                ADD_FAILURE() << width << "x" << height << " splits wrongly";
                continue;
            }
            if (l.vents.empty() || p.CmbVentItems.size() != l.vents.size() + 1) {
                ADD_FAILURE() << width << "x" << height << " has no vent sizes";
                continue;
            }
            // The widths depend on the width only: check them once per width.
            if (height != 6)
                continue;
            SCOPED_TRACE(width);
            bool centredWithoutHalves = false;
            for (const auto& [w, k] : l.widths) {
                centredWithoutHalves |= k == 0;
                // What is left beside the vent and its k half blocks of 4 inches has to split into
                // two equal, buildable sides. For 48 with w = 24 and k = 2 that is 48 - 24 - 8 =
                // 16, so 8 inches on each side.
                const int side = width - w - 4 * k;
                EXPECT_TRUE(side >= 0 && side % 2 == 0 && buildable(side / 2)) << w << "  " << k;
            }
            EXPECT_TRUE(centredWithoutHalves);
        }
    }
}

} // namespace
} // namespace lumenar::calc
