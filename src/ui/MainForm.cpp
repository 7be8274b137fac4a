/*
 * Receives the window's events and hands each to the pane that owns the control or menu concerned,
 * inside an Action that brackets the data file's writes. Panes call back through WindowServices
 * for focus, messages, menus and window commands; what they ask of the toolkit is kept in members
 * until the adapter takes it. Reading the controls or menus first lets the panes bring them up to
 * date. Construction builds the panes and the routing tables, and loadDataFile must follow once
 * before the window is shown.
 */
#include "ui/MainForm.h"

#include "base/Text.h"
#include "drawing/PanelDrawing.h"
#include "lifecycle/SettingsKeys.h"

#include <stdexcept>
#include <utility>

namespace lumenar::ui {

// Members are initialised in the order the class declares them, not the order listed here.
// m_calendar must stay declared before m_documents, because it reads documents.clock before the
// rest of documents is moved away.
MainForm::MainForm(store::Database& db, ports::Dialogs& dialogs, ports::Screen& screen,
                   documents::DocumentServices documents, ToolServices tools, ports::Settings* settings)
    : m_dialogs(dialogs)
    , m_screen(screen)
    , m_db(db)
    , m_calendar(documents.clock)
    , m_documents(m_work, std::move(documents))
    , m_settings(settings)
    , m_layout(m_controls, screen)
    , m_tools(m_controls, *this, m_calc, m_db, m_calendar, m_banner, m_work.list(), tools)
{
    // The panes have added their controls by now, so ownership can be copied into the routing
    // tables. A control owned by the layout matches no pane and keeps a null entry, which is what
    // sends a click on a frame to the isFrame branch.
    for (Pane* pane : m_panes) {
        for (const auto& c : m_controls.all()) {
            if (m_controls.owner(c.id) == pane)
                m_owner[slot(c.id)] = pane;
        }
        for (const auto& m : m_controls.menus()) {
            if (m_controls.owner(m.id) == pane)
                m_menuOwner[slot(m.id)] = pane;
        }
    }
    // The size the user chose last, centred as the usual size is.
    if (m_settings) {
        const std::string zoom = m_settings->value(lifecycle::settings::kSection, lifecycle::settings::kZoom,
                                                   lifecycle::settings::kZoomDefault);
        // A remembered zoom that is not a number falls back to 100.
        m_layout.setZoom(base::isNumeric(zoom) ? static_cast<int>(base::numericValue(zoom)) : 100);
    }
    m_layout.centre();
}

// Larger takes the first step above the present size, Smaller the last one below it, so both loops
// need kZoomSteps in ascending order. With steps 100, 125 and 150, a window at 125 goes to 150 or
// 100. At the top step Larger keeps the present size, and any other request means 100.
void MainForm::zoomWindow(ZoomStep step)
{
    const int now = m_layout.zoomPercent();
    int target = 100;
    if (step == ZoomStep::Larger) {
        target = now;
        for (int s : kZoomSteps) {
            if (s > now) {
                target = s;
                break;
            }
        }
    } else if (step == ZoomStep::Smaller) {
        target = kZoomSteps.front();
        for (int s : kZoomSteps) {
            if (s < now)
                target = s;
        }
    }
    if (!m_layout.setZoom(target))
        return;
    // The percentage is read back from the layout, so what is remembered is the size in force, not
    // the one asked for.
    if (m_settings)
        m_settings->setValue(lifecycle::settings::kSection, lifecycle::settings::kZoom,
                             std::to_string(m_layout.zoomPercent()));
}

// The steps run in this order and the first failure ends them: the later ones are not tried, while
// what the earlier ones loaded stays.
base::Result<void> MainForm::loadDataFile()
{
    // The price list in use when the program last ended. Start-up has made sure the record
    // holds its row, so the repair values are not needed.
    store::MiscRecord misc(m_db, LUMENAR_VERSION, {});
    auto last = pricing::PriceLists::lastUsed(misc);
    if (!last)
        return last.error();
    m_prices.selectPriceList(*last);
    if (auto r = m_tools.FillPatternList(); !r)
        return r;
    if (auto r = m_company.load(); !r)
        return r;
    return m_work.loadSavedWork();
}

void MainForm::activate()
{
    const Action action(*this);
    for (Pane* p : m_panes)
        p->windowActivated();
}

// ---- dispatch -------------------------------------------------------------------------
// Frames belong to the window layout: a click or a mouse move over one concerns every pane.
// Every event is one action on the data file: the writes of all its steps commit together,
// once, when it ends (a refused commit is shown), so a crash never stores half of it.

MainForm::Action::Action(MainForm& form)
    : m_form(form)
{
    // Panes may call setFocus in the middle of an event, which opens a second Action inside the
    // first, so these calls nest in matched pairs.
    m_form.m_db.beginAction();
}

MainForm::Action::~Action()
{
    // As a destructor this also runs on every early return of an event method. The failure is
    // shown only after endAction has returned.
    if (auto r = m_form.m_db.endAction(); !r)
        m_form.reportFailure(r.error());
}

bool MainForm::isFrame(ControlId id) const
{
    // The has() test comes first because at() throws for a control that is not built.
    return m_controls.has(id) && m_controls.at(id).kind == ControlKind::Frame;
}

void MainForm::click(ControlId id)
{
    const Action action(*this);
    if (Pane* pane = owner(id)) {
        pane->click(id);
    } else if (isFrame(id)) {
        for (Pane* p : m_panes)
            p->frameClicked();
    }
}

void MainForm::mouseDown(ControlId id, const MouseEvent& mouse)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->mouseDown(id, mouse);
}

