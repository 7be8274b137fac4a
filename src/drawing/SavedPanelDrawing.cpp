#include "drawing/SavedPanelDrawing.h"

#include "base/Text.h"
#include "calc/Calculator.h"

namespace lumenar::drawing {

namespace {

// The calculator's surroundings reduced to nothing: no pricing, no saved list but the one
// record, a window that is shown (the vent choice only reacts in a shown window) and says
// nothing.
class OneRecord final : public calc::PanelPricer,
                        public calc::VentPrices,
                        public calc::SavedPanelLookup,
                        public calc::SavedLineMarker,
                        public calc::PanelWindow {
public:
    explicit OneRecord(int ventIdx)
        : m_ventIdx(ventIdx)
    {
    }

    void PricePnl(calc::PriceMode, calc::TotalsStep) override {}
    base::Money ventPrice(const std::string&) const override { return {}; }
    base::Result<std::optional<int>> find(const std::string& key) override
    {
        if (key.empty())
            return std::optional<int>{};
        return std::optional<int>{m_ventIdx};
    }
    void selectSavedLine(const std::string&) override {}
    void showMessage(const ports::Message&) override {}
    void reportFailure(const base::Error&) override {}
    void parkFocus() override {}
    bool windowVisible() const override { return true; }

private:
    int m_ventIdx;
};

} // namespace

calc::PanelState openedPanel(const SavedFace& face)
{
    OneRecord around(face.ventIdx);
    calc::Calculator calculator(around, around, around, around, around);
    // The key only has to name a saved panel: the one record answers for any.
    calculator.setPanelKey("saved panel");
    calculator.openSavedPanel({face.size, face.ventSize, face.vent, calc::storedVentLocation(face.ventLocation), {}});
    calculator.finishOpening();
    return calculator.state();
}

std::optional<PanelDrawing> drawSavedPanel(const SavedFace& face)
{
    const calc::PanelState panel = openedPanel(face);
    auto plan = planOf(panel);
    if (!plan)
        return std::nullopt;
    const bool savedVented = face.ventSize.find('x') != std::string::npos;
    const bool openedVented = panel.Style == calc::PanelStyle::Vent && plan->vent.width > 0;
    const std::string savedVent = base::trim(face.vent);
    if (savedVented == openedVented && (!savedVented || base::equalsNoCase(panel.LblVent, savedVent)))
        return drawPanel(*plan);

    // The calculator would open another vent than the one saved (or one where none was):
    // the face is drawn without it, and what was priced is the record's.
    plan->vent = {};
    plan->halfBlocks = 0;
    plan->centred = false;
    plan->priced = panel.layout.solid;
    PanelDrawing drawing = drawPanel(*plan);
    drawing.countsAsPriced = true;
    drawing.reason = savedVented ? "The vent " + savedVent
            + " saved with this panel does not fit its size; the panel "
              "is drawn without it."
                                 : "This panel was saved without a vent but its record names one; the panel is "
                                   "drawn without it.";
    return drawing;
}

} // namespace lumenar::drawing
