// The entry discipline the price fields of every pane share: what arriving in a field,
// a refused entry and an accepted entry do to the keyboard routing, the text on entry, the
// error flag and the focus.
#pragma once

#include "calc/Calculator.h"
#include "pricing/PriceEntry.h"
#include "ui/WindowServices.h"

#include <functional>
#include <string>

namespace lumenar::ui {

// The focus arrives in a price field: keys go to the field, its text is kept as the text on
// entry (unless `keepText` is false) and selected, at most `selectMax` characters of it.
void enterPriceField(WindowServices& window, calc::Calculator& calc, ControlId field, const std::string& text,
                     bool keepText, int selectMax = -1);

// A refused entry: the error flag is set so that the click that took the focus away does
// nothing; the field shows `check.text` behind the message (none while an invoice prints),
// then `restored`; the focus goes back to the field.
void refuseEntry(WindowServices& window, calc::Calculator& calc, ControlId field, const pricing::EntryCheck& check,
                 const std::function<void(const std::string&)>& setText, const std::string& restored);

// An accepted entry: the error flag is cleared and keys go back to the keypad.
void acceptEntry(calc::Calculator& calc);

} // namespace lumenar::ui
