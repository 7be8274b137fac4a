/*
 * Checks how a panel size in inches is cut into 8-inch and 6-inch blocks and which vent sizes are
 * then offered. The splits and vent heights are tested on their own first, then through
 * solveBlocks, which reads the typed and even sizes from a PanelState and writes counts, vent
 * lists and chooser entries back into the same object. Tables fix the exact texts and their order,
 * while two sweeps over the even sizes from 6 to 998 compare the arithmetic with small helpers
 * written separately here.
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
    // 49 becomes 49 - 1 = 48, and 48 stays 48. Both sizes have to be set: the block counts follow
    // the even one, but the 8-inch vents added to 6-inch rows depend on the typed width.
    p.LblSz = {std::to_string(typedWidth - typedWidth % 2), std::to_string(typedHeight - typedHeight % 2)};
    solveBlocks(p);
    return p;
}

// Five spaces separate text and count, so 16x8 with 2 becomes "16x8     2", the form that
// ventListEntry takes apart again.
std::vector<std::string> listed(const Vents& vents)
{
    std::vector<std::string> out;
    for (const auto& [text, n] : vents)
        out.push_back(text + "     " + std::to_string(n));
    return out;
}

// " Solid" takes index 0 and each text has a leading space, so vent i of the vent list stands at
// index i + 1 here.
std::vector<std::string> chooser(const Vents& vents)
{
    std::vector<std::string> out{" Solid"};
    for (const auto& v : vents)
        out.push_back(" " + v.first);
    return out;
}

// Smallest 6-inch count that divides the rest into 8-inch blocks, skipping odd/odd
// combinations of three or more 8-inch blocks when asked: an independent reading of the split.
BlockSplit fewestSixes(int size, bool symmetric)
{
    // Counting up from zero makes the first hit the one with the fewest sixes. For 30 with the
    // symmetric rule, one six leaves 24, three eights, which is skipped as odd/odd; two, three and
    // four sixes leave 18, 12 and 6, which 8 does not divide; five leave 0, so the answer is {0,
    // 5}.
    for (int n6 = 0; 6 * n6 <= size; ++n6) {
        const int rest = size - 6 * n6;
        if (rest % 8 != 0)
            continue;
        const int n8 = rest / 8;
        // One eight with one six passes, so 14 is {1, 1} for widths and heights alike.
        if (symmetric && n6 % 2 == 1 && n8 % 2 == 1 && n8 >= 3)
            continue;
        return {n8, n6};
    }
    // Reached for a size such as 10, which has no split. Negative counts cannot equal a real
    // layout by chance.
    return {-1, -1};
}

TEST(BlockSplit, WidthAndHeightExamples)
{
    struct Case {
        int size;
        BlockSplit width;
        BlockSplit height;
    };
    // Width and height differ in the rows where the fewest sixes would give an odd/odd mix. 46 is
    // 5 eights and 1 six going up, but across it trades three eights for four sixes: 2 * 8 + 5 * 6
    // = 46.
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
    // Odd sizes are left out because sums of 8 and 6 are even. 10 is skipped because taking away
    // an 8 leaves 2 and taking away a 6 leaves 4, neither of which is a block.
    for (int size = 6; size <= 998; size += 2) {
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
    // The comparison is by order too: 8 leads when there is an 8-inch row, the other heights
    // ascend, and none here is above 24. 14 needs one row of each kind, and 18 needs three 6-inch
    // rows.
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
        std::vector<std::string> blkNum; // A8, U8, A6, U6
        std::vector<std::string> counts; // 8x8, 6x8, 6x6
        std::vector<std::string> widths;
        Vents vents;
    };
    // Solid counts multiply columns by rows: 22x14 has 2 eights and 1 six across, 1 and 1 up, so 2
    // * 1 = 2 full blocks, 2 * 1 + 1 * 1 = 3 of 6x8 and 1 * 1 = 1 of 6x6. The number after a vent
    // width counts 4-inch halves per 8-inch course: a 24 in a 48 leaves 12 a side, an 8 and a
    // half, hence 2. The 24x16 spans two courses and needs 4.
    const Case cases[] = {
        {48,
         64,
         {"6", "8", "0", "0"},
         {"48", "0", "0"},
         {"16  0", "24  2", "32  0", "8  2"},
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
         {"3", "3", "0", "0"},
         {"9", "0", "0"},
         {"16  2", "24  0", "8  0"},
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
         {"0", "6", "5", "0"},
         {"0", "30", "0"},
         {"18  0", "22  2", "6  0"},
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
         {"4", "0", "0", "2"},
         {"0", "8", "0"},
         {"16  0", "24  2", "32  0", "8  2"},
         {{"16x6", 0}, {"32x6", 0}, {"16x8", 2}, {"32x8", 4}, {"16x12", 0}, {"32x12", 0}}},
        {36,
         18,
         {"3", "0", "2", "3"},
         {"0", "9", "6"},
         {"24  0", "16  2", "20  0", "8  0"},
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
         {"2", "1", "1", "1"},
         {"2", "3", "1"},
         {"22  0", "14  2", "6  0"},
         {{"22x8", 0}, {"14x8", 2}, {"6x8", 0}, {"22x6", 0}, {"6x6", 0}, {"22x14", 0}, {"6x14", 0}}},
        {6, 6, {"0", "0", "1", "1"}, {"0", "0", "1"}, {"6  0"}, {{"6x6", 0}}},
        {14, 6, {"1", "0", "1", "1"}, {"0", "1", "1"}, {"14  0", "6  2"}, {{"14x6", 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const PanelState p = solved(c.width, c.height);
        EXPECT_EQ(std::vector<std::string>(p.LblBlkNum.begin(), p.LblBlkNum.end()), c.blkNum);
        EXPECT_EQ((std::vector<std::string>{p.Lbl8x8, p.Lbl6x8, p.Lbl6x6}), c.counts);
        EXPECT_EQ(p.Lbl4x8, "0");
        // Until a vent is chosen the vented panel is the solid one.
        EXPECT_EQ((std::vector<std::string>{p.LblVent8x8, p.LblVent6x8, p.LblVent6x6, p.LblVent4x8}),
                  (std::vector<std::string>{p.Lbl8x8, p.Lbl6x8, p.Lbl6x6, "0"}));
        EXPECT_EQ(p.VentList0, c.widths);
        // In these panels a width that needs halves is offered only at heights of 8, 16 or 24:
        // 22x14 has a 14x8 but no 14x6 or 14x14.
        EXPECT_EQ(p.VentList1, listed(c.vents));
        EXPECT_EQ(p.CmbVentItems, chooser(c.vents));
        // The solver leaves nothing selected. Typing the same 48 x 64 in SizeEntryTest ends with
        // index 0, so the selection is made after the solve.
        EXPECT_EQ(p.CmbVentIndex, -1);
    }
}

TEST(SolveBlocks, ListTextsAndCandidateHeights)
{
    const PanelState p = solved(48, 64);
    // Stops the test here if the list is too short, since the next lines read its first two
    // entries by index.
    ASSERT_GE(p.VentList1.size(), 2u);
    EXPECT_EQ(p.VentList1[0], "16x8     0");
    EXPECT_EQ(p.VentList1[1], "24x8     2");
    EXPECT_EQ(p.CmbVentItems[1], " 16x8");
    // The width list puts two spaces before the count, where the vent list has five.
    EXPECT_EQ(p.VentList0[1], "24  2");
    const std::array<std::string, 7> heights{"8", "16", "24", "", "", "", ""};
    // There are seven fixed slots, and those without a height hold empty text.
    EXPECT_EQ(p.LblVentSize, heights);

    // 36x18 also offers 24x8 and 8x8 vents, yet 8 is not among its heights: the added 8-inch vents
    // go into the vent list only.
    const PanelState q = solved(36, 18);
    const std::array<std::string, 7> sixRows{"6", "12", "18", "", "", "", ""};
    EXPECT_EQ(q.LblVentSize, sixRows);
}

TEST(SolveBlocks, LargePanelCounts)
{
    // 100 is 11 eights and 2 sixes both ways: 11 * 11 = 121 full blocks, 11 * 2 + 2 * 11 = 44 of
    // 6x8 and 2 * 2 = 4 of 6x6.
    const PanelState p = solved(100, 100);
    EXPECT_EQ(p.LblBlkNum, (std::array<std::string, 4>{"11", "11", "2", "2"}));
    EXPECT_EQ(p.Lbl8x8, "121");
    EXPECT_EQ(p.Lbl6x8, "44");
    EXPECT_EQ(p.Lbl6x6, "4");
}

TEST(SolveBlocks, OddTypedSizesUseTheEvenLayout)
{
    // The lists can match because 64 splits into 8-inch rows only. In a panel of 6-inch rows the
    // odd width would matter, as 33x12 and 32x12 show in the next test.
    const PanelState odd = solved(49, 65);
    const PanelState even = solved(48, 64);
    EXPECT_EQ(odd.LblBlkNum, even.LblBlkNum);
    EXPECT_EQ(odd.Lbl8x8, even.Lbl8x8);
    EXPECT_EQ(odd.Lbl6x8, even.Lbl6x8);
    EXPECT_EQ(odd.Lbl6x6, even.Lbl6x6);
    EXPECT_EQ(odd.LblVentSize, even.LblVentSize);
    EXPECT_EQ(odd.VentList0, even.VentList0);
    EXPECT_EQ(odd.VentList1, even.VentList1);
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
    // The group is the fraction left by width / 16: 32 gives 2.0, 44 gives 2.75, 24 gives 1.5 and
    // 20 gives 1.25. 33, 25 and 34 give 2.0625, 1.5625 and 2.125 and match no group. The count of
    // an added vent is its width / 8, so 16x8 has 2 and 24x8 has 3. In 24x12 the second insertion
    // at position 2 pushes the first one to position 3.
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
        EXPECT_EQ(p.VentList1, listed(c.vents));
        EXPECT_EQ(p.CmbVentItems, chooser(c.vents));
    }
}

TEST(SolveBlocks, ClearsTheEarlierResult)
{
    // One state is solved twice. The first panel leaves 12 vents and the second has one, so a list
    // that was appended to would show. Slot 6 is filled by hand because neither panel reaches it.
    PanelState p = solved(48, 64);
    p.LblVentSize[6] = "24";
    p.LblVent4x8 = "4";
    p.LblVent8x8 = "40";
    p.CmbVentIndex = 3;
    p.LblSize = {"14", "6"};
    p.LblSz = {"14", "6"};
    solveBlocks(p);
    const PanelState fresh = solved(14, 6);
    EXPECT_EQ(p.LblVentSize, fresh.LblVentSize);
    EXPECT_EQ(p.VentList0, fresh.VentList0);
    EXPECT_EQ(p.VentList1, fresh.VentList1);
    EXPECT_EQ(p.CmbVentItems, fresh.CmbVentItems);
    EXPECT_EQ(p.LblVent8x8, "0");
    EXPECT_EQ(p.LblVent4x8, "0");
    EXPECT_EQ(p.CmbVentIndex, -1);
}

// 0 counts as buildable, which covers a vent as wide as the panel. A negative length never enters
// the loop and gives false.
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
            // A fresh state for each panel keeps one result from hiding a gap in the next. The
            // typed size is already even, so it serves as the layout size too.
            PanelState p;
            p.LblSize = {std::to_string(width), std::to_string(height)};
            p.LblSz = p.LblSize;
            solveBlocks(p);
            const int a8 = std::stoi(p.LblBlkNum[0]), u8 = std::stoi(p.LblBlkNum[1]);
            const int a6 = std::stoi(p.LblBlkNum[2]), u6 = std::stoi(p.LblBlkNum[3]);
            // Plain tests with a hand-made message are used here because the sweep solves 496 *
            // 496 panels and the text is built only on failure.
            if (8 * a8 + 6 * a6 != width || 8 * u8 + 6 * u6 != height) {
                ADD_FAILURE() << width << "x" << height << " splits wrongly";
                continue;
            }
            if (p.VentList1.empty() || p.CmbVentItems.size() != p.VentList1.size() + 1) {
                ADD_FAILURE() << width << "x" << height << " has no vent sizes";
                continue;
            }
            // The widths depend on the width only: check them once per width.
            if (height != 6)
                continue;
            SCOPED_TRACE(width);
            bool centredWithoutHalves = false;
            for (const auto& entry : p.VentList0) {
                // An entry such as "24  2" has the width before the first space and the half count
                // after the last one.
                const int w = std::stoi(entry.substr(0, entry.find(' ')));
                const int k = std::stoi(entry.substr(entry.rfind(' ') + 1));
                centredWithoutHalves |= k == 0;
                // What is left after the vent and its 4-inch halves must divide into two equal
                // sides of whole blocks. For "24  2" in a 48: 48 - 24 - 8 = 16, so 8 a side.
                const int side = width - w - 4 * k;
                EXPECT_TRUE(side >= 0 && side % 2 == 0 && buildable(side / 2)) << entry;
            }
            EXPECT_TRUE(centredWithoutHalves);
        }
    }
}

TEST(VentListEntry, SplitsTextAndCount)
{
    struct Case {
        const char* entry;
        const char* vent;
        int n;
    };
    // A missing count reads as 0, as in the "8x8" row, and a count may have two digits, as in the
    // last row.
    const Case cases[] = {
        {"16x8     2", "16x8", 2}, {"24x16     4", "24x16", 4},   {"22x14     0", "22x14", 0},
        {"8x8     ", "8x8", 0},    {"32x24     16", "32x24", 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const auto [vent, n] = ventListEntry(c.entry);
        EXPECT_EQ(vent, c.vent);
        EXPECT_EQ(n, c.n);
    }
}

} // namespace
} // namespace lumenar::calc
