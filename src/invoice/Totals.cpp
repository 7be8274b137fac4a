#include "invoice/Totals.h"

#include "base/Text.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace lumenar::invoice {

using base::Error;
using pricing::FormatMoney;
using pricing::Money;
using pricing::MoneyPattern;
using pricing::ParseMoney;
using pricing::RoundCents;
using pricing::ScaleMoney;
using store::Value;

namespace {

bool sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts are required: tolower is undefined for a negative char, which a non-ASCII byte
        // can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Whether an amount label's text, the amount with its trailing blank, is shorter than 16
// characters: the pane right-aligns it then.
bool fitsRightAligned(Money m)
{
    return FormatMoney(m, MoneyPattern::Dollars).size() + 1 < 16;
}

// A real read back from the engine (a sum over a value written behind the program's back
// turns the sum into a real), rounded to the nearest whole, ties to even.
std::optional<std::int64_t> wholeOf(double d)
{
    if (!std::isfinite(d))
        return std::nullopt;
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4.
    const double r = std::nearbyint(d);
    // The bounds lie just inside the 64-bit range, because converting a double beyond that range
    // is undefined.
    if (r < -9.2e18 || r > 9.2e18)
        return std::nullopt;
    return static_cast<std::int64_t>(r);
}

// A currency cell or sum as Money; nullopt for Null and for anything that is not a number.
std::optional<Money> moneyOf(const Value& v)
{
    // The stored whole number is already in ten-thousandths, so 125000 is $12.50. A text cell is
    // not parsed here and gives nullopt.
    if (auto i = std::get_if<std::int64_t>(&v))
        return Money{*i};
    if (auto d = std::get_if<double>(&v)) {
        if (auto w = wholeOf(*d))
            return Money{*w};
    }
    return std::nullopt;
}

// A whole number cell or sum; nullopt for Null and for a text that is not a number.
std::optional<std::int64_t> wholeNumberOf(const Value& v)
{
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i;
    if (auto d = std::get_if<double>(&v))
        return wholeOf(*d);
    if (auto s = std::get_if<std::string>(&v)) {
        // ParseMoney serves as the number reader, so its result is scaled back: "3" is read as
        // 30000 ten-thousandths and gives 3.
        if (auto m = ParseMoney(*s))
            return wholeOf(static_cast<double>(m->tenThousandths) / Money::kPerDollar);
    }
    return std::nullopt;
}

// A saved panel's quantity for re-pricing: a value that is not a number counts 1, and so
// does 0.
std::int64_t quantityOf(const Value& v)
{
    const auto n = wholeNumberOf(v);
    return !n || *n == 0 ? 1 : *n;
}

Error overflow()
{
    return {base::errc::kOverflow, "an invoice amount is out of range"};
}

} // namespace

bool Totals::laborLineIsLabor() const
{
    return sameText(base::trim(m_laborCaption), "Labor");
}

std::string Totals::laborLineName() const
{
    return sameText(base::trim(m_laborCaption), "Misc.") ? std::string("Miscellaneous") : base::trim(m_laborCaption);
}

// Names what pressing the button will do, not the present state.
std::string Totals::taxButtonHint() const
{
    return m_taxesIncluded ? " Deduct Taxes " : " Include Taxes ";
}

void Totals::resetAmounts()
{
    m_laborAmount = {};
    m_deposit = {};
    m_kept = Money{};
}

base::Result<std::int64_t> Totals::savedCount()
{
    return m_table.count();
}

base::Result<void> Totals::TotalList(TotalsStep mode, KeepLabor keep)
{
    // Summed alone, a rewriting step would show totals the saved panels do not hold.
    if (mode == TotalsStep::Reprice || mode == TotalsStep::Retax)
        throw std::logic_error("TotalList only sums: the saved panels are rewritten by rewriteSaved");
    if (mode == TotalsStep::Idle)
        return {};
    if (mode == TotalsStep::ByLaborLine)
        mode = laborLineIsLabor() ? TotalsStep::Sum : TotalsStep::SumTyped;
    return sumTotals(mode, keep);
}

