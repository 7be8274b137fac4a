#include "documents/Invoice.h"

namespace lumenar::documents {

std::string windowCount(std::string_view quantitySummary)
{
    constexpr std::string_view kLead = "Qty - ";
    const auto at = quantitySummary.find(kLead);
    if (at == std::string_view::npos)
        return {};
    const auto from = at + kLead.size();
    const auto end = quantitySummary.find(' ', from);
    return std::string(
        quantitySummary.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
}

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
    for (auto& item : *items)
        out.rows.push_back({item.quantity, std::move(item.description), pricing::Money{item.panelPrice},
                            pricing::Money{item.totalNoTax}});
    auto count = work.savedCount();
    if (!count)
        return count.error();
    out.savedPanels = *count;

    const auto& totals = work.totals();
    auto& t = out.totals;
    t.material = totals.amountText(0);
    t.tax = totals.amountText(1);
    t.total = totals.amountText(2);
    t.labor = totals.laborAmountText();
    t.deposit = totals.depositText();
    t.amountDue = totals.amountDueText();
    t.amountDueNegative = totals.amountDueNegative();
    t.taxesIncluded = totals.taxesIncluded();
    t.taxRate = work.pricer().listTexts().tax;
    t.laborCaption = totals.laborCaption();
    t.depositCaption = totals.depositCaption();
    t.quantitySummary = totals.quantitySummary();

    out.comments = comments;
    out.today = clock.now();
    return out;
}

} // namespace lumenar::documents
