/*
 * Turns the calculator's current panel into the texts and block counts of the drawing window.
 * drawingView draws the panel first; without a drawing it returns early with just a title and a
 * prompt. Otherwise the sizes come from the drawing's outline and the counts from its priced
 * blocks, while the vent line is taken from the panel itself.
 */
#include "ui/DrawingView.h"

namespace lumenar::ui {

namespace {

using drawing::PieceKind;

std::string inches(int value)
{
    return std::to_string(value) + "\"";
}

// Integer division gives the feet and the remainder the inches: 50 reads as 4' 2".
std::string feetAndInches(int value)
{
    return std::to_string(value / 12) + "' " + std::to_string(value % 12) + "\"";
}

} // namespace

DrawingView drawingView(const calc::PanelState& panel, const std::string& panelKey)
{
    DrawingView view;
    view.drawing = drawing::drawPanel(panel);
    if (!view.drawing) {
        view.title = "Panel Drawing";
        view.note = "No panel to draw yet: enter a width and a height and press \"=\".";
        return view;
    }
    view.title = panelKey;
    const auto& outline = view.drawing->outline;
    view.size = inches(outline.width) + " x " + inches(outline.height);
    if (!panel.inchesMode())
        view.size += "  (" + feetAndInches(outline.width) + " x " + feetAndInches(outline.height) + ")";
    // An odd opening makes a panel an inch smaller: the opening is named too.
    const int openingWidth = static_cast<int>(panel.LblSize[0].inchesOrZero());
    const int openingHeight = static_cast<int>(panel.LblSize[1].inchesOrZero());
    // One differing side is enough, and both sides are then named.
    if (openingWidth != outline.width || openingHeight != outline.height)
        view.opening = "for an opening of " + inches(openingWidth) + " x " + inches(openingHeight);

    const auto& priced = view.drawing->priced;
    const auto count = [](int n) { return std::to_string(n); };
    // The four block kinds are listed even at a count of 0, so a vent line comes fifth.
    view.lines = {{PieceKind::Block8x8, "8x8 blocks", count(priced.b8x8)},
                  {PieceKind::Block6x8Standing, "6x8 blocks", count(priced.b6x8)},
                  {PieceKind::Block6x6, "6x6 blocks", count(priced.b6x6)},
                  {PieceKind::HalfBlockStanding, "4x8 half blocks", count(priced.b4x8)}};
    if (panel.Style == calc::PanelStyle::Vent && panel.Vent.width > 0) {
        // Where the vent sits, as drawn, once the panel offers a choice of place.
        std::string place;
        // With no plan, or with the location label hidden, the vent line keeps an empty place.
        if (const auto plan = drawing::planOf(panel); plan && panel.LblVentLocVisible)
            place = plan->centred ? "Center" : "Top";
        view.lines.push_back({PieceKind::Vent, "Vent " + panel.LblVent, place});
    }
    if (view.drawing->countsAsPriced)
        view.note = "Counts as priced. " + view.drawing->reason;
    return view;
}

} // namespace lumenar::ui
