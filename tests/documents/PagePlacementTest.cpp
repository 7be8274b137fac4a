// Where the printed invoice's 8 inches go on each sheet, from the sheet's width and its
// printer's margins.
#include "documents/PagePlacement.h"

#include <gtest/gtest.h>

namespace lumenar::documents {
namespace {

struct Case {
    const char* name;
    Paper paper;
    PagePlacement expected;
};

TEST(PagePlacementTest, centresTheLayoutAndShrinksItOnlyWhereTheMarginsLeaveLess)
{
    constexpr double a4 = 11906;
    const Case cases[] = {
        // The layout's own printer: the page stays exactly where it always was.
        {"Letter, 0.25 inch margins", {12240, 360, 360, 720}, {360, 720, 1}},
        {"Letter, no margins", {12240, 0, 0, 0}, {360, 0, 1}},
        {"A4, no margins", {a4, 0, 0, 0}, {193, 0, 1}},
        {"A4, margins inside the centring", {a4, 150, 193, 100}, {193, 100, 1}},
        {"A4, 0.25 inch margins", {a4, 360, 360, 360}, {360, 360, (a4 - 720) / 11520}},
        {"A4, 0.5 inch margins", {a4, 720, 720, 720}, {720, 720, (a4 - 1440) / 11520}},
        // One wide margin moves the page over and shrinks it; the other side keeps its share.
        {"Letter, 1 inch on the left", {12240, 1440, 0, 0}, {1440, 0, (12240 - 1440 - 360) / 11520.0}},
        {"a sheet wider than the layout", {17280, 360, 360, 360}, {2880, 360, 1}},
        {"nothing printable", {500, 300, 300, 0}, {300, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PagePlacement placed = placePage(kPrintedPageWidth, c.paper);
        EXPECT_DOUBLE_EQ(placed.left, c.expected.left);
        EXPECT_DOUBLE_EQ(placed.top, c.expected.top);
        EXPECT_DOUBLE_EQ(placed.scale, c.expected.scale);
    }
}

} // namespace
} // namespace lumenar::documents