base::Result<void> Totals::sumTotals(TotalsStep mode, KeepLabor keep)
{
    auto count = savedCount();
    if (!count)
        return count.error();
    auto material = m_table.checkedSum(CheckedSum::Material);
    if (!material)
        return material.error();
    auto quantity = m_table.checkedSum(CheckedSum::Quantity);
    if (!quantity)
        return quantity.error();
    const bool keepLabor = mode == TotalsStep::SumTyped || keep == KeepLabor::Yes;
    std::optional<Money> laborSum;
    if (laborLineIsLabor() && !keepLabor) {
        auto labor = m_table.checkedSum(CheckedSum::Labor);
        if (!labor)
            return labor.error();
        laborSum = moneyOf(*labor);
    }

    // Everything is worked out first and shown at the end, so that an amount out of range
    // leaves the pane as it was.
    FieldAmount labor = m_laborAmount;
    FieldAmount deposit = m_deposit;
    std::optional<Money> kept = m_kept;
    bool updateEnabled = m_updateEnabled;
    std::array<Money, 4> shown{};
    QuantitySummary summary;
    try {
        if (mode == TotalsStep::Sum && *count == 0) {
            labor = deposit = {};
            kept = Money{};
        }
        if (*count == 0)
            updateEnabled = false;
        else if (*count == 1 && keep == KeepLabor::No && !m_panel.PriceOutOfDate)
            updateEnabled = false;

        Money m{}, t{};
        if (auto sum = moneyOf(*material)) {
            m = RoundCents(*sum);
            t = RoundCents(ScaleMoney(m, pricing::taxFactor(m_terms.tax)));
            shown[0] = m;
            shown[1] = t;
            // Deducted taxes still show what they would be.
            if (!m_taxesIncluded)
                t = Money{};
        }

        // A field being typed in counts as its text reads, to the cent.
        Money l{};
        if (!laborLineIsLabor())
            l = RoundCents(kept.value_or(labor.amount));
        else if (keepLabor)
            l = RoundCents(labor.amount);
        else if (laborSum)
            l = RoundCents(*laborSum);
        labor = {l, false};

        shown[2] = RoundCents(m + t);
        const Money d = RoundCents(deposit.amount);
        shown[3] = RoundCents(m + t + l - d);

        if (auto qty = wholeNumberOf(*quantity)) {
            // The pane groups the count as it groups amounts: a count beyond an amount's range
            // is out of range here too.
            const Money asAmount = Money{*qty} * Money::kPerDollar;
            summary = {QuantitySummary::Kind::Windows, asAmount.tenThousandths / Money::kPerDollar};
        } else {
            summary.kind = *count > 0 ? QuantitySummary::Kind::NoneSelected : QuantitySummary::Kind::ListEmpty;
        }
    } catch (const pricing::MoneyOverflow&) {
        return overflow();
    }

    m_laborAmount = labor;
    m_deposit = deposit;
    m_kept = kept;
    m_updateEnabled = updateEnabled;
    m_amounts = shown;
    m_summary = summary;
    finalDisplayStep();
    return {};
}

base::Result<void> Totals::rewriteSaved(TotalsStep mode, const RewriteInputs& inputs)
{
    auto count = savedCount();
    if (!count)
        return count.error();
    const bool reprice = mode == TotalsStep::Reprice;
    const bool visible = inputs.windowVisible;

    if (*count > 0) {
        bool differs = false;
        // All records or none: a failure half-way must not leave some panels at the new
        // prices and the rest at the old ones.
        auto txn = m_db.transaction();
        auto rows = m_table.pricingRows();
        if (!rows)
            return rows.error();
        const double f = pricing::taxFactor(m_terms.tax);
        std::array<Money, 4> blockPrice{};
        Money laborPerPanel{};
        bool ventIncluded = false;
        if (reprice) {
            for (std::size_t i = 0; i < blockPrice.size(); ++i)
                blockPrice[i] = m_panel.Prices[i];
            laborPerPanel = m_terms.labor;
            ventIncluded = m_terms.ventIncluded == 1;
        }
        try {
            for (const auto& row : *rows) {
                const std::int64_t n = quantityOf(row.qty);
                Money p{};
                if (reprice) {
                    const Money vp = inputs.ventPrice(store::toText(row.vent) + "V").value_or(Money{});
                    const bool solid = ventIncluded || sameText(base::trim(store::toText(row.style)), "Solid");
                    const std::size_t first = solid ? 0 : 4;
                    for (std::size_t i = 0; i < 4; ++i)
                        p += blockPrice[i] * wholeNumberOf(row.blocks[first + i]).value_or(0);
                    p = RoundCents(p) + vp;
                    if (!visible) {
                        // At start-up the stored prices stay; a difference only offers the update.
                        if (auto stored = moneyOf(row.panelPrice)) {
                            if (*stored != RoundCents(p))
                                differs = true;
                            p = *stored;
                        }
                    }
                    const Money panelPrice = RoundCents(p);
                    p = n > 1 ? RoundCents(panelPrice * n) : panelPrice;
                    const Money tax = RoundCents(ScaleMoney(p, f));
                    const Money total = RoundCents(p + tax);
                    const Money labor = RoundCents(laborPerPanel * n);
                    auto w = m_table.setAmounts(row.rowid,
                                                {panelPrice.tenThousandths, p.tenThousandths, tax.tenThousandths,
                                                 total.tenThousandths, labor.tenThousandths,
                                                 (total + labor).tenThousandths});
                    if (!w)
                        return w; // rolled back
                } else {
                    p = moneyOf(row.totalNoTax).value_or(Money{});
                    const Money tax = RoundCents(ScaleMoney(p, f));
                    const Money total = RoundCents(p + tax);
                    // TotalMatLbr is TotalPrice + TotalLabor; it follows the new tax too.
                    const Money labor = moneyOf(row.totalLabor).value_or(Money{});
                    PanelAmounts a;
                    a.totalTx = tax.tenThousandths;
                    a.totalPrice = total.tenThousandths;
                    a.totalMatLbr = (total + labor).tenThousandths;
                    auto w = m_table.setTaxAmounts(row.rowid, a);
                    if (!w)
                        return w;
                }
            }
        } catch (const pricing::MoneyOverflow&) {
            return overflow();
        }
        if (auto c = txn.commit(); !c)
            return c;

        if (reprice)
            resetAmounts();
        if (!visible)
            m_updateEnabled = differs;
    }

    return {};
}

