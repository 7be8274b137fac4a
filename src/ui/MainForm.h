// The main window, toolkit-free. It composes the panes, routes each event to the pane that
// owns the control, moves the keyboard focus and offers the services that cross panes. The
// Qt adapter forwards events here and refreshes its widgets from view(); tests drive the
// same methods headlessly.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "documents/Invoice.h"
#include "documents/InvoiceDocuments.h"
#include "invoice/Workbench.h"
#include "ports/Dialogs.h"
#include "ports/Screen.h"
#include "pricing/PanelPrice.h"
#include "ui/ControlSet.h"
#include "ui/Keys.h"
#include "ui/TabOrder.h"
#include "ui/WindowLayout.h"
#include "ui/WindowServices.h"
#include "ui/panes/AboutPane.h"
#include "ui/panes/CalculatorPane.h"
#include "ui/panes/CompanyPane.h"
#include "ui/panes/HeaderPane.h"
#include "ui/panes/InvoicePane.h"
#include "ui/panes/PricesPane.h"
#include "ui/panes/ToolsPane.h"

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace lumenar::ui {

class MainForm : private WindowServices {
public:
    // Builds every pane with its controls and menus on the open data file `db`; the window
    // is not visible yet. `documents` are the desktop's services the invoice documents use,
    // `tools` what the tool commands reach outside the window.
    // `settings` keeps what the user chose to be remembered (the print option "Include Panel
    // Drawings"); none remembers nothing.
    MainForm(store::Database& db, ports::Dialogs& dialogs, ports::Screen& screen, documents::DocumentServices documents,
             ToolServices tools, ports::Settings* settings = nullptr);

    // The initialisation steps that read the data file: the price list last used, the
    // company lines, the pattern list and the saved panels. Call once, before show(). A
    // failure comes back for start-up to report.
    base::Result<void> loadDataFile();

    // Shows the window (start-up calls it once the data file is open).
    void show() { m_visible = true; }
    bool isVisible() const { return m_visible; }
    // The window became the active window.
    void activate();
    // The user moved the window to this outer top left corner, in twips.
    void windowMoved(int left, int top) { m_layout.moved(left, top); }

    // ---- events ----
    void click(ControlId id);
    // The left button going down on a control, with the modifier keys held.
    void mouseDown(ControlId id, const MouseEvent& mouse = {});
    void mouseUp(ControlId id);
    void rightClick(ControlId id);
    void doubleClick(ControlId id);
    void mouseMove(ControlId id);
    void comboSelect(ControlId id, int index);
    void itemChecked(ControlId id, int index, bool checked);
    // A key reaching the window before its controls. True when the window or the focused
    // control used it, so the toolkit should not pass it on.
    bool keyDown(const KeyEvent& key);
    // A typed character, after keyDown; `beforeCaret` is the focused entry field's text up
    // to the caret (or to the start of its selection). True when used up here; false when it
    // belongs to the focused entry field, or is a blank that presses the focused button. A
    // field that takes another character in its place (a capital) leaves it in
    // takeTypedReplacement().
    bool keyPress(char ch, std::string_view beforeCaret = {});
    std::optional<char> takeTypedReplacement();
    // "Save Drawing..." of the drawing window: the current panel's drawing written where the
    // user chooses; a failure is shown.
    void saveDrawing();
    // The user changed the text of an entry field.
    void editText(ControlId id, const std::string& text);
    // The keyboard focus moves to a control: the old control's lost-focus step runs, then
    // the new one's got-focus step.
    void setFocus(ControlId id) override;
    // The user chose a line of a pop-up menu. Separators and hidden or disabled lines do
    // nothing.
    void menuClick(MenuItemId item);
    // A pop-up menu closed, after its chosen line (if any) ran.
    void menuClosed(MenuId menu);

    // ---- window commands (the tool bar and menus run them too) ----
    void WidenWindow() { m_layout.WidenWindow(); }
    void AboutCommand() { runPaneCommand(PaneCommand::About); }
    void CloseAbout() { runPaneCommand(PaneCommand::CloseAbout); }
    void CloseTools() { runPaneCommand(PaneCommand::CloseTools); }

    // ---- the timer (Timer1): it runs while the About pane's hidden credits show ----
    bool timerRunning() const { return m_about.timerRunning(); }
    // One tick of the timer, every millisecond while it runs.
    void timerTick();
    // The random numbers in [0, 1) the About pane draws its colours and directions from.
    void setRandomSource(AboutPane::Random random) { m_about.setRandom(std::move(random)); }

    // ---- what the window shows ----
    const std::vector<Control>& view();
    const Control& control(ControlId id);
    const std::vector<Menu>& menus();
    // The shown controls Tab stops on, in the order it visits them.
    std::vector<ControlId> tabOrder()
    {
        present();
        return ui::tabOrder(m_controls);
    }
    const Menu& menu(MenuId id);
    const MenuItem& menuItem(MenuItemId item);
    // The pop-up menu the last event asked for, if any; the adapter takes it and shows it.
    const std::optional<MenuRequest>& menuRequest() const { return m_menuRequest; }
    std::optional<MenuRequest> takeMenuRequest();
    // The text selections the last event asked for, the last one per entry field, in the
    // order asked: a focus moving between two fields puts the caret of the one left to its
    // start and selects the text of the other.
    std::vector<TextSelection> takeSelectRequests();
    // Runs before a message box opens, so that the window shows what stands behind it.
    void setBeforeModal(std::function<void()> hook) { m_beforeModal = std::move(hook); }
    // The combo box whose drop-down list the last event asked to open, if any.
    std::optional<ControlId> takeDropDownRequest();
    // Whether the last event asked for the panel drawing window; the adapter opens it or
    // brings it forward.
    bool takeDrawingRequest() { return std::exchange(m_drawingRequested, false); }
    const WindowGeometry& geometry() const { return m_layout.geometry(); }
    // The window's size in percent; the adapter draws every twip that much larger.
    int zoomPercent() const { return m_layout.zoomPercent(); }
    std::string title() const { return " Lumenar"; }
    ControlId focus() const override { return m_focus; }
    LastPane lastPane() const { return m_layout.lastPane(); }
    // The chosen vent-size class of the prices pane: 0 (none, the hidden option) or 1 to 8.
    int optVent() const { return m_prices.optVent(); }
    // Index 0 to 19 of the chosen price list, stored at the clean end.
    int priceListIndex() const { return m_work.lists().current(); }

    // The last event asked for the program to end (a data file failure the window cannot go
    // on from); the adapter closes the window, which runs the shut-down.
    bool endRequested() const { return m_endRequested; }

    calc::Calculator& calculator() { return m_work.calculator(); }
    const calc::PanelState& state() const { return m_work.calculator().state(); }
    PricesPane& pricesPane() { return m_prices; }
    pricing::PanelPrice& pricer() { return m_work.pricer(); }
    // The coordinator the invoice documents read.
    invoice::Workbench& workbench() { return m_work; }

private:
    // One user event's writes to the data file, committed together when it ends.
    class Action {
    public:
        explicit Action(MainForm& form);
        ~Action();
        Action(const Action&) = delete;
        Action& operator=(const Action&) = delete;

    private:
        MainForm& m_form;
    };

    // WindowServices
    void showMessage(const ports::Message& msg) override;
    ports::MsgAnswer ask(const ports::Message& question) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    void selectText(ControlId field, int start, int length) override;
    const std::string& preEditText() const override { return m_preEditText; }
    void setPreEditText(const std::string& text) override { m_preEditText = text; }
    void parkFocus() override { setFocus(ControlId::CmdSum_1); }
    bool windowVisible() const override { return m_visible; }
    void popUpMenu(MenuId menu, int x, int y) override { m_menuRequest = MenuRequest{menu, x, y}; }
    void openDropDown(ControlId combo) override { m_dropDown = combo; }
    void runPaneCommand(PaneCommand command) override;
    bool groupShown(PaneGroup group) const override { return m_layout.groupShown(group); }
    int textWidth(ControlId control, std::string_view text) const override;
    void endProgram() override { m_endRequested = true; }
    void openPanelDrawing() override { m_drawingRequested = true; }
    void zoomWindow(ZoomStep step) override;
    void openWebSite() override { m_tools.openWebSite(); }

    void reportFailure(const base::Error& error) override;
    void openPatternsFile() override { m_tools.run(ToolCommand::BlockPatterns); }

    Pane* owner(ControlId id) const { return m_owner[slot(id)]; }
    bool isFrame(ControlId id) const;
    void present();

    ports::Dialogs& m_dialogs;
    ports::Screen& m_screen;
    bool m_visible = false;
    ControlId m_focus = ControlId::CmdSum_1;
    std::optional<MenuRequest> m_menuRequest;
    std::optional<ControlId> m_dropDown;
    bool m_endRequested = false;
    bool m_drawingRequested = false;
    std::vector<TextSelection> m_select;
    std::optional<char> m_typedReplacement;
    std::string m_preEditText;
    std::function<void()> m_beforeModal;
    // While a lost-focus step runs, a request for the focus is kept here and honoured
    // once the step is over (a refused entry asks for its field back).
    bool m_changingFocus = false;
    std::optional<ControlId> m_focusRedirect;

    // Domain objects, below the panes.
    store::Database& m_db;
    ControlSet m_controls;
    invoice::Workbench m_work{m_db, *this};
    calc::Calculator& m_calc = m_work.calculator();
    // The invoice header (held only while the program runs), its calendar, its documents.
    documents::InvoiceHeader m_header;
    documents::DueDateCalendar m_calendar;
    documents::InvoiceDocuments m_documents;
    ports::Settings* m_settings;

    // Where the hidden credits have moved the banner under the panes.
    Banner m_banner;

    // The frames, then the panes in the order their menus are numbered.
    WindowLayout m_layout;
    ToolsPane m_tools;
    PricesPane m_prices{m_controls, *this, m_calc, m_work.lists(), m_work.pricer().listTerms(), m_work};
    CalculatorPane m_calcPane{m_controls, *this, m_calc, m_work.lists(), m_work.list(), m_work.pricer(), m_work};
    InvoicePane m_invoice{m_controls,
                          *this,
                          m_calc,
                          m_work.list(),
                          m_work.totals(),
                          m_work,
                          {m_header, m_calendar, m_documents, m_settings}};
    HeaderPane m_headerPane{m_controls, *this, m_calc, m_work.totals(), m_header, m_calendar};
    AboutPane m_about{m_controls, *this, m_calc, m_screen, m_header, m_work.totals(), m_calendar, m_banner};
    CompanyPane m_company{m_controls, *this, m_calc, m_work};
    std::array<Pane*, 7> m_panes{&m_tools, &m_prices, &m_calcPane, &m_invoice, &m_headerPane, &m_about, &m_company};

    // Event routing: the pane that owns each control and each menu; none for the frames.
    std::array<Pane*, kControlCount> m_owner{};
    std::array<Pane*, kMenuCount> m_menuOwner{};
};

} // namespace lumenar::ui
