#include "calc/Vents.h"

#include "base/Text.h"
#include "calc/LayoutSolver.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace lumenar::calc {
namespace {

PanelState solvedWithVent(int width, int height, const std::string& vent)
{
    PanelState p;
    p.LblSize = {std::to_string(width), std::to_string(height)};
    p.LblSz = {width, height};
    solveBlocks(p);
    p.Style = PanelStyle::Vent;
    p.LblVent = vent;
    p.Vent = ventSizeOfName(vent);
    return p;
}

BlockCounts<int> ventedCounts(const PanelState& p)
{
    return p.layout.vented;
}

bool listed(const PanelState& p, const std::string& vent)
{
    for (const auto& fit : p.layout.vents)
        if (fit.text() == vent)
            return true;
    return false;
}

TEST(ApplyVentCounts, TakesTheVentPositionsOutOfTheSolidPanel)
{
    struct Case {
        int width, height;
        const char* vent;
        VentTaken taken;         // 8x8 positions in halves, 6x8 and 6x6 positions
        BlockCounts<int> vented; // 8x8, 6x8, 6x6, 4x8
    };
    const Case cases[] = {
        {48, 64, "24x16", {16, 0, 0}, {40, 0, 0, 4}},
        {32, 16, "24x8", {8, 0, 0}, {4, 0, 0, 2}},
        {32, 16, "16x8", {4, 0, 0}, {6, 0, 0, 0}},
        {24, 24, "16x24", {18, 0, 0}, {0, 0, 0, 6}},
        // 22 inches in a width of 6-inch blocks only
        {30, 48, "22x8", {0, 5, 0}, {0, 25, 0, 2}},
        {30, 48, "22x16", {0, 10, 0}, {0, 20, 0, 4}},
        {30, 48, "22x24", {6, 15, 0}, {0, 15, 0, 6}},
        {42, 16, "22x8", {0, 5, 0}, {0, 9, 0, 2}},
        // 22 inches centred on block joints: the general rule
        {46, 16, "22x8", {4, 1, 0}, {2, 9, 0, 0}},
        // rows with 6-inch courses
        {22, 14, "22x6", {0, 2, 1}, {2, 1, 0, 0}},
        {22, 14, "22x14", {4, 3, 1}, {0, 0, 0, 0}},
        {22, 14, "14x8", {4, 1, 0}, {0, 2, 1, 2}},
        {36, 20, "20x6", {0, 1, 2}, {3, 7, 2, 0}},
        {36, 20, "20x12", {0, 2, 4}, {3, 6, 0, 0}},
        {36, 20, "20x14", {2, 3, 2}, {2, 5, 2, 0}},
        {12, 12, "12x12", {0, 0, 4}, {0, 0, 0, 0}},
        {18, 18, "18x18", {0, 0, 9}, {0, 0, 0, 0}},
        {36, 18, "20x18", {0, 3, 6}, {0, 6, 0, 0}},
        // 8-inch-high vents in a panel of three 6-inch rows
        {36, 18, "24x8", {0, 6, 0}, {0, 3, 6, 3}},
        {44, 18, "16x8", {0, 4, 0}, {0, 8, 6, 2}},
        {36, 18, "8x8", {3, 0, 0}, {0, 9, 6, 1}},
        // no vent chosen: nothing taken
        {48, 64, "", {0, 0, 0}, {48, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.vent);
        PanelState p = solvedWithVent(c.width, c.height, c.vent);
        if (*c.vent) {
            ASSERT_TRUE(listed(p, c.vent));
        }
        p.layout.vented.b4x8 = 9; // left over from an earlier vent
        applyVentCounts(p);
        EXPECT_EQ(p.layout.taken, c.taken);
        EXPECT_EQ(ventedCounts(p), c.vented);
    }
}

// Whatever vent is chosen, the positions taken out cover the vent plus its half blocks
// (each 4x8 half block is half an 8x8 position), and never more than the panel has.
TEST(ApplyVentCounts, PositionsTakenMatchTheVentArea)
{
    for (int width = 6; width <= 130; width += 2) {
        for (int height = 6; height <= 130; height += 2) {
            if (width == 10 || height == 10)
                continue;
            PanelState p = solvedWithVent(width, height, "");
            const std::vector<VentFit> fits = p.layout.vents;
            for (const auto& [w, h, n] : fits) {
                const std::string vent = VentFit{w, h, n}.text();
                p.LblVent = vent;
                p.Vent = {w, h};
                applyVentCounts(p);
                SCOPED_TRACE(testing::Message() << width << "x" << height << " with " << vent);
                const Layout& l = p.layout;
                const double a = l.taken.halves8x8 / 2.0;
                const int b = l.taken.n6x8;
                const int c = l.taken.n6x6;
                EXPECT_EQ(l.vented.b4x8, n);
                // 22x24 in a width of 6-inch blocks counts its whole width as 6x8 positions
                // and its half blocks once more as 8x8 positions, of which there are none.
                if (!(w == 22 && h == 24 && (width == 30 || width == 42))) {
                    EXPECT_EQ(64 * a + 48 * b + 36 * c, w * h + 32 * n);
                }
                if (l.solid.b8x8 != 0) {
                    EXPECT_LE(a, l.solid.b8x8);
                }
                EXPECT_LE(b, l.solid.b6x8);
                EXPECT_LE(c, l.solid.b6x6);
                if (HasFailure())
                    return;
            }
        }
    }
}

// A saved panel's vent name is read as a size once, where it comes in; what does not read
// as one is no vent at all.
TEST(VentSizeOfName, ReadsDigitsXDigits)
{
    struct Case {
        const char* name;
        VentSize size;
    };
    const Case cases[] = {
        {"16x8", {16, 8}}, {" 24x16 ", {24, 16}}, {"016x8", {16, 8}}, {"16X8", {}}, {"16x", {}},
        {"x8", {}},        {"abc", {}},           {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ventSizeOfName(c.name), c.size);
    }
}

TEST(VentLocation, ChoiceExistsWhenThePanelIsOneRowTaller)
{
    struct Case {
        int height;
        const char* vent;
        bool exists;
    };
    const Case cases[] = {
        {14, "8x6", true},    {14, "32x6", true},   {16, "8x8", true},   {16, "24x8", true},  {24, "16x16", true},
        {24, "32x16", true},  {32, "8x24", true},   {32, "24x24", true}, {14, "22x6", false}, {14, "16x8", false},
        {16, "24x16", false}, {16, "6x8", false},   {18, "16x8", false}, {24, "24x8", false}, {32, "16x16", false},
        {64, "24x16", false}, {24, "24x24", false}, {16, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << " with " << c.vent);
        EXPECT_EQ(ventLocationChoiceExists(c.height, ventSizeOfName(c.vent)), c.exists);
    }
}

TEST(VentLocation, AppliesToWidthsOfFourInchStepsAndFourHeights)
{
    struct Case {
        std::optional<int> width;
        std::optional<int> height;
        PanelStyle style;
        bool applies;
    };
    using enum PanelStyle;
    const Case cases[] = {
        {32, 16, Vent, true},
        {36, 16, Vent, true},
        {12, 14, Vent, true},
        {28, 32, Vent, true},
        {100, 24, Vent, true},
        {34, 16, Vent, false},
        {30, 24, Vent, false},
        {32, 18, Vent, false},
        {32, 64, Vent, false},
        {32, 16, Solid, false},
        {std::nullopt, 16, Vent, false},
        // Past three digits, or below 0 (a saved size "-5"), no entry gives such a layout size.
        {1000, 16, Vent, false},
        {-4, 16, Vent, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width.value_or(-1) << "x" << c.height.value_or(-1) << " "
                                        << styleText(c.style));
        PanelState p;
        p.LblSz = {c.width, c.height};
        p.Style = c.style;
        EXPECT_EQ(ventLocationApplies(p), c.applies);
    }
}

TEST(ApplyCenterCounts, SplitsTheSpareRowIntoHalfBlockCourses)
{
    struct Case {
        int width, height;
        const char* vent;
        BlockCounts<int> vented; // 8x8, 6x8, 6x6, 4x8
    };
    const Case cases[] = {
        // widths 16k and 16k + 12
        {32, 16, "24x8", {0, 0, 0, 10}},
        {32, 16, "16x8", {4, 0, 0, 4}},
        {32, 24, "24x16", {0, 0, 0, 12}},
        {28, 24, "8x16", {0, 6, 0, 8}},
        {48, 32, "32x24", {8, 0, 0, 8}},
        // widths 16k + 4 and 16k + 8
        {36, 16, "8x8", {4, 4, 0, 2}},
        {36, 16, "24x8", {0, 4, 0, 6}},
        {40, 16, "16x8", {4, 0, 0, 8}},
        {40, 16, "32x8", {0, 0, 0, 12}},
        {36, 32, "8x24", {8, 8, 0, 2}},
        // a 6-inch vent over one 8-inch row
        {32, 14, "16x6", {2, 2, 0, 4}},
        {32, 14, "32x6", {0, 0, 0, 8}},
        {36, 14, "8x6", {2, 4, 2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.vent);
        PanelState p = solvedWithVent(c.width, c.height, c.vent);
        ASSERT_TRUE(listed(p, c.vent));
        ASSERT_TRUE(ventLocationChoiceExists(p.LblSz[1], p.Vent));
        ASSERT_TRUE(ventLocationApplies(p));
        applyVentCounts(p);
        applyCenterCounts(p);
        EXPECT_EQ(ventedCounts(p), c.vented);
    }
}

// A centred vent with r rows and k side half blocks per row covers w + 4k inches of r + 1
// 8-inch rows; the spare row becomes two 4-inch courses of half blocks over that width. The
// blocks removed less the half blocks added always leave exactly the vent's area open.
TEST(ApplyCenterCounts, CoursesCoverTheVentAndItsSideHalfBlocks)
{
    int checked = 0;
    for (int width = 8; width <= 200; width += 4) {
        for (int height : {14, 16, 24, 32}) {
            PanelState p = solvedWithVent(width, height, "");
            const std::vector<VentFit> fits = p.layout.vents;
            for (const auto& [w, h, n] : fits) {
                const std::string vent = VentFit{w, h, n}.text();
                if (!ventLocationChoiceExists(p.LblSz[1], {w, h}))
                    continue;
                SCOPED_TRACE(testing::Message() << width << "x" << height << " with " << vent);
                p.LblVent = vent;
                p.Vent = {w, h};
                applyVentCounts(p);
                applyCenterCounts(p);
                ++checked;
                const Layout& l = p.layout;
                const int o = l.solid.b8x8 - l.vented.b8x8;
                const int b = l.solid.b6x8 - l.vented.b6x8;
                const int c = l.solid.b6x6 - l.vented.b6x6;
                const int t = l.vented.b4x8;
                EXPECT_EQ(64 * o + 48 * b + 36 * c - 32 * t, w * h);
                if (h != 6) {
                    const int r = h / 8;
                    const int k = n / r;
                    const int covered = (w + 4 * k) / 8;
                    EXPECT_EQ(o, (r + 1) * covered);
                    EXPECT_EQ(t, 2 * covered + k * r);
                }
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(checked, 200);
}

TEST(ApplyCenterCounts, LeavesVentsOutsideTheTableAlone)
{
    struct Case {
        int width;
        int height;
        const char* vent;
    };
    const Case cases[] = {
        {48, 64, "24x16"}, {32, 14, "22x6"}, {32, 24, "24x8"}, {32, 16, "12x8"}, {34, 16, "16x8"}, {32, 16, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " with " << c.vent);
        PanelState p;
        p.LblSz = {c.width, c.height};
        p.LblVent = c.vent;
        p.Vent = ventSizeOfName(c.vent);
        p.layout.solid = {20, 20, 20, 0};
        p.layout.vented = {7, 7, 7, 7};
        applyCenterCounts(p);
        EXPECT_EQ(ventedCounts(p), (BlockCounts<int>{7, 7, 7, 7}));
    }
}

// Options follow the number of blocks replaced: 1 to 4 blocks give 1 to 4, then 6 gives 5, 8 gives
// 6, 9 gives 7 and 12 gives 8. A 20x16 vent is three blocks (6 + 6 + 8) by two, so 5. Text that is
// not a width and a height gives 2.
TEST(VentOptionTest, ClassifiesByBlocksReplaced)
{
    struct Case {
        const char* vent;
        int option;
    };
    const Case cases[] = {
        {"8x8", 1},
        {"16x8", 2},
        {"22x8", 3},
        {"14x14", 4},
        {"20x16", 5},
        {"32x16", 6},
        {"24x24", 7},
        {"32x24", 8},
        {"6x6", 1},
        {"6x24", 3},
        {"18x18", 7},
        {"12x6", 2},
        {" 24x8 ", 3},
        {"Solid", 2},
        {"", 2},
        {"8", 2},
        // The "x" is read without regard to case.
        {"8X8", 1},
        {"24X16", 5},
        {"6X24", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vent);
        EXPECT_EQ(VentOption(c.vent), c.option);
    }
}

} // namespace
} // namespace lumenar::calc
