// The invoice pane (FrmTool(8)): the invoice list with its check marks and buttons, the
// totals of the checked panels, the saved panel's price breakdown, and the invoice
// commands: the invoice menu, New Invoice, printing and its options, the text-file
// invoice and the comments file.
// The header above the list is the header pane's.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "documents/InvoiceDocuments.h"
#include "invoice/InvoiceList.h"
#include "invoice/Totals.h"
#include "invoice/Workbench.h"
#include "ui/Pane.h"
#include "ui/panes/PrintCommands.h"

namespace lumenar::ui {

class InvoicePane : public Pane {
public:
    // The documents' collaborators: the header the header pane shows, its calendar, and the
    // documents service.
    struct Documents {
        documents::InvoiceHeader& header;
        documents::DueDateCalendar& calendar;
        documents::InvoiceDocuments& service;
        // Where the user's print option is kept; none keeps nothing.
        ports::Settings* settings = nullptr;
    };

    InvoicePane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, invoice::InvoiceList& list,
                invoice::Totals& totals, invoice::Workbench& work, Documents documents);

    void click(ControlId id) override;
    void rightClick(ControlId id) override;
    void mouseDown(ControlId id, const MouseEvent& mouse) override;
    void mouseUp(ControlId id) override;
    void doubleClick(ControlId id) override;
    void comboSelect(ControlId id, int index) override;
    void itemChecked(ControlId id, int index, bool checked) override;
    void gotFocus(ControlId id) override;
    void lostFocus(ControlId id) override;
    void textEdited(ControlId id, const std::string& text) override;
    bool refusesChar(ControlId id, char ch) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    std::optional<bool> shortcut(const KeyEvent& key) override;
    void menuClick(MenuItemId item) override;
    void menuClosed(MenuId menu) override;
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;
    void present() override;

private:
    // The key of the highlighted line; none when the list is empty or nothing was
    // highlighted (the top line then is).
    std::optional<std::string> highlightedKey();
    void openHighlighted();
    // The focus goes to the keypad when a move of the highlighted line asks for it.
    void parkFocusAfter(const base::Result<bool>& moved);
    void deleteHighlighted();
    void clearList();
    void toggleWidth();
    void PriceBreakdown();
    // The clickable total captions LblInv(6..12) and the prologue they share with the
    // header's headings.
    void clickCaption(ControlId id);
    void InvoiceMenu();
    // The invoice menu's place, where the print options follow it.
    std::pair<int, int> invoiceMenuPlace() const;
    // The message menu in its print-options form, and a choice in that form.
    void showPrintOptionsForm();
    void printOption(int item);
    void NewInvoice();
    void TextFile();
    void BrowseTextFiles();
    void Comments();
    // A document's failure: "Error: " number, its description and what could not be done.
    void documentFailed(const base::Error& error, const std::string& what);
    void presentTotals();
    // A totals step the file refused is shown.
    // Leaving the labor line's amount (TxtLbr) or the deposit (TxtDeposit).
    void leaveAmount(ControlId id);
    std::string amountField(ControlId id) const;
    void setAmountField(ControlId id, const std::string& text);

    calc::Calculator& m_calc;
    invoice::InvoiceList& m_list;
    invoice::Totals& m_totals;
    invoice::Workbench& m_work;
    Documents m_docs;
    PrintCommands m_print;
    bool m_wide = false;
    // A long amount of the totals shown whole while the mouse is pressed on it.
    std::optional<ControlId> m_opened;
    // TxtLbr and TxtDeposit as typed, shown while the totals hold the field as typed.
    std::string m_laborTyped;
    std::string m_depositTyped;
};

} // namespace lumenar::ui
