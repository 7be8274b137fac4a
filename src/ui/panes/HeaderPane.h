// The invoice header in the invoice pane: the Bill To and Customer lines TxtInfo(0..7),
// the invoice and P.O. numbers TxtDes(0..1), the due date LblDes(0) with its calendar
// FrmDate and the job type LblDes(1) with its list CmbInfo, and their headings
// LblInv(0..5). The header itself is held below the window (documents::InvoiceHeader), so
// the invoice commands read and reset it; this pane shows it and takes the user's edits.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "documents/Invoice.h"
#include "invoice/Totals.h"
#include "ui/Pane.h"

namespace lumenar::ui {

class HeaderPane : public Pane {
public:
    HeaderPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, invoice::Totals& totals,
               documents::InvoiceHeader& header, documents::DueDateCalendar& calendar);

    void click(ControlId id) override;
    void doubleClick(ControlId id) override;
    void comboSelect(ControlId id, int index) override;
    void gotFocus(ControlId id) override;
    void lostFocus(ControlId id) override;
    void textEdited(ControlId id, const std::string& text) override;
    std::optional<char> typedChar(ControlId id, char ch, std::string_view beforeCaret) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    std::optional<bool> shortcut(const KeyEvent& key) override;
    bool interceptKey(const KeyEvent& key) override;
    void frameClicked() override { m_calendar.hide(); }
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;
    void present() override;

private:
    static bool isField(ControlId id);
    std::string& field(ControlId id);
    // The prologue of a click on a heading or a calendar button: false when it must do
    // nothing more (an invoice prints, or the click comes back from a refused entry).
    bool headingClickAllowed(bool heading);
    void ShowCalendar();

    calc::Calculator& m_calc;
    invoice::Totals& m_totals;
    documents::InvoiceHeader& m_header;
    documents::DueDateCalendar& m_calendar;
    // CmbInfo's chosen entry; a new invoice leaves it as it is.
    int m_typeIndex = -1;
    // The calendar's revision the day cells show; the 38 cells are written again only
    // after it changed.
    std::optional<unsigned> m_cellsShown;
};

} // namespace lumenar::ui
