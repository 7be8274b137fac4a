// The invoice totals: material, tax, total, the labor (or misc. or delivery) line, the
// deposit (or discount) and the amount due of the checked saved panels, the quantity
// summary above the list, the " Update Totals " button's enabled state and the tax
// switch. The amounts are values the invoice pane writes as captions, the labor and
// deposit fields' texts included; the amounts come from the Save table of the data file.
// The chosen list's terms and the current panel are read from their owners. No Qt.
#pragma once

#include "calc/Collaborators.h"
#include "invoice/SavedPanelTable.h"
#include "pricing/ListTerms.h"
#include "pricing/Money.h"
#include "store/Database.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace lumenar::invoice {

// A Sum or SumTyped step's labor rule (the TotalsMode KeepLabor, set just before the step):
// the "Labor" line keeps the typed amount, and " Update Totals " is not disabled.
enum class KeepLabor { No, Yes };

// The argument of TotalList.
using calc::TotalsStep;

// The amount labels of the invoice pane.
enum class AmountLabel { Material, Tax, Total, Due };

// What the quantity summary above the invoice list says: how many windows the checked
// panels make, that none is checked, or that no panel is saved.
struct QuantitySummary {
    enum class Kind { ListEmpty, NoneSelected, Windows };
    Kind kind = Kind::ListEmpty;
    std::int64_t windows = 0; // Windows only

    bool operator==(const QuantitySummary&) const = default;
};

// What re-pricing the saved panels reads beyond the chosen list's terms and the current
// panel's block prices.
struct RewriteInputs {
    // The chosen list's price of an item such as "16x8V"; nullopt when it has no such row.
    std::function<std::optional<pricing::Money>(const std::string&)> ventPrice;
    // False during start-up, before the main window is shown: the stored prices stay.
    bool windowVisible = true;
};

// An amount field of the totals, TxtLbr or TxtDeposit. From a keystroke in it until the
// totals set it (an entry accepted, a sum, a reset) it stands as typed: the invoice pane
// shows its own text, and `amount` is the number that text reads, unrounded, 0 when it
// reads none. Otherwise the field shows `amount` as "$1,234.50".
struct FieldAmount {
    pricing::Money amount;
    bool typed = false;
};

class Totals {
public:
    static constexpr std::uint32_t kDueNegativeColor = 0x000000C0; // dark red
    static constexpr std::uint32_t kDueColor = 0x00000000;         // black

    // `terms` are the chosen list's tax, labor and vent rule as the prices pane's fields read
    // (TxtTax, TxtLabor, ChkVentInc); `panel` the current panel, whose block prices
    // TxtPrice(0..3) re-price the saved panels and whose ImgRfresh keeps " Update Totals "
    // on. Both are only kept here, so they may be built after the totals.
    Totals(store::Database& db, const pricing::ListTerms& terms, const calc::PanelState& panel)
        : m_db(db)
        , m_table(db)
        , m_terms(terms)
        , m_panel(panel)
    {
    }

    // ---- what the invoice pane shows ----
    // LblAmt(0..2) and LblAmtx: the material, tax, total and amount due. The tax is what it
    // would be also while taxes are deducted.
    pricing::Money amount(AmountLabel label) const { return m_amounts.at(static_cast<std::size_t>(label)); }
    // LblAmt(3): the hidden kept amount of a "Misc." or "Delivery" line, as accepted; none
    // when no amount is kept, and the line then takes the labor field's.
    const std::optional<pricing::Money>& keptAmount() const { return m_kept; }
    void setKeptAmount(std::optional<pricing::Money> amount) { m_kept = amount; }
    bool amountDueNegative() const { return m_amounts[static_cast<std::size_t>(AmountLabel::Due)] < pricing::Money{}; }
    std::uint32_t amountDueColor() const { return amountDueNegative() ? kDueNegativeColor : kDueColor; }
    // Right-aligned when the text was shorter than 16 characters at the last totals step.
    bool rightAligned(AmountLabel label) const { return m_rightAligned.at(static_cast<std::size_t>(label)); }
    // LblInv(12): the windows of the checked panels, or why there are none.
    const QuantitySummary& quantitySummary() const { return m_summary; }

    const FieldAmount& laborAmount() const { return m_laborAmount; } // TxtLbr
    const FieldAmount& deposit() const { return m_deposit; }         // TxtDeposit
    // A keystroke in TxtLbr or TxtDeposit: the number its text now reads, none when it reads
    // none. A totals step before the field is left counts it to the cent.
    void laborAmountTyped(std::optional<pricing::Money> read) { m_laborAmount = typedField(read); }
    void depositTyped(std::optional<pricing::Money> read) { m_deposit = typedField(read); }

    // Caption of the labor line LblInv(9): "Labor", "Misc." or "Delivery". Changing it does
    // not recompute the totals.
    const std::string& laborCaption() const { return m_laborCaption; }
    void setLaborCaption(std::string caption) { m_laborCaption = std::move(caption); }
    bool laborLineIsLabor() const;
    // The name in the labor amount's limit message: "Miscellaneous" for "Misc.".
    std::string laborLineName() const;
    // Caption of the deposit line LblInv(10): "Deposit" or "Discount"; also its limit
    // message's name.
    const std::string& depositCaption() const { return m_depositCaption; }

