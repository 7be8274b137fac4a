// The Save table, the saved panels of the invoice list: the statements that read and write
// it. Reads return values, never a cursor; every write is one transaction (part of the
// caller's when one is open) and returns its result. Keys compare without regard to case,
// as the table's Size field does. No window.
#pragma once

#include "invoice/PanelRecord.h"
#include "store/Database.h"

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

class SavedPanelTable {
public:
    static constexpr int kMaxPanels = 20;

    void attach(store::Database& db) { m_db = &db; }
    bool attached() const { return m_db != nullptr; }

    // ---- reads ----
    // Every panel in list order (Position, then the order of saving).
    store::Result<std::vector<SavedLine>> lines() const;
    store::Result<std::int64_t> count() const;
    store::Result<std::int64_t> countChecked(bool checked) const;
    // The Position of the panel `key`; nullopt when it is not saved.
    store::Result<std::optional<int>> positionOf(const std::string& key) const;
    // The panel on the last line a full list has; nullopt while there is room.
    store::Result<std::optional<SavedLine>> lastOfAFullList() const;
    store::Result<std::optional<SavedAmounts>> amounts(const std::string& key) const;

    // ---- writes ----
    // The new panel goes on the top line, checked, the others one line down. With
    // `replacing`, that panel leaves the list in the same transaction.
    store::Result<void> addOnTop(const RecordFields& record, const std::optional<std::string>& replacing = {});
    // Sets these fields of the panel `key`.
    store::Result<void> update(const std::string& key, const RecordFields& fields);
    store::Result<void> setChecked(const std::string& key, bool checked);
    store::Result<void> setAllChecked(bool checked);
    // Positions follow `keys`: the panel keys[i] gets Position i. Rows already in place are
    // not written, so a list in order costs no disk flush.
    store::Result<void> reorder(const std::vector<std::string>& keys);
    // Positions 0, 1, 2 ... in the present order, closing any gap.
    store::Result<void> renumber();
    store::Result<void> remove(const std::string& key);
    store::Result<void> removeChecked();
    store::Result<void> removeAll();

private:
    store::Result<void> renumberInside();

    store::Database* m_db = nullptr;
};

} // namespace lumenar::invoice
