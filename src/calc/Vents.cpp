/*
 * Works out how many blocks of each size a vented panel needs, starting from the solid counts in
 * p.layout. applyVentCounts turns the vent's width and height into block positions, subtracts them
 * and writes the vented counts and l.taken. applyCenterCounts replaces some of those counts for a
 * centred vent; it has to run second, as applyVentCounts would overwrite its figures. LblVent and
 * Vent must describe the same vent, because both the text and the numbers are consulted.
 */
#include "calc/Vents.h"

#include "base/Text.h"
#include "calc/LayoutSolver.h"

#include <algorithm>

namespace lumenar::calc {

namespace {

int minusFloored(int solid, int taken)
{
    // A vent can take more positions than the solid panel has of a size: 3 - 5 gives 0, not a
    // negative count.
    return std::max(0, solid - taken);
}

// Number part of VentOption: a one-digit size followed or preceded by the "x" is read alone.
bool readSizePart(std::string_view part, int& value)
{
    // The digit test comes first, since std::stoi throws on text that holds no number.
    if (!base::isDigits(part, 2))
        return false;
    value = std::stoi(std::string(part));
    return true;
}

} // namespace

void applyVentCounts(PanelState& p)
{
    const std::string vent = base::trim(p.LblVent);
    int n = 0;
    // The trimmed text must equal an entry's text() exactly; without a match n stays 0.
    for (const auto& fit : p.layout.vents) {
        if (fit.text() == vent) {
            n = fit.halfBlocks;
            break;
        }
    }
    Layout& l = p.layout;
    l.vented.b4x8 = n;

    const auto [w, h] = p.Vent;
    int a = 0, b = 0, c = 0;
    // Splits the width into a 8-inch and b 6-inch columns: 22 = 2 x 8 + 1 x 6. An unlisted width
    // leaves both at 0.
    switch (w) {
    case 6:
        a = 0;
        b = 1;
        break;
    case 8:
        a = 1;
        b = 0;
        break;
    case 12:
        a = 0;
        b = 2;
        break;
    case 14:
        a = 1;
        b = 1;
        break;
    case 16:
        a = 2;
        b = 0;
        break;
    case 18:
        a = 0;
        b = 3;
        break;
    case 20:
        a = 1;
        b = 2;
        break;
    case 22:
        a = 2;
        b = 1;
        break;
    case 24:
        a = 3;
        b = 0;
        break;
    case 32:
        a = 4;
        b = 0;
        break;
    default:
        break;
    }

    // a is kept in half blocks: n / 2 may be a half when n is odd.
    int aHalves = 2 * a;
    const int layoutWidth = p.LblSz[0].value_or(0);
    const int layoutHeight = p.LblSz[1].value_or(0);
    switch (h) {
    case 8:
    case 16:
    case 24: {
        const int r = h / 8;
        bool done = false;
        // A width of 6-inch blocks only has no 8-inch columns for the 22-inch vent: its
        // rows are counted as 6x8 positions across the whole centred width.
        if (w == 22 && n != 0 && (layoutWidth == 30 || layoutWidth == 42)) {
            // 22 x 16 with n = 2 gives b = 2 * 2 + 2 + 2 = 8 and no 8x8 positions. Three rows
            // leave b = 5 for the multiplication below, which makes it 15.
            if (r == 1 || r == 2) {
                b = r == 1 ? a + b : 2 * a + 2;
                a = 0;
                b += n;
                aHalves = 0;
                done = true;
            } else {
                a = 0;
                b = 5;
            }
        }
        if (!done) {
            a *= r;
            b *= r;
            aHalves = 2 * a;
            if (layoutHeight == 18 && vent.starts_with("16")) {
                aHalves = 0;
                b = 4;
            } else if (layoutHeight == 18 && vent.starts_with("24")) {
                aHalves = 0;
                b = 6;
            } else {
                aHalves += n; // two half blocks take the place of one 8x8 block
            }
        }
        break;
    }
    // A 6-inch row turns 8-inch columns into 6x8 positions and 6-inch columns into 6x6; c must be
    // set before b is overwritten.
    case 6:
        c = b;
        b = a;
        aHalves = 0;
        break;
    // One 8-inch row plus one 6-inch row: 14 x 14 takes one 8x8, two 6x8 and one 6x6.
    case 14:
        c = b;
        b = b + a;
        break;
    case 12:
        c = 2 * b;
        b = 2 * a;
        aHalves = 0;
        break;
    case 18:
        c = 3 * b;
        b = 3 * a;
        aHalves = 0;
        break;
    default:
        break;
    }

    l.taken = {aHalves, b, c};
    // Rounds up, as a single half block still uses up a whole 8x8: 16 x 8 with n = 1 gives (5 + 1)
    // / 2 = 3.
    l.vented.b8x8 = minusFloored(l.solid.b8x8, (aHalves + 1) / 2);
    l.vented.b6x8 = minusFloored(l.solid.b6x8, b);
    l.vented.b6x6 = minusFloored(l.solid.b6x6, c);
}

bool ventLocationChoiceExists(std::optional<int> layoutHeight, VentSize vent)
{
    // 0 matches none of the heights below, so a missing height means no choice.
    const int h = layoutHeight.value_or(0);
    const auto [w, vh] = vent;
    if (w != 8 && w != 16 && w != 24 && w != 32)
        return false;
    // The panel is exactly one 8-inch row taller than the vent.
    return (h == 14 && vh == 6) || (h == 16 && vh == 8) || (h == 24 && vh == 16) || (h == 32 && vh == 24);
}

bool ventLocationApplies(const PanelState& p)
{
    // Layout sizes of up to three digits, as the entry gives them.
    auto fits = [](std::optional<int> size) { return size && *size >= 0 && *size <= 999; };
    if (!fits(p.LblSz[0]) || !fits(p.LblSz[1]))
        return false;
    const int width = *p.LblSz[0];
    const int height = *p.LblSz[1];
    return width % 4 == 0 && (height == 14 || height == 16 || height == 24 || height == 32)
        && p.Style == PanelStyle::Vent;
}

void applyCenterCounts(PanelState& p)
{
    const int height = p.LblSz[1].value_or(0);
    const auto [w, h] = p.Vent;
    Layout& l = p.layout;
    const int solid8x8 = l.solid.b8x8;
    const int solid4x8 = l.solid.b4x8;

    // Each of the g columns gives up one 8x8 for two 4x8: a 24 x 6 vent has g = 3, so three 8x8 go
    // and six half blocks come.
    if (height == 14 && h == 6 && (w == 8 || w == 16 || w == 24 || w == 32)) {
        const int g = w / 8;
        l.vented.b6x8 = minusFloored(l.solid.b6x8, g);
        l.vented.b4x8 = solid4x8 + 2 * g;
        l.vented.b8x8 = minusFloored(solid8x8, g);
        return;
    }

    struct Row {
        int height;
        int w;
        int h;
        int oA, tA;
        int oB, tB;
    };
    // oA and oB are the 8x8 blocks removed, tA and tB the 4x8 added, by width group. Areas balance
    // in each row: for 8 x 8 in height 16, group A, 4 x 64 = 64 + 6 x 32.
    static const Row table[] = {
        {16, 8, 8, 4, 6, 2, 2},   {16, 16, 8, 4, 4, 6, 8},    {16, 24, 8, 8, 10, 6, 6},    {16, 32, 8, 8, 8, 10, 12},
        {24, 8, 16, 6, 8, 3, 2},  {24, 16, 16, 6, 4, 9, 10},  {24, 24, 16, 12, 12, 9, 6},  {24, 32, 16, 12, 8, 15, 14},
        {32, 8, 24, 8, 10, 4, 2}, {32, 16, 24, 8, 4, 12, 12}, {32, 24, 24, 16, 14, 12, 6}, {32, 32, 24, 16, 8, 20, 16},
    };
    const char group = sixteenthsGroup(p.LblSz[0].value_or(0));
    if (group == 0)
        return;
    for (const Row& r : table) {
        if (r.height == height && r.w == w && r.h == h) {
            const int o = group == 'A' ? r.oA : r.oB;
            const int t = group == 'A' ? r.tA : r.tB;
            l.vented.b8x8 = minusFloored(solid8x8, o);
            l.vented.b4x8 = solid4x8 + t;
            return;
        }
    }
}

int VentOption(std::string_view ventText)
{
    const std::string t = base::trim(ventText);
    if (t.size() < 2)
        return 2;
    std::string_view cols = std::string_view(t).substr(0, 2);
    if (cols[1] == 'x' || cols[1] == 'X')
        cols = cols.substr(0, 1);
    std::string_view rows = std::string_view(t).substr(t.size() - 2);
    if (rows[0] == 'x' || rows[0] == 'X')
        rows = rows.substr(1);
    int cw = 0, rh = 0;
    if (!readSizePart(cols, cw) || !readSizePart(rows, rh))
        return 2;
    // The product of columns and rows picks the option: "16x24" gives 2 x 3 = 6, so option 5.
    const int columns = cw >= 28 ? 4 : cw >= 18 ? 3 : cw >= 10 ? 2 : 1;
    const int rowCount = rh >= 18 ? 3 : rh >= 10 ? 2 : 1;
    switch (columns * rowCount) {
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 4;
    case 6:
        return 5;
    case 8:
        return 6;
    case 9:
        return 7;
    case 12:
        return 8;
    default:
        return 2;
    }
}

} // namespace lumenar::calc
