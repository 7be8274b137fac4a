#include "calc/LayoutSolver.h"

#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

namespace lumenar::calc {

namespace {

struct WidthEntry {
    int w; // vent width in inches
    int k; // half blocks per vent row that centre it
};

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

std::vector<WidthEntry> widthEntries(const BlockSplit& width)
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

std::string ventText(int w, int h)
{
    return std::to_string(w) + "x" + std::to_string(h);
}

std::string listEntry(const std::string& vent, int n)
{
    return vent + "     " + std::to_string(n);
}

int toInt(const std::string& s)
{
    return static_cast<int>(base::numericValue(s));
}

// Where typed width / 16 falls (see sixteenthsGroup). An odd width is a fraction in
// sixteenths and falls in neither group.
char sixteenthGroup(const std::string& typedWidth)
{
    const double v = base::numericValue(typedWidth);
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

std::vector<std::string> ventWidths(const BlockSplit& width)
{
    std::vector<std::string> out;
    for (const auto& e : widthEntries(width))
        out.push_back(std::to_string(e.w) + "  " + std::to_string(e.k));
    return out;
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
    p.LblBlkNum = {"0", "0", "0", "0"};
    p.LblVentSize.fill("");
    p.VentList0.clear();
    p.VentList1.clear();
    p.Lbl8x8 = p.Lbl6x8 = p.Lbl6x6 = p.Lbl4x8 = "0";
    p.LblVent8x8 = p.LblVent6x8 = p.LblVent6x6 = p.LblVent4x8 = "0";

    const BlockSplit across = splitWidth(toInt(p.LblSz[0]));
    const BlockSplit up = splitHeight(toInt(p.LblSz[1]));
    const int a8 = across.n8, a6 = across.n6, u8 = up.n8, u6 = up.n6;

    p.LblBlkNum = {std::to_string(a8), std::to_string(u8), std::to_string(a6), std::to_string(u6)};
    const int n8x8 = a8 * u8;
    p.Lbl8x8 = std::to_string(n8x8);
    p.Lbl6x8 = std::to_string(a6 * u8 + u6 * a8);
    p.Lbl6x6 = std::to_string(a6 * u6);
    p.Lbl4x8 = "0";
    p.LblVent8x8 = p.Lbl8x8;
    p.LblVent6x8 = p.Lbl6x8;
    p.LblVent6x6 = p.Lbl6x6;
    p.LblVent4x8 = p.Lbl4x8;

    const auto widths = widthEntries(across);
    p.VentList0 = ventWidths(across);

    const auto heights = ventHeights(up);
    for (size_t i = 0; i < heights.size() && i < p.LblVentSize.size(); ++i)
        p.LblVentSize[i] = std::to_string(heights[i]);

    for (int h : heights) {
        const bool eightRows = h == 8 || h == 16 || h == 24;
        for (const auto& e : widths) {
            // A vent with a 6-inch row is never set off-centre.
            if (!eightRows && e.k != 0)
                continue;
            p.VentList1.push_back(listEntry(ventText(e.w, h), eightRows ? e.k * h / 8 : 0));
        }
    }

    // A panel of 6-inch rows only can still take an 8-inch-high vent, made up by a half block
    // laid flat above or below each of its 8-inch columns.
    if (n8x8 == 0 && (u6 == 2 || u6 == 3)) {
        struct Extra {
            const char* vent;
            int n;
            int minA8;
            int pos3; // position with three 6-inch rows
            int pos2; // position with two
        };
        static const Extra groupA[] = {{"16x8", 2, 2, 0, 2}, {"32x8", 4, 4, 3, 3}};
        static const Extra groupB[] = {{"24x8", 3, 3, 0, 2}, {"8x8", 1, 1, 3, 2}};
        const char group = sixteenthGroup(p.LblSize[0]);
        const Extra* first = group == 'A' ? groupA : group == 'B' ? groupB : nullptr;
        for (int i = 0; first && i < 2; ++i) {
            const Extra& x = first[i];
            if (a8 < x.minA8)
                continue;
            const size_t pos = std::min<size_t>(u6 == 3 ? x.pos3 : x.pos2, p.VentList1.size());
            p.VentList1.insert(p.VentList1.begin() + static_cast<std::ptrdiff_t>(pos), listEntry(x.vent, x.n));
        }
    }

    p.CmbVentItems.assign(1, " Solid");
    p.CmbVentItems.reserve(p.VentList1.size() + 1);
    for (const auto& entry : p.VentList1)
        p.CmbVentItems.push_back(" " + entry.substr(0, entry.find(' ')));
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

std::pair<std::string, int> ventListEntry(const std::string& entry)
{
    std::string_view t = entry;
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    const size_t blank = t.find(' ');
    if (blank == std::string_view::npos)
        return {std::string(t), 0};
    std::string_view count = t.substr(blank);
    while (!count.empty() && count.front() == ' ')
        count.remove_prefix(1);
    while (!count.empty() && count.back() == ' ')
        count.remove_suffix(1);
    int n = 0;
    auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
    const bool whole = ec == std::errc() && end == count.data() + count.size() && !count.empty() && count.size() <= 9;
    return {std::string(t.substr(0, blank)), whole ? n : 0};
}

} // namespace lumenar::calc
