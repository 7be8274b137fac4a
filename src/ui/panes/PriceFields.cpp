/*
 * Steers keyboard routing, the error flag, the focus and the entry text as a price field is
 * entered, refused or accepted. The field's own storage is reached only through the `setText`
 * callback.
 */
#include "ui/panes/PriceFields.h"

namespace lumenar::ui {

void enterPriceField(WindowServices& window, calc::Calculator& calc, ControlId field, const std::string& text,
                     bool keepText, int selectMax)
{
    if (calc.state().ChkTimeOut == 1)
        return;
    calc.setKeyRouting(calc::KeyRouting::PriceField);
    if (keepText)
        window.setPreEditText(text);
    const int length = static_cast<int>(text.size());
    // A negative `selectMax` sets no limit. With `selectMax` 3, "$12.50" gets its first three
    // characters selected, and "$5" both.
    window.selectText(field, 0, selectMax >= 0 && length > selectMax ? selectMax : length);
}

void refuseEntry(WindowServices& window, calc::Calculator& calc, ControlId field, const pricing::EntryCheck& check,
                 const std::function<void(const std::string&)>& setText, const std::string& restored)
{
    calc.blockNextClick();
    if (calc.state().ChkTimeOut != 1) {
        setText(check.text);
        window.showMessage(check.message);
    }
    setText(restored);
    window.setFocus(field);
}

void acceptEntry(calc::Calculator& calc)
{
    calc.clearBlockError();
    calc.setKeyRouting(calc::KeyRouting::Keypad);
}

} // namespace lumenar::ui