    // The tax switch: included at start and after a new invoice. While deducted, LblInv(7)
    // and LblAmt(1) are greyed and the tax counts 0 in the total.
    bool taxesIncluded() const { return m_taxesIncluded; }
    // " Deduct Taxes " while included, " Include Taxes " while deducted.
    std::string taxButtonHint() const;

    // " Update Totals " (CmdInv(12)); the invoice menu shows "Update Totals" only while on.
    bool updateTotalsEnabled() const { return m_updateEnabled; }
    void setUpdateTotalsEnabled(bool enabled) { m_updateEnabled = enabled; }

    // TxtLbr, TxtDeposit and LblAmt(3) back to "$0.00" (unselect all, a new invoice).
    void resetAmounts();

    // ---- operations ----
    // Computes the totals (Sum, SumTyped, ByLaborLine); Idle does nothing. A failure leaves
    // the shown totals as they were and is returned. Reprice and Retax are the coordinator's,
    // as the current panel is shown its new price between them: rewriteSaved, then
    // sumRewritten; handed here, they throw std::logic_error.
    base::Result<void> TotalList(TotalsStep mode, KeepLabor keep = KeepLabor::No);
    // Re-prices (Reprice) or re-taxes (Retax) every saved panel: all records in one
    // transaction, none written on failure, which is returned.
    base::Result<void> rewriteSaved(TotalsStep mode, const RewriteInputs& inputs);
    // The totals after rewriteSaved, once the current panel's record is current again (and
    // the current panel re-priced when its shown price differs). `windowVisible` as for
    // rewriteSaved.
    base::Result<void> sumRewritten(TotalsStep mode, bool windowVisible);
    // The tax switch CmdInv(13) (after the common guard): toggles, then recomputes when
    // panels are saved, keeping a typed labor amount.
    base::Result<void> switchTaxes();
    // Leaving TxtLbr or TxtDeposit after the caller's entry check accepted `accepted`, to the
    // cent; `changed` when its text differs from what the field held on entry.
    base::Result<void> laborAmountLeft(pricing::Money accepted, bool changed);
    base::Result<void> depositLeft(pricing::Money accepted, bool changed);

    // ---- the invoice header ----
    // ApplyInvoiceType once the window shows, `type` without its leading blank: "Install"
    // makes the labor line "Labor"; any other type brings the kept amount back to the labor
    // field and names the line "Delivery" for "Delivery", "Misc." otherwise ("Estimate"
    // keeps "Labor" or "Misc." and only leaves "Delivery"). Then the totals are computed
    // again, unless nothing is selected and there is no deposit.
    base::Result<void> applyInvoiceType(const std::string& type);
    // The clickable captions: LblInv(9) "Labor" <-> "Misc." (from "Delivery": "Labor"),
    // LblInv(10) "Deposit" <-> "Discount". The totals are not recomputed.
    void toggleLaborCaption();
    void toggleDepositCaption();
    // A new invoice: labor line "Labor", taxes included, the labor, deposit and kept amounts
    // "$0.00", the amount due "$0.00 " in black. The caller then unselects every panel.
    void newInvoice();

    // A stored price or option of the chosen list changed, so the totals may no longer
    // match it: enables " Update Totals " when a saved panel other than the current one
    // exists, or when the current panel is saved (`currentSaved`) and its line is not
    // checked (`currentChecked`, PnlSelect = 1).
    base::Result<void> applyStaleTotalsRule(bool currentSaved, bool currentChecked);
    // The chosen list's tax rate changed: the step that follows, Retax when panels are saved
    // and the current panel is not among them (its own refresh re-taxes it otherwise), else
    // Idle.
    base::Result<TotalsStep> taxChanged(bool currentSaved);

private:
    base::Result<void> sumTotals(TotalsStep mode, KeepLabor keep);
    base::Result<std::int64_t> savedCount();
    void finalDisplayStep();
    static FieldAmount typedField(std::optional<pricing::Money> read)
    {
        return {read.value_or(pricing::Money{}), true};
    }

    store::Database& m_db;
    SavedPanelTable m_table;
    const pricing::ListTerms& m_terms;
    const calc::PanelState& m_panel;

    std::array<pricing::Money, 4> m_amounts{}; // by AmountLabel
    std::optional<pricing::Money> m_kept = pricing::Money{};
    std::array<bool, 4> m_rightAligned{true, true, true, true};
    QuantitySummary m_summary;
    FieldAmount m_laborAmount;
    FieldAmount m_deposit;
    std::string m_laborCaption = "Labor";
    std::string m_depositCaption = "Deposit";
    bool m_taxesIncluded = true;
    bool m_updateEnabled = false;
};

} // namespace lumenar::invoice