void MainForm::rightClick(ControlId id)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->rightClick(id);
}

void MainForm::mouseUp(ControlId id)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->mouseUp(id);
}

void MainForm::doubleClick(ControlId id)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->doubleClick(id);
}

void MainForm::mouseMove(ControlId id)
{
    const Action action(*this);
    if (Pane* pane = owner(id)) {
        pane->mouseMove(id);
    } else if (isFrame(id)) {
        for (Pane* p : m_panes)
            p->frameMouseMove();
    }
}

void MainForm::comboSelect(ControlId id, int index)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->comboSelect(id, index);
}

void MainForm::itemChecked(ControlId id, int index, bool checked)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->itemChecked(id, index, checked);
}

void MainForm::menuClick(MenuItemId item)
{
    const Action action(*this);
    const MenuItem* line = m_controls.findItem(item);
    // Checked here so that a pane's menuClick is not reached for a line that cannot be chosen.
    if (!line || line->separator() || !line->visible || !line->enabled)
        return;
    if (Pane* pane = m_menuOwner[slot(item.menu)])
        pane->menuClick(item);
}

void MainForm::menuClosed(MenuId menu)
{
    const Action action(*this);
    if (Pane* pane = m_menuOwner[slot(menu)])
        pane->menuClosed(menu);
}

// While the old control's lostFocus runs, m_focus still names that control and further requests
// are only noted, the last one winning. Example: focus goes from A to B and A's step asks for A
// again; the target becomes A, gotFocus runs for A, and B never gets the focus. Asking for the
// control that already has the focus runs neither step.
void MainForm::setFocus(ControlId id)
{
    const Action action(*this);
    if (m_changingFocus) {
        m_focusRedirect = id;
        return;
    }
    if (id == m_focus)
        return;
    const ControlId old = m_focus;
    if (Pane* pane = owner(old)) {
        m_changingFocus = true;
        m_focusRedirect.reset();
        pane->lostFocus(old);
        m_changingFocus = false;
    }
    // A lost-focus step that refused its field's value keeps the focus there; its got-focus
    // step runs again as the focus comes back.
    const ControlId target = m_focusRedirect.value_or(id);
    m_focusRedirect.reset();
    // Set before gotFocus, so a pane that moves the focus on from there starts a complete move of
    // its own from the new control.
    m_focus = target;
    if (Pane* pane = owner(target))
        pane->gotFocus(target);
}

int MainForm::textWidth(ControlId control, std::string_view text) const
{
    const Control& c = m_controls.at(control);
    return m_screen.textWidth(text, c.fontName, c.fontPoints, c.bold);
}

void MainForm::reportFailure(const base::Error& error)
{
    ports::Message msg;
    msg.icon = ports::MsgIcon::Warning;
    msg.text = std::to_string(error.number) + " " + error.message;
    showMessage(msg);
}

bool MainForm::keyPress(char ch, std::string_view beforeCaret)
{
    const Action action(*this);
    // Cleared first, so a replacement nobody took cannot be mistaken for the answer to this
    // character.
    m_typedReplacement.reset();
    const auto routing = m_calc.state().Routing;
    if (routing == calc::KeyRouting::TextField || routing == calc::KeyRouting::PriceField) {
        Pane* pane = owner(m_focus);
        if (!pane)
            return false;
        // The pane answers with nothing to refuse the character, the same character to let the
        // field insert it, or another to put in its place. If 'a' is answered with 'A', the 'A' is
        // left for the adapter and true stops the 'a' from being inserted.
        const auto typed = pane->typedChar(m_focus, ch, beforeCaret);
        if (!typed)
            return true; // refused
        if (*typed == ch)
            return false;
        m_typedReplacement = typed;
        return true;
    }
    if (ch == ' ')
        return false;
    // Outside the text and price fields every character but the blank goes to the calculator,
    // whichever control has the focus.
    m_calc.KeyboardKey(ch);
    return true;
}