base::Result<void> Totals::sumRewritten(TotalsStep mode, bool visible)
{
    const bool reprice = mode == TotalsStep::Reprice;
    if (m_summary.kind != QuantitySummary::Kind::NoneSelected) {
        auto r = sumTotals(laborLineIsLabor() ? TotalsStep::Sum : TotalsStep::SumTyped,
                           reprice ? KeepLabor::No : KeepLabor::Yes);
        if (reprice && visible)
            m_updateEnabled = false;
        return r;
    }
    m_amounts[static_cast<std::size_t>(AmountLabel::Due)] = Money{};
    if (reprice && visible)
        m_updateEnabled = false;
    finalDisplayStep();
    return {};
}

void Totals::finalDisplayStep()
{
    for (std::size_t i = 0; i < m_amounts.size(); ++i)
        m_rightAligned[i] = fitsRightAligned(m_amounts[i]);
}

base::Result<void> Totals::switchTaxes()
{
    m_taxesIncluded = !m_taxesIncluded;
    auto count = savedCount();
    if (!count)
        return count.error();
    if (*count == 0)
        return {};
    return TotalList(TotalsStep::SumTyped, laborLineIsLabor() ? KeepLabor::Yes : KeepLabor::No);
}

base::Result<void> Totals::laborAmountLeft(Money accepted, bool changed)
{
    m_laborAmount = {accepted, false};
    if (!laborLineIsLabor())
        m_kept = accepted;
    if (!changed)
        return {};
    if (auto r = TotalList(TotalsStep::SumTyped); !r)
        return r;
    if (laborLineIsLabor()) {
        // A hand-typed labor amount no longer matches the panels' labor: offer the update.
        auto count = savedCount();
        if (!count)
            return count.error();
        if (*count > 0)
            m_updateEnabled = true;
    }
    return {};
}

base::Result<void> Totals::depositLeft(Money accepted, bool changed)
{
    m_deposit = {accepted, false};
    if (!changed)
        return {};
    return TotalList(TotalsStep::SumTyped, KeepLabor::Yes);
}

base::Result<void> Totals::applyStaleTotalsRule(bool currentSaved, bool currentChecked)
{
    auto count = savedCount();
    if (!count)
        return count.error();
    if (*count > (currentSaved ? 1 : 0) || (currentSaved && !currentChecked))
        m_updateEnabled = true;
    return {};
}

base::Result<TotalsStep> Totals::taxChanged(bool currentSaved)
{
    auto count = savedCount();
    if (!count)
        return count.error();
    return *count > 0 && !currentSaved ? TotalsStep::Retax : TotalsStep::Idle;
}

// ---- the invoice header's share ------------------------------------------------------

base::Result<void> Totals::applyInvoiceType(const std::string& type)
{
    if (sameText(type, "Install")) {
        m_laborCaption = "Labor";
    } else {
        // The kept amount of a "Misc." or "Delivery" line comes back to the labor field.
        m_laborAmount = {m_kept.value_or(Money{}), false};
        if (sameText(type, "Delivery"))
            m_laborCaption = "Delivery";
        else if (sameText(m_laborCaption, "Delivery") || !sameText(type, "Estimate"))
            m_laborCaption = "Misc.";
    }
    // A type is chosen only after a deposit being typed was left (a press on the type list
    // takes the focus): the amount is the one shown.
    if (m_summary.kind == QuantitySummary::Kind::NoneSelected && m_deposit.amount == Money{})
        return {};
    return TotalList(TotalsStep::ByLaborLine);
}

void Totals::toggleLaborCaption()
{
    // Any caption other than "Labor", "Delivery" included, turns into "Labor". The totals are not
    // summed here.
    m_laborCaption = sameText(m_laborCaption, "Labor") ? "Misc." : "Labor";
}

void Totals::toggleDepositCaption()
{
    m_depositCaption = sameText(m_depositCaption, "Deposit") ? "Discount" : "Deposit";
}

void Totals::newInvoice()
{
    m_laborCaption = "Labor";
    m_taxesIncluded = true;
    resetAmounts();
    m_amounts[static_cast<std::size_t>(AmountLabel::Due)] = Money{};
}

} // namespace lumenar::invoice
