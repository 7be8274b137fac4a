// The check every price field runs when it loses the focus: the text as typed becomes the
// field's formatted text and value, or is refused with the message to show. What a field
// then stores, restores and re-prices is its pane's business.
#pragma once

#include "ports/Dialogs.h"
#include "pricing/Money.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumenar::pricing {

enum class PriceEntryField {
    BlockPrice,    // TxtPrice(0..3)
    VentPrice,     // TxtPrice(4) and the vent-price editor's TxtVPrice
    LaborPrice,    // TxtLabor, per panel
    TaxPercent,    // TxtTax
    PanelPrice,    // TxtPanel
    InvoiceAmount, // TxtLbr, TxtDeposit
};

struct EntryCheck {
    enum class Verdict { Accepted, Invalid, OverLimit };
    Verdict verdict = Verdict::Accepted;
    // Accepted: what the field shows ("$25.00", "7.5%", "$1,000"). Refused: what it shows
    // while the message is up.
    std::string text;
    Money value;            // accepted only; the tax percentage as a number of percent
    ports::Message message; // refused only

    bool accepted() const { return verdict == Verdict::Accepted; }
};

// The longest text each field takes, the length of its highest value as formatted.
int maxEntryLength(PriceEntryField field);

// Checks the typed text. `lineName` names an invoice amount's line in its limit message
// ("Deposit", "Delivery"). A negative amount can only be pasted, never typed, and is
// refused as not a valid number.
EntryCheck checkEntry(PriceEntryField field, std::string_view typed, std::string_view lineName = {});

// The keys a price field takes as typed characters: digits and the decimal point (Backspace
// and Enter are keys of their own).
inline bool typableInPriceField(char ch)
{
    return (ch >= '0' && ch <= '9') || ch == '.';
}

} // namespace lumenar::pricing
