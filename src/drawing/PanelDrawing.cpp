#include "drawing/PanelDrawing.h"

#include "calc/Vents.h"

#include <algorithm>

namespace lumenar::drawing {

namespace {

using calc::BlockSplit;

constexpr int kHalf = 4; // a half block's short side

// Where the vent goes: the columns and courses it and its half blocks take, and how the
// half blocks lie there.
struct VentBand {
    enum class Lay {
        Rows,      // the vent fills whole courses, half blocks standing beside it
        Centred,   // the spare course split into half-block courses above and below
        FlatUnder, // an 8-inch vent in two 6-inch courses, half blocks lying under it
    };
    Lay lay = Lay::Rows;
    BlockSplit columns;  // 8-inch and 6-inch columns under the band
    int firstCourse = 0; // courses counted from the top
    int courses = 0;
    int sideHalves = 0; // half blocks on each side in each 8-inch course of the vent
};

// Columns of a band: as many 8-inch ones as fit, leaving an even count of each size for
// the two sides.
std::optional<BlockSplit> bandColumns(int bandWidth, BlockSplit across, bool eightsOnly)
{
    for (int p8 = std::min(across.n8, bandWidth / 8); p8 >= 0; --p8) {
        const int rest = bandWidth - 8 * p8;
        if (rest % 6 != 0)
            continue;
        const int p6 = rest / 6;
        if ((eightsOnly && p6 != 0) || p6 > across.n6)
            continue;
        if ((across.n8 - p8) % 2 != 0 || (across.n6 - p6) % 2 != 0)
            continue;
        return BlockSplit{p8, p6};
    }
    return std::nullopt;
}

std::optional<VentBand> ventBand(const PanelPlan& plan)
{
    const auto [w, h] = plan.vent;
    const int u8 = plan.up.n8, u6 = plan.up.n6;
    VentBand band;
    int k = 0; // half blocks per 8-inch course of the vent, both sides
    if (plan.centred && ((u6 == 0 && h % 8 == 0 && u8 == h / 8 + 1) || (h == 6 && u8 == 1 && u6 == 1))) {
        band.lay = VentBand::Lay::Centred;
        band.firstCourse = 0;
        band.courses = u8 + u6;
        k = h % 8 == 0 ? plan.halfBlocks / (h / 8) : 0;
    } else if (h == 8 && u8 == 0) {
        if (u6 < 2)
            return std::nullopt;
        band.lay = VentBand::Lay::FlatUnder;
        band.firstCourse = 0;
        band.courses = 2;
    } else {
        int r8 = 0, r6 = 0;
        switch (h) {
        case 8:
        case 16:
        case 24:
            r8 = h / 8;
            break;
        case 6:
        case 12:
        case 18:
            r6 = h / 6;
            break;
        case 14:
            r8 = r6 = 1;
            break;
        default:
            return std::nullopt;
        }
        if (r8 > u8 || r6 > u6)
            return std::nullopt;
        // As high as the vent's courses allow under the 6-inch courses at the top.
        band.firstCourse = r8 == 0 ? 0 : u6 - r6;
        band.courses = r8 + r6;
        if (r6 == 0)
            k = plan.halfBlocks % r8 == 0 ? plan.halfBlocks / r8 : 0;
    }
    if (k < 0 || k % 2 != 0)
        k = 0;
    band.sideHalves = k / 2;
    const bool eightsOnly = band.lay != VentBand::Lay::Rows;
    const auto columns = bandColumns(w + 2 * kHalf * band.sideHalves, plan.across, eightsOnly);
    if (!columns)
        return std::nullopt;
    band.columns = *columns;
    return band;
}

// A run of columns with n8 8-inch and n6 6-inch ones, symmetric where the counts allow: the
// size of which there is an odd count in the middle.
void appendRun(std::vector<int>& widths, BlockSplit run)
{
    auto add = [&widths](int count, int width) { widths.insert(widths.end(), count, width); };
    if (run.n8 % 2 == 0) {
        add(run.n8 / 2, 8);
        add(run.n6, 6);
        add(run.n8 / 2, 8);
    } else if (run.n6 % 2 == 0) {
        add(run.n6 / 2, 6);
        add(run.n8, 8);
        add(run.n6 / 2, 6);
    } else {
        // One 8-inch column beside an odd count of 6-inch ones has no symmetric order.
        add(run.n8, 8);
        add(run.n6, 6);
    }
}

PieceKind blockKind(int columnWidth, int courseHeight)
{
    if (columnWidth == 8)
        return courseHeight == 8 ? PieceKind::Block8x8 : PieceKind::Block6x8Lying;
    return courseHeight == 8 ? PieceKind::Block6x8Standing : PieceKind::Block6x6;
}

std::string countsText(const calc::BlockCounts<int>& priced, const calc::BlockCounts<int>& drawn)
{
    static const char* const names[] = {"8x8", "6x8", "6x6", "4x8"};
    std::string text;
    for (int i = 0; i < 4; ++i) {
        if (priced[i] == drawn[i])
            continue;
        if (!text.empty())
            text += ", ";
        text += std::string(names[i]) + ": " + std::to_string(priced[i]) + " priced, " + std::to_string(drawn[i])
            + " drawn";
    }
    return text;
}

void count(PanelDrawing& d)
{
    d.drawn = {};
    for (const Piece& piece : d.pieces) {
        switch (pricedItem(piece.kind)) {
        case 0:
            ++d.drawn.b8x8;
            break;
        case 1:
            ++d.drawn.b6x8;
            break;
        case 2:
            ++d.drawn.b6x6;
            break;
        case 3:
            ++d.drawn.b4x8;
            break;
        default:
            break;
        }
    }
}

} // namespace

int pricedItem(PieceKind kind)
{
    switch (kind) {
    case PieceKind::Block8x8:
        return 0;
    case PieceKind::Block6x8Standing:
    case PieceKind::Block6x8Lying:
        return 1;
    case PieceKind::Block6x6:
        return 2;
    case PieceKind::HalfBlockStanding:
    case PieceKind::HalfBlockLying:
        return 3;
    case PieceKind::Vent:
        break;
    }
    return -1;
}

const char* itemName(PieceKind kind)
{
    static const char* const names[] = {"8x8", "6x8", "6x6", "4x8"};
    const int item = pricedItem(kind);
    return item < 0 ? "vent" : names[item];
}

PanelDrawing drawPanel(const PanelPlan& plan)
{
    PanelDrawing d;
    d.outline = {0, 0, plan.width, plan.height};
    d.priced = plan.priced;
    const BlockSplit across = plan.across, up = plan.up;
    if (across.n8 < 0 || across.n6 < 0 || up.n8 < 0 || up.n6 < 0 || 8 * across.n8 + 6 * across.n6 != plan.width
        || 8 * up.n8 + 6 * up.n6 != plan.height) {
        d.countsAsPriced = true;
        d.reason = "The blocks do not add up to the panel's size; nothing is drawn.";
        return d;
    }

    std::optional<VentBand> band;
    const bool vented = plan.vent.width > 0 && plan.vent.height > 0;
    if (vented)
        band = ventBand(plan);

    // Column widths left to right: the sides mirror each other round the middle run.
    BlockSplit middle = band ? band->columns : BlockSplit{across.n8 % 2, across.n6 % 2};
    const BlockSplit side{(across.n8 - middle.n8) / 2, (across.n6 - middle.n6) / 2};
    std::vector<int> widths;
    widths.reserve(static_cast<size_t>(across.n8 + across.n6));
    widths.insert(widths.end(), side.n6, 6);
    widths.insert(widths.end(), side.n8, 8);
    const int firstMiddle = static_cast<int>(widths.size());
    appendRun(widths, middle);
    const int endMiddle = static_cast<int>(widths.size());
    widths.insert(widths.end(), side.n8, 8);
    widths.insert(widths.end(), side.n6, 6);

    // Course heights top to bottom: the 6-inch courses first.
    std::vector<int> heights(static_cast<size_t>(up.n6), 6);
    heights.insert(heights.end(), up.n8, 8);

    const int bandX = 6 * side.n6 + 8 * side.n8;
    const int bandWidth = 8 * middle.n8 + 6 * middle.n6;
    int bandY = 0, bandHeight = 0;
    if (band) {
        for (int i = 0; i < band->firstCourse; ++i)
            bandY += heights[static_cast<size_t>(i)];
        for (int i = band->firstCourse; i < band->firstCourse + band->courses; ++i)
            bandHeight += heights[static_cast<size_t>(i)];
    }

    d.pieces.reserve(widths.size() * heights.size() + 16);
    int y = 0;
    for (int course = 0; course < static_cast<int>(heights.size()); ++course) {
        const int h = heights[static_cast<size_t>(course)];
        const bool bandCourse = band && course >= band->firstCourse && course < band->firstCourse + band->courses;
        int x = 0;
        for (int column = 0; column < static_cast<int>(widths.size()); ++column) {
            const int w = widths[static_cast<size_t>(column)];
            if (!(bandCourse && column >= firstMiddle && column < endMiddle))
                d.pieces.push_back({blockKind(w, h), {x, y, w, h}});
            x += w;
        }
        y += h;
    }

    if (band) {
        const auto [ventW, ventH] = plan.vent;
        const int side4 = kHalf * band->sideHalves;
        auto lyingCourse = [&](int atY) {
            for (int x = bandX; x < bandX + bandWidth; x += 8)
                d.pieces.push_back({PieceKind::HalfBlockLying, {x, atY, 8, kHalf}});
        };
        auto standingBeside = [&](int ventY) {
            for (int row = 0; band->sideHalves > 0 && row < ventH / 8; ++row) {
                for (int s = 0; s < band->sideHalves; ++s) {
                    const int atY = ventY + 8 * row;
                    d.pieces.push_back({PieceKind::HalfBlockStanding, {bandX + kHalf * s, atY, kHalf, 8}});
                    d.pieces.push_back(
                        {PieceKind::HalfBlockStanding, {bandX + bandWidth - kHalf * (s + 1), atY, kHalf, 8}});
                }
            }
        };
        switch (band->lay) {
        case VentBand::Lay::Rows:
            d.pieces.push_back({PieceKind::Vent, {bandX + side4, bandY, ventW, ventH}});
            standingBeside(bandY);
            break;
        case VentBand::Lay::Centred:
            lyingCourse(bandY);
            d.pieces.push_back({PieceKind::Vent, {bandX + side4, bandY + kHalf, ventW, ventH}});
            if (ventH % 8 == 0)
                standingBeside(bandY + kHalf);
            lyingCourse(bandY + bandHeight - kHalf);
            break;
        case VentBand::Lay::FlatUnder:
            d.pieces.push_back({PieceKind::Vent, {bandX, bandY, ventW, ventH}});
            lyingCourse(bandY + ventH);
            break;
        }
    }

    count(d);
    if (vented && !band) {
        d.countsAsPriced = true;
        d.reason = "The vent " + std::to_string(plan.vent.width) + "x" + std::to_string(plan.vent.height)
            + " does not sit on this panel's block joints; it is left out of the drawing.";
    } else if (d.drawn != d.priced) {
        d.countsAsPriced = true;
        // The one known case: an 8-inch vent in 6-inch courses is priced as if its courses
        // kept their 6x8 blocks.
        const bool flat = band && band->lay == VentBand::Lay::FlatUnder;
        d.reason =
            std::string(flat ? "An 8-inch vent in 6-inch courses is priced as if its courses kept their 6x8 blocks"
                             : "The counts stand as priced")
            + " (" + countsText(d.priced, d.drawn) + ").";
    }
    return d;
}

std::optional<PanelPlan> planOf(const calc::PanelState& p)
{
    const calc::Layout& l = p.layout;
    if (p.genericVentList() || !p.LblSz[0] || !p.LblSz[1] || l.across == BlockSplit{} || l.up == BlockSplit{})
        return std::nullopt;
    PanelPlan plan;
    plan.width = *p.LblSz[0];
    plan.height = *p.LblSz[1];
    plan.across = l.across;
    plan.up = l.up;
    plan.priced = l.solid;
    if (p.Style == calc::PanelStyle::Vent && p.Vent.width > 0 && p.Vent.height > 0) {
        plan.vent = p.Vent;
        for (const calc::VentFit& fit : l.vents) {
            if (fit.size() == p.Vent) {
                plan.halfBlocks = fit.halfBlocks;
                break;
            }
        }
        // The calculator counts a centred vent only where the place applies.
        plan.centred = p.VentLoc == calc::VentLocation::Center && calc::ventLocationChoiceExists(p.LblSz[1], p.Vent)
            && calc::ventLocationApplies(p);
        plan.priced = l.vented;
    }
    return plan;
}

std::optional<PanelDrawing> drawPanel(const calc::PanelState& panel)
{
    const auto plan = planOf(panel);
    if (!plan)
        return std::nullopt;
    return drawPanel(*plan);
}

} // namespace lumenar::drawing
