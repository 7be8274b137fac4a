// The invoice as every document of it reads it: the text file, the printed page and the
// PDF. One value, filled in one place (readInvoice) from the coordinator, so each document
// shows the same panels and the same totals, and those are what the data file and the
// invoice pane hold at that moment. Texts are UTF-8. No toolkit types.
#pragma once

#include "documents/Comments.h"
#include "drawing/SavedPanelDrawing.h"
#include "invoice/Workbench.h"
#include "ports/Clock.h"
#include "pricing/ListTerms.h"
#include "pricing/Money.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::documents {

// The per-invoice header as the invoice pane holds it; not stored in the data file.
struct InvoiceHeader {
    std::array<std::string, 4> billTo;   // TxtInfo(0..3)
    std::array<std::string, 4> customer; // TxtInfo(4..7)
    std::string invoiceNumber;           // TxtDes(0)
    std::string poNumber;                // TxtDes(1)
    std::string dueDate;                 // LblDes(0): "mm/dd/yy ddd" or ""
    std::string type;                    // LblDes(1): "Install", "Pickup", ... or ""

    friend bool operator==(const InvoiceHeader&, const InvoiceHeader&) = default;
};

// One checked panel, a row of the invoice.
struct InvoiceRow {
    std::int64_t quantity = 0; // Qty
    std::string description;   // Size
    pricing::Money unitPrice;  // PanelPrice
    pricing::Money amount;     // TotalNoTax

    friend bool operator==(const InvoiceRow&, const InvoiceRow&) = default;
};

// The totals as the invoice pane shows them.
struct InvoiceTotals {
    pricing::Money material; // LblAmt(0)
    pricing::Money tax;      // LblAmt(1), what it would be also while taxes are deducted
    pricing::Money total;    // LblAmt(2)
    // TxtLbr and TxtDeposit; none prints an empty amount (and no colour for the deposit).
    std::optional<pricing::Money> labor;
    std::optional<pricing::Money> deposit;
    pricing::Money amountDue; // LblAmtx
    bool amountDueNegative = false;
    bool taxesIncluded = true;  // LblInv(7) enabled
    pricing::TaxRate taxRate;   // TxtTax; printed as the field shows it at rest
    std::string laborCaption;   // LblInv(9): "Labor", "Misc." or "Delivery"
    std::string depositCaption; // LblInv(10): "Deposit" or "Discount"
    // The windows of the checked panels (LblInv(12) "   Qty - 12  Windows"); none while it
    // reads "None Selected" or "Invoice List Empty".
    std::optional<std::int64_t> windows;

    friend bool operator==(const InvoiceTotals&, const InvoiceTotals&) = default;
};

// The window count as the quantity summary shows it, grouped: "1,204"; "" when it shows
// none ("None Selected").
std::string windowCount(const InvoiceTotals& totals);
// An amount of the totals as the documents print it: "$1,234.50"; none is "".
std::string amountText(pricing::Money amount);
std::string amountText(const std::optional<pricing::Money>& amount);

struct Invoice {
    std::array<std::string, 4> company; // TitleA..TitleD, Null read as ""
    InvoiceHeader header;
    std::vector<InvoiceRow> rows; // the checked panels in line order
    // Their faces as saved, row for row, for the drawing pages.
    std::vector<drawing::SavedFace> faces;
    std::int64_t savedPanels = 0; // every saved panel, checked or not
    InvoiceTotals totals;
    CommentLines comments;
    ports::DateTime today;
};

// The invoice as it stands: the company lines and the checked panels read from the data
// file, the totals as shown, with the header the pane holds, the comment lines the caller
// read for this document and today's date. A failed read is returned; nothing is written.
base::Result<Invoice> readInvoice(invoice::Workbench& work, const InvoiceHeader& header, const CommentLines& comments,
                                  const ports::Clock& clock);

} // namespace lumenar::documents
