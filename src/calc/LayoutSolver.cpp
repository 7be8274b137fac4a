#include "calc/LayoutSolver.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lumenar::calc {

namespace {

// Takes 6-inch blocks off x, one per try, until the rest is whole 8-inch blocks. Gives up
// after seven tries (only layout sizes 4 and 10 get there, and callers refuse those).
bool searchEights(int& x, BlockSplit& s)
{
    for (int tries = 0; tries < 7; ++tries) {
        if (x >= 0 && x % 8 == 0 && x / 8 <= 999) {
            s.n8 = x / 8;
            return true;
        }
        x -= 6;
        ++s.n6;
    }
    return false;
}

std::vector<VentWidth> widthEntries(const BlockSplit& width)
{
    const int a6 = width.n6;
    const int a8 = width.n8;
    const bool odd = a8 % 2 == 1;
    switch (a6) {
    case 0:
        if (a8 == 1)
            return {{8, 0}};
        if (a8 == 3)
            return {{16, 2}, {24, 0}, {8, 0}};
        if (odd && a8 >= 5)
            return {{24, 0}, {16, 2}, {32, 2}, {8, 0}};
        if (a8 == 2)
            return {{16, 0}, {8, 2}};
        if (!odd && a8 >= 4)
            return {{16, 0}, {24, 2}, {32, 0}, {8, 2}};
        return {};
    case 1:
        if (a8 == 0)
            return {{6, 0}};
        if (a8 == 1)
            return {{14, 0}, {6, 2}};
        return {{22, 0}, {14, 2}, {6, 0}};
    case 2:
        if (a8 == 0)
            return {{12, 0}};
        if (a8 == 1)
            return {{8, 0}, {12, 2}, {20, 0}};
        if (a8 == 2)
            return {{16, 0}, {8, 2}, {12, 0}};
        if (a8 == 3)
            return {{24, 0}, {16, 2}, {20, 0}, {8, 0}};
        if (odd)
            return {{24, 0}, {16, 2}, {20, 0}, {32, 2}, {8, 0}};
        return {{16, 0}, {24, 2}, {32, 0}, {8, 2}, {12, 0}};
    case 3:
        if (a8 == 0)
            return {{18, 0}, {6, 0}};
        if (a8 == 1)
            return {{18, 2}, {14, 0}};
        return {{18, 0}, {22, 0}, {14, 2}, {6, 0}};
    case 5:
    case 7:
        if (a8 <= 1)
            return {{18, 0}, {22, 2}, {6, 0}};
        return {{18, 0}, {22, 0}, {14, 2}, {6, 0}};
    default:
        return {};
    }
}

// Where typed width / 16 falls (see sixteenthsGroup). An odd width is a fraction in
// sixteenths and falls in neither group.
char sixteenthGroup(double v)
{
    if (v < 0 || v != std::floor(v) || v / 16 >= 1000)
        return 0;
    return sixteenthsGroup(static_cast<int>(v));
}

} // namespace

BlockSplit splitWidth(int layoutWidth)
{
    BlockSplit s;
    int x = layoutWidth;
    if (!searchEights(x, s))
        return s;
    if (s.n8 == 1)
        return s;
    // An odd count of 6-inch blocks cannot sit symmetrically beside an odd count of
    // 8-inch blocks: trade three 8-inch blocks for four 6-inch ones.
    if ((s.n6 == 1 || s.n6 == 3) && s.n8 % 2 == 1) {
        x -= 6;
        ++s.n6;
        searchEights(x, s);
    }
    return s;
}

BlockSplit splitHeight(int layoutHeight)
{
    BlockSplit s;
    int x = layoutHeight;
    searchEights(x, s);
    return s;
}

std::vector<VentWidth> ventWidths(const BlockSplit& width)
{
    return widthEntries(width);
}

std::vector<int> ventHeights(const BlockSplit& height)
{
    const int u6 = height.n6;
    const int u8 = std::min(height.n8, 3);
    // Rows of a kind are never used beyond what the panel has; 8-inch heights come first.
    static const std::vector<int> table[4][4] = {
        {{}, {8}, {8, 16}, {8, 16, 24}},
        {{6}, {8, 6, 14}, {8, 6, 14, 16}, {8, 6, 14, 16, 24}},
        {{6, 12}, {8, 6, 12, 14}, {8, 6, 12, 14, 16}, {8, 6, 12, 14, 16, 24}},
        {{6, 12, 18}, {8, 6, 12, 14, 18}, {8, 6, 12, 14, 16, 18}, {8, 6, 12, 14, 16, 18, 24}},
    };
    if (u6 < 0 || u6 > 3 || u8 < 0)
        return {};
    return table[u6][u8];
}

void solveBlocks(PanelState& p)
{
    Layout& l = p.layout;
    l = Layout{};
    l.across = splitWidth(p.LblSz[0].value_or(0));
    l.up = splitHeight(p.LblSz[1].value_or(0));
    const int a8 = l.across.n8, a6 = l.across.n6, u8 = l.up.n8, u6 = l.up.n6;

    const int n8x8 = a8 * u8;
    l.solid = {n8x8, a6 * u8 + u6 * a8, a6 * u6, 0};
    l.vented = l.solid;

    l.widths = widthEntries(l.across);
    l.ventHeights = ventHeights(l.up);

    for (int h : l.ventHeights) {
        const bool eightRows = h == 8 || h == 16 || h == 24;
        for (const auto& e : l.widths) {
            // A vent with a 6-inch row is never set off-centre.
            if (!eightRows && e.k != 0)
                continue;
            l.vents.push_back({e.w, h, eightRows ? e.k * h / 8 : 0});
        }
    }

    // A panel of 6-inch rows only can still take an 8-inch-high vent, made up by a half block
    // laid flat above or below each of its 8-inch columns.
    if (n8x8 == 0 && (u6 == 2 || u6 == 3)) {
        struct Extra {
            VentFit vent;
            int minA8;
            int pos3; // position with three 6-inch rows
            int pos2; // position with two
        };
        static const Extra groupA[] = {{{16, 8, 2}, 2, 0, 2}, {{32, 8, 4}, 4, 3, 3}};
        static const Extra groupB[] = {{{24, 8, 3}, 3, 0, 2}, {{8, 8, 1}, 1, 3, 2}};
        const char group = sixteenthGroup(p.LblSize[0].inchesOrZero());
        const Extra* first = group == 'A' ? groupA : group == 'B' ? groupB : nullptr;
        for (int i = 0; first && i < 2; ++i) {
            const Extra& x = first[i];
            if (a8 < x.minA8)
                continue;
            const size_t pos = std::min<size_t>(u6 == 3 ? x.pos3 : x.pos2, l.vents.size());
            l.vents.insert(l.vents.begin() + static_cast<std::ptrdiff_t>(pos), x.vent);
        }
    }

    p.CmbVentItems.assign(1, " Solid");
    p.CmbVentItems.reserve(l.vents.size() + 1);
    for (const auto& vent : l.vents)
        p.CmbVentItems.push_back(" " + vent.text());
    p.CmbVentIndex = -1;
}

char sixteenthsGroup(int inches)
{
    if (inches <= 0)
        return 0;
    switch (inches % 16) {
    case 0:
    case 12:
        return 'A';
    case 4:
    case 8:
        return 'B';
    default:
        return 0;
    }
}

} // namespace lumenar::calc
