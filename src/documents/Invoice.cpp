/*
 * Collects what a printed or saved invoice needs from the workbench, the header, the comments and
 * the clock into one value, and formats its amounts as text. Later changes to the workbench's
 * totals don't reach the copied figures.
 */
#include "documents/Invoice.h"

namespace lumenar::documents {

std::string windowCount(const InvoiceTotals& totals)
{
    if (!totals.windows)
        return {};
    // The count is scaled up to whole dollars because the formatter takes money; 12 windows go in
    // as 12 dollars and the quantity pattern writes them.
    return pricing::FormatMoney(pricing::Money{*totals.windows * pricing::Money::kPerDollar},
                                pricing::MoneyPattern::Quantity);
}

std::string amountText(pricing::Money amount)
{
    return pricing::FormatMoney(amount, pricing::MoneyPattern::Dollars);
}

// A missing amount gives an empty text, unlike an amount of zero, which is formatted.
std::string amountText(const std::optional<pricing::Money>& amount)
{
    return amount ? amountText(*amount) : std::string();
}

// Stops at the first read that fails and returns its error, so the caller never gets a half-filled
// invoice.
base::Result<Invoice> readInvoice(invoice::Workbench& work, const InvoiceHeader& header, const CommentLines& comments,
                                  const ports::Clock& clock)
{
    Invoice out;
    auto company = work.companyLines();
    if (!company)
        return company.error();
    out.company = std::move(*company);
    out.header = header;

    auto items = work.invoiceItems();
    if (!items)
        return items.error();
    out.rows.reserve(items->size());
    out.faces.reserve(items->size());
    // Each item adds one row and one face in the same pass. drawnPanels matches them by index, so
    // neither may be skipped alone.
    for (auto& item : *items) {
        out.rows.push_back({item.quantity, std::move(item.description), pricing::Money{item.panelPrice},
                            pricing::Money{item.totalNoTax}});
        out.faces.push_back({std::move(item.size), std::move(item.ventSize), std::move(item.vent),
                             std::move(item.ventLocation), item.ventIdx});
    }
    auto count = work.savedCount();
    if (!count)
        return count.error();
    out.savedPanels = *count;

    const auto& totals = work.totals();
    auto& t = out.totals;
    using invoice::AmountLabel;
    t.material = totals.amount(AmountLabel::Material);
    t.tax = totals.amount(AmountLabel::Tax);
    t.total = totals.amount(AmountLabel::Total);
    // Every command that makes a document has left a field being typed in first.
    t.labor = totals.laborAmount().amount;
    t.deposit = totals.deposit().amount;
    t.amountDue = totals.amount(AmountLabel::Due);
    t.amountDueNegative = totals.amountDueNegative();
    t.taxesIncluded = totals.taxesIncluded();
    t.taxRate = work.pricer().listTerms().tax;
    t.laborCaption = totals.laborCaption();
    t.depositCaption = totals.depositCaption();
    // Any other kind of summary leaves the count unset, and windowCount then gives an empty text.
    if (const auto& summary = totals.quantitySummary(); summary.kind == invoice::QuantitySummary::Kind::Windows)
        t.windows = summary.windows;

    out.comments = comments;
    out.today = clock.now();
    return out;
}

} // namespace lumenar::documents