void MainForm::editText(ControlId id, const std::string& text)
{
    const Action action(*this);
    if (Pane* pane = owner(id))
        pane->textEdited(id, text);
}

void MainForm::showMessage(const ports::Message& msg)
{
    ask(msg);
}

ports::MsgAnswer MainForm::ask(const ports::Message& question)
{
    // The hook comes before the dialog, since the window must be refreshed before the box covers
    // it.
    if (m_beforeModal)
        m_beforeModal();
    return m_dialogs.message(question);
}

std::optional<std::string> MainForm::input(const std::string& prompt, const std::string& title,
                                           const std::string& defaultText)
{
    if (m_beforeModal)
        m_beforeModal();
    return m_dialogs.input(prompt, title, defaultText);
}

// The order decides who gets a key: interceptors, then the time-out check, then shortcuts, then
// the focused control's pane. Within a round the panes are asked in m_panes order and the first to
// respond ends it.
bool MainForm::keyDown(const KeyEvent& k)
{
    const Action action(*this);
    for (Pane* p : m_panes) {
        if (p->interceptKey(k))
            return true;
    }
    // During a time-out the key counts as used, so neither shortcuts nor fields see it;
    // interceptKey has already had its chance.
    if (m_calc.state().ChkTimeOut == 1)
        return true;
    // Window shortcuts first; each pane knows which of its own apply to the field that
    // has the focus.
    for (Pane* p : m_panes) {
        // An answer of false also ends the search: the pane has decided about the key, but the
        // toolkit should still pass it on.
        if (auto used = p->shortcut(k))
            return *used;
    }
    // A price or text field keeps every other key for itself, apart from the keys its
    // pane acts on (Enter).
    Pane* pane = owner(m_focus);
    return pane && pane->keyOnControl(m_focus, k);
}

void MainForm::saveDrawing()
{
    const Action action(*this);
    const auto drawing = drawing::drawPanel(state());
    if (!drawing)
        return;
    if (auto saved = m_documents.saveDrawing(*drawing, calculator().buildPanelKey()); !saved)
        showMessage(documentFailure(saved.error().number, saved.error().message, "Cannot save the drawing."));
}

// Every pane hears of the command before the layout runs it. When the layout returns no result,
// the afterPaneCommand step is left out, so panes cannot count on the two calls coming as a pair.
void MainForm::runPaneCommand(PaneCommand command)
{
    for (Pane* p : m_panes)
        p->beforePaneCommand(command);
    const auto shown = m_layout.run(command);
    if (!shown)
        return;
    for (Pane* p : m_panes)
        p->afterPaneCommand(command, *shown);
}

void MainForm::timerTick()
{
    const Action action(*this);
    m_about.timerTick();
}

// ---- what the window shows ------------------------------------------------------------

void MainForm::present()
{
    // Each reader below calls this first. The references they return are to the live controls and
    // menus, so later events show through them.
    for (Pane* p : m_panes)
        p->present();
}

const std::vector<Control>& MainForm::view()
{
    present();
    return m_controls.all();
}

const Control& MainForm::control(ControlId id)
{
    present();
    return m_controls.at(id);
}

const std::vector<Menu>& MainForm::menus()
{
    present();
    return m_controls.menus();
}

const Menu& MainForm::menu(MenuId id)
{
    present();
    return m_controls.menu(id);
}

const MenuItem& MainForm::menuItem(MenuItemId item)
{
    present();
    if (const MenuItem* line = m_controls.findItem(item))
        return *line;
    throw std::out_of_range("no menu item " + name(item));
}

std::optional<MenuRequest> MainForm::takeMenuRequest()
{
    auto request = std::move(m_menuRequest);
    // Moving from an optional leaves it holding a value, so without the reset the same menu would
    // be reported again.
    m_menuRequest.reset();
    return request;
}

void MainForm::selectText(ControlId field, int start, int length)
{
    // A repeated request replaces the field's earlier one and goes to the end: A, B, A leaves B,
    // A.
    std::erase_if(m_select, [field](const TextSelection& s) { return s.field == field; });
    m_select.push_back({field, start, length});
}

std::vector<TextSelection> MainForm::takeSelectRequests()
{
    return std::exchange(m_select, {});
}

std::optional<char> MainForm::takeTypedReplacement()
{
    auto typed = m_typedReplacement;
    m_typedReplacement.reset();
    return typed;
}

std::optional<ControlId> MainForm::takeDropDownRequest()
{
    auto request = std::move(m_dropDown);
    m_dropDown.reset();
    return request;
}

} // namespace lumenar::ui
