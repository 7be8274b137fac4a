// A saved panel's record as the saving step writes it from the current panel, and the
// texts the invoice list builds from records. No window, no SQL.
#pragma once

#include "calc/PanelState.h"
#include "pricing/Money.h"
#include "pricing/PanelPricing.h"
#include "store/Value.h"

#include <string>
#include <utility>
#include <vector>

namespace lumenar::invoice {

// The fields of a Save record, by column name, in the order the table lists them. Position
// and PnlSelect are the list's business and not among them.
using RecordFields = std::vector<std::pair<std::string, store::Value>>;

// The record of the current panel: its key, quantity, prices, totals and enough geometry
// to open it again. `pattern` is the chosen pattern name.
RecordFields panelRecord(const calc::PanelState& panel, const pricing::EntryTotals& totals);

// The quantity a record keeps: the quantity when it is above 0 in at most four digits, else 1.
int savedQuantity(const calc::Quantity& quantity);

// "16x8" -> "16 x 8", "6x12" -> "6 x 12".
std::string ventWithBlanks(const std::string& vent);

// A list line: "2 - 48 x 36 Solid / Clear".
std::string lineText(long long qty, const std::string& key);
// The panel key of a list line: its text from the fifth character on, trimmed.
std::string lineKey(const std::string& line);

} // namespace lumenar::invoice
