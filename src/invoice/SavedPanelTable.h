// The Save table, the saved panels of the invoice list: the statements that read and write
// it. Reads return values, never a cursor; every write is one transaction (part of the
// caller's when one is open) and returns its result. Keys compare without regard to case,
// as the table's Size field does. No window.
#pragma once

#include "calc/PanelState.h"
#include "invoice/PanelRecord.h"
#include "store/Database.h"
#include "store/Schema.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumenar::invoice {

// One saved panel as the list shows it.
struct SavedLine {
    std::int64_t qty = 0;
    std::string key; // Size
    bool checked = false;

    bool operator==(const SavedLine&) const = default;
};

// A saved panel's amounts for its price breakdown, in ten-thousandths of a dollar.
struct SavedAmounts {
    std::string size; // FSize
    std::string vent; // FVent
    std::int64_t qty = 0;
    std::int64_t panelPrice = 0, totalNoTax = 0, totalTx = 0, totalPrice = 0, totalLabor = 0, totalMatLbr = 0;
};

// A checked panel as an invoice lists it.
struct InvoiceItem {
    std::int64_t quantity = 0;                   // Qty
    std::string description;                     // Size, the panel's key
    std::int64_t panelPrice = 0, totalNoTax = 0; // ten-thousandths of a dollar
    // What its drawing is made from: FSize, FVent, Vent, VLoc and VentIdx as stored.
    std::string size, ventSize, vent, ventLocation;
    int ventIdx = 0;
};

// A saved panel's record as the calculator and pricing read it back.
struct SavedRecord {
    std::string key;          // Size
    std::string size;         // FSize, "48 x 36"
    std::string ventSize;     // FVent, "16x8" or "None"
    std::string vent;         // Vent
    std::string ventLocation; // VLoc
    std::string pattern;      // FPattern
    calc::Quantity quantity;  // Qty, read as the digits its text holds
    std::int64_t panelPrice = 0;
    bool checked = false; // PnlSelect
    int ventIdx = 0;

    bool operator==(const SavedRecord&) const = default;
};

// What the invoice totals sum over the checked panels.
enum class CheckedSum { Material, Quantity, Labor }; // TotalNoTax, Qty, TotalLabor

// A saved panel's fields that re-pricing and re-taxing read, as stored: an odd value is
// the reader's to judge.
struct PricingRow {
    std::int64_t rowid = 0;
    store::Value qty, style, vent;      // Qty, FStyle, Vent
    std::array<store::Value, 8> blocks; // Blk88S, Blk68S, Blk66S, Blk48S, then the V ones
    store::Value panelPrice, totalNoTax, totalLabor;
};

// The amounts a re-priced or re-taxed panel stores, in ten-thousandths of a dollar.
struct PanelAmounts {
    std::int64_t panelPrice = 0, totalNoTax = 0, totalTx = 0, totalPrice = 0, totalLabor = 0, totalMatLbr = 0;
};

class SavedPanelTable {
public:
    static constexpr int kMaxPanels = store::kMaxSavedPanels;

    explicit SavedPanelTable(store::Database& db)
        : m_db(db)
    {
    }

    // ---- reads ----
    // Every panel in list order (Position, then the order of saving).
    base::Result<std::vector<SavedLine>> lines() const;
    base::Result<std::int64_t> count() const;
    base::Result<std::int64_t> countChecked(bool checked) const;
    // The Position of the panel `key`; nullopt when it is not saved.
    base::Result<std::optional<int>> positionOf(const std::string& key) const;
    // The panel on the last line a full list has; nullopt while there is room.
    base::Result<std::optional<SavedLine>> lastOfAFullList() const;
    base::Result<std::optional<SavedAmounts>> amounts(const std::string& key) const;
    // The sum over the checked panels; null when none is checked.
    base::Result<store::Value> checkedSum(CheckedSum what) const;
    // The checked panels in list order, as the invoice documents list them.
    base::Result<std::vector<InvoiceItem>> invoiceItems() const;
    // Every panel in list order, for re-pricing.
    base::Result<std::vector<PricingRow>> pricingRows() const;
    // The record of the panel `key` (the first in list order); nullopt when it is not saved.
    base::Result<std::optional<SavedRecord>> find(const std::string& key) const;

    // The stored query "QryPnl", the saved panels in list order, which the data file keeps
    // while the program runs: created when the file lacks it (the clean end drops it).
    base::Result<void> ensureStoredQuery();

    // ---- writes ----
    // The new panel goes on the top line, checked, the others one line down. With
    // `replacing`, that panel leaves the list in the same transaction.
    base::Result<void> addOnTop(const RecordFields& record, const std::optional<std::string>& replacing = {});
    // Sets these fields of the panel `key`.
    base::Result<void> update(const std::string& key, const RecordFields& fields);
    base::Result<void> setChecked(const std::string& key, bool checked);
    base::Result<void> setAllChecked(bool checked);
    // Positions follow `keys`: the panel keys[i] gets Position i. Rows already in place are
    // not written, so a list in order costs no disk flush.
    base::Result<void> reorder(const std::vector<std::string>& keys);
    // Positions 0, 1, 2 ... in the present order, closing any gap.
    base::Result<void> renumber();
    base::Result<void> remove(const std::string& key);
    base::Result<void> removeChecked();
    base::Result<void> removeAll();
    // A re-priced panel's amounts, all six; a re-taxed one's tax, total and total with labor.
    base::Result<void> setAmounts(std::int64_t rowid, const PanelAmounts& a);
    base::Result<void> setTaxAmounts(std::int64_t rowid, const PanelAmounts& a);

private:
    base::Result<void> renumberInside();

    store::Database& m_db;
};

} // namespace lumenar::invoice
