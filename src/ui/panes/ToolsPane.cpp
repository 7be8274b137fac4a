/*
 * Turns clicks, menu lines and keys into tool commands, and carries them out through the
 * calculator, the pattern documents, the shell, the help viewer and the window. A tool button's
 * index is its ToolCommand value, while menu lines are translated by position through two tables.
 * Both routes meet in run(), which asks the calculator's guard first; the web menu line and F1 go
 * straight to their own steps instead. Failures end in a message, and a failed launch also turns
 * off its button and menu line. Button indexes, hints, menu tables and menu texts all depend on
 * matching positions, so they must change together.
 */
#include "ui/panes/ToolsPane.h"

#include "base/Text.h"
#include "documents/Patterns.h"
#include "store/MiscRecord.h"

#include <array>
#include <optional>
#include <system_error>

namespace lumenar::ui {

namespace {

using C = ControlId;
using T = ToolCommand;
namespace fs = std::filesystem;

// The command of each line of MnuOptA and MnuOptB; separators have none. "Web" (MnuOptB(3))
// runs the web step itself, without the command's guard.
constexpr std::array<std::optional<ToolCommand>, 9> kMenuA{T::BlockPatterns, T::UpdatePatterns, std::nullopt,
                                                           T::DataUtilities, T::DataBackup,     std::nullopt,
                                                           T::About,         std::nullopt,      T::Exit};
constexpr std::array<std::optional<ToolCommand>, 9> kMenuB{T::Calculator, T::Vellumor,  std::nullopt,
                                                           std::nullopt,  std::nullopt, T::Help,
                                                           T::About,      std::nullopt, T::CloseTools};
constexpr MenuItemId kWebLine{MenuId::MnuCalc_1, 3};
// "Larger Window", "Smaller Window" and "Usual Size", in the order of ZoomStep.
constexpr int kZoomLine = 10;

// Indexed by ToolCommand, so the order must follow the enum. The constructor gives entries 0 to 12
// to the tool bar buttons.
constexpr std::array<const char*, 14> kHints{
    " Tool Menu ",    " Block Patterns ", " Update Patterns ",    " Data Utilities ", " Data Backup ",
    " Exit Program ", " Tool Menu ",      " Windows Calculator ", " Vellumor ",       " Web ",
    " Help ",         " About ",          " Close Tools ",        " Close "};

ControlId button(ToolCommand command)
{
    return indexed(C::CmdOpt_0, static_cast<int>(command));
}

// The index alone is not enough, as other control families have indexes too: CmdList_1 also ends
// in 1 but is not CmdOpt_1. Comparing with the rebuilt id settles it, and the range is tested
// first so that only 0 to 12 reach indexed().
bool isToolButton(ControlId id)
{
    const int i = indexOf(id);
    return i >= 0 && i <= 12 && id == indexed(C::CmdOpt_0, i);
}

// Where each control stands in its frame, in twips, in the order the pane builds them.
constexpr Box kLayout[] = {
    // FrmTool(3), the tool bar: two groups of picture buttons in one row, each group led by
    // its narrow menu button.
    {C::CmdOpt_0, 60, 180, 170, 345},
    {C::CmdOpt_1, 230, 180, 345, 345},
    {C::CmdOpt_2, 575, 180, 345, 345},
    {C::CmdOpt_3, 920, 180, 345, 345},
    {C::CmdOpt_4, 1265, 180, 345, 345},
    {C::CmdOpt_5, 1610, 180, 345, 345},
    {C::CmdOpt_6, 2180, 180, 170, 345},
    {C::CmdOpt_7, 2350, 180, 345, 345},
    {C::CmdOpt_8, 2695, 180, 345, 345},
    {C::CmdOpt_9, 3040, 180, 345, 345},
    {C::CmdOpt_10, 3385, 180, 345, 345},
    {C::CmdOpt_11, 3730, 180, 345, 345},
    {C::CmdOpt_12, 4075, 180, 345, 345},
    // FrmTool(7), the banner: the title stands twice, the second a little lower and to the
    // right behind the first, as a light shadow.
    {C::ImgLogo_1, Banner::kLogoLeft, 90, 390, 390},
    {C::LblAbout_8, 690, 140, 2400, 360},
    {C::LblAbout_7, 660, 120, 2400, 360},
};
static_assert(placesEachControlOnce(kLayout), "a control has two places in the layout");

// The program file of Vellumor in `folder`: "Vellumor" as Linux names it, or the
// "Vellumor.exe" its prompt speaks of.
std::optional<fs::path> vellumorIn(const std::string& folder)
{
    // The Linux name is tried first, so it wins when a folder holds both. Passing an error code
    // makes a missing or unreadable folder count as "no file here" instead of throwing.
    for (const char* file : {"Vellumor", "Vellumor.exe"}) {
        const fs::path candidate = fs::path(folder) / file;
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec))
            return candidate;
    }
    return std::nullopt;
}

} // namespace

// The calculator, database, calendar and banner are kept as references, as are the members of
// ToolServices, so they must all outlive the pane.
ToolsPane::ToolsPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, store::Database& db,
                     documents::DueDateCalendar& calendar, const Banner& banner, invoice::InvoiceList& list,
                     ToolServices services)
    : Pane(controls, window)
    , m_calc(calc)
    , m_db(db)
    , m_calendar(calendar)
    , m_banner(banner)
    , m_services(services)
    , m_data(window, services.dataFile, list)
{
    addMenu(makeMenu(
        MenuId::MnuCalc_0,
        {"Block Patterns", "Update Patterns", "-", "Data Utilities", "Data Backup", "-", "Information", "-", "Exit"}));
    // Besides kMenuB, the numbers 0, 1 and 3 in the launch steps and kZoomLine count on this
    // order. The keys named after the tabs are handled in shortcut().
    addMenu(makeMenu(MenuId::MnuCalc_1,
                     {"Calculator", "Vellumor", "-", "Web", "-", "Help", "About", "-", "Close Tools", "-",
                      "Larger Window\tCtrl+=", "Smaller Window\tCtrl+-", "Usual Size\tCtrl+0"}));

    // The tool bar: picture buttons in one row, each with its hint.
    for (int i = 0; i <= 12; ++i) {
        auto& b = add(makeControl(indexed(C::CmdOpt_0, i), ControlKind::Button, C::FrmTool_3, kLayout));
        b.tooltip = kHints[static_cast<std::size_t>(i)];
    }

    // Banner under a right-hand pane while the tool bar is on: the title twice, the second
    // its shadow.
    const C f7 = C::FrmTool_7;
    add(makeControl(C::ImgLogo_1, ControlKind::Image, f7, kLayout)).transparent = true;
    // Both labels are transparent, so neither background covers the other's text. The shadow sits
    // 30 twips to the right and 20 below the title (690 against 660, 140 against 120).
    for (C id : {C::LblAbout_8, C::LblAbout_7}) {
        const bool shadow = id == C::LblAbout_8;
        auto& title = add(makeControl(id, ControlKind::Label, f7, kLayout, "LUMENAR"));
        title.fontPoints = 12.75, title.bold = true, title.italic = true, title.transparent = true;
        title.foreColor = shadow ? kButtonColor : kBlack;
    }
}

void ToolsPane::click(ControlId id)
{
    // The cast is valid because isToolButton has limited the index to 0 to 12, each of which is a
    // ToolCommand value.
    if (isToolButton(id))
        run(static_cast<ToolCommand>(indexOf(id)));
    else if (id == C::LblAbout_7 || id == C::LblAbout_8)
        m_calendar.hide(); // as a click on any of the About labels
}

void ToolsPane::gotFocus(ControlId id)
{
    if (isToolButton(id)) {
        m_calc.setKeyRouting(calc::KeyRouting::Keypad);
        m_calendar.hide();
    }
}

// Backspace on a focused tool button still edits the calculator's entry, and true reports the key
// as used. Other keys are left to the caller.
bool ToolsPane::keyOnControl(ControlId id, const KeyEvent& k)
{
    if (k.key == Key::Backspace && isToolButton(id)) {
        m_calc.Backspace();
        return true;
    }
    return false;
}

void ToolsPane::menuClick(MenuItemId item)
{
    // Tested before the tables, where this line is empty: a lookup would do nothing.
    if (item == kWebLine) {
        openWebSite();
        return;
    }
    // The window's size, the menu's last three lines.
    if (item.menu == MenuId::MnuCalc_1 && item.index >= kZoomLine && item.index < kZoomLine + 3) {
        window().zoomWindow(static_cast<ZoomStep>(item.index - kZoomLine));
        return;
    }
    const auto& table = item.menu == MenuId::MnuCalc_0 ? kMenuA : kMenuB;
    if (item.index >= 0 && item.index < static_cast<int>(table.size()) && table[item.index])
        run(*table[item.index]);
}

// An empty result means the key is not one of this pane's shortcuts, which differs from a key that
// was handled. F1 works with or without modifiers; the zoom keys need Ctrl without Alt.
std::optional<bool> ToolsPane::shortcut(const KeyEvent& key)
{
    if (key.key == Key::F1) {
        showHelp();
        return true;
    }
    if (key.ctrl && !key.alt) {
        if (key.key == Key::Equals || (key.key == Key::Minus) || (key.key == Key::Digit && key.ch == '0')) {
            window().zoomWindow(key.key == Key::Equals      ? ZoomStep::Larger
                                    : key.key == Key::Minus ? ZoomStep::Smaller
                                                            : ZoomStep::Usual);
            return true;
        }
    }
    return std::nullopt;
}

// Copies the banner's current logo position and title colour into the controls. Only the front
// title is recoloured; the shadow keeps the colour it was built with.
void ToolsPane::present()
{
    ctl(C::ImgLogo_1).left = m_banner.logoLeft;
    ctl(C::LblAbout_7).foreColor = m_banner.titleColor;
}

void ToolsPane::run(ToolCommand command)
{
    // Comes before anything else, so a refused command changes neither the focus nor any data.
    if (!m_calc.guard())
        return;
    // Focus is parked before the command runs, and only in a visible window. The two data commands
    // and the two About commands are left out and keep the focus where it is.
    if (window().windowVisible() && command != T::DataUtilities && command != T::DataBackup && command != T::About
        && command != T::CloseAbout)
        window().parkFocus();
    switch (command) {
    case T::ToolMenuA:
        toolMenu(command, MenuId::MnuCalc_0);
        break;
    case T::ToolMenuB:
        toolMenu(command, MenuId::MnuCalc_1);
        break;
    case T::BlockPatterns:
        BlockPatterns();
        break;
    case T::UpdatePatterns:
        UpdatePatterns();
        break;
    case T::DataUtilities:
        // Once per run: a second compaction would gain nothing the first did not.
        if (!m_dataUtilitiesSpent)
            m_data.DataUtilities([this] { dataUtilitiesSpent(); });
        break;
    case T::DataBackup:
        m_data.DataBackup();
        break;
    case T::Exit:
        window().endProgram();
        break;
    case T::Calculator:
        startCalculator();
        break;
    case T::Vellumor:
        startVellumor();
        break;
    case T::Web:
        openWebSite();
        break;
    case T::Help:
        showHelp();
        break;
    case T::About:
        window().runPaneCommand(PaneCommand::About);
        break;
    case T::CloseTools:
        window().runPaneCommand(PaneCommand::CloseTools);
        break;
    case T::CloseAbout:
        window().runPaneCommand(PaneCommand::CloseAbout);
        break;
    }
}

// Hands an error back to the caller instead of showing it, and leaves the chooser as it was.
// UpdatePatterns, by contrast, reports its own failures.
base::Result<void> ToolsPane::FillPatternList()
{
    auto names = documents::FillPatternList(m_services.dataFile.paths().programFolder, m_db);
    if (!names)
        return names.error();
    m_calc.setPatternList(*names);
    return {};
}

void ToolsPane::BlockPatterns()
{
    const fs::path folder = m_services.dataFile.paths().programFolder;
    // The file is written from the database before it is opened, so the editor shows the current
    // patterns. If writing fails, nothing is opened.
    if (auto written = documents::WritePatternsFile(folder, m_db); !written) {
        window().reportFailure(written.error());
        return;
    }
    // With the window hidden the file is still written, but the test stops there: no editor starts
    // and no message appears.
    if (window().windowVisible() && !m_services.shell.openFile(folder / documents::kPatternsFileName)) {
        ports::Message msg;
        msg.text = "Cannot open the block patterns file " + (folder / documents::kPatternsFileName).string()
            + ".\nOpen it with a text editor, then click 'Update Patterns'.";
        msg.icon = ports::MsgIcon::Warning;
        window().showMessage(msg);
    }
}

void ToolsPane::UpdatePatterns()
{
    const auto& s = m_calc.state();
    // Takes the chosen pattern's name as a copy before the list is replaced. An index outside the
    // list, such as no selection, gives an empty name.
    const std::string selected = s.CmbPttnIndex >= 0 && s.CmbPttnIndex < static_cast<int>(s.CmbPttnItems.size())
        ? s.CmbPttnItems[static_cast<std::size_t>(s.CmbPttnIndex)]
        : std::string();
    auto update = documents::UpdatePatterns(m_services.dataFile.paths().programFolder, m_db, selected);
    if (!update) {
        // The table and the chooser stay as they were.
        window().reportFailure(update.error());
        return;
    }
    const bool visible = window().windowVisible();
    // The remembered position is used only in a visible window; otherwise the first entry, 0, is
    // chosen.
    const int select = visible && update->remembered ? static_cast<int>(*update->remembered) : 0;
    m_calc.setPatternList(update->names, select);
    if (visible && !update->names.empty())
        window().openDropDown(C::CmbPttn);
}

// Opens the menu at the button's right edge, 10 twips above its top. Button positions are relative
// to the tool bar, so the bar's own are added: for CmdOpt_0, x is bar.left + 60 + 170 and y is
// bar.top + 180 - 10.
void ToolsPane::toolMenu(ToolCommand command, MenuId menu)
{
    const auto& bar = controls().at(C::FrmTool_3);
    const auto& b = controls().at(button(command));
    window().popUpMenu(menu, bar.left + b.left + b.width, bar.top + b.top - 10);
}

// The button and the menu line are separate ways to the same command, so both are turned off. The
// line number is checked by at(), which throws if the menu has no such line.
void ToolsPane::disableForTheRun(ToolCommand command, MenuItemId line)
{
    ctl(button(command)).enabled = false;
    mnu(line.menu).items.at(static_cast<std::size_t>(line.index)).enabled = false;
}

// Called back through the function given to DataCommands, not by run() itself. Until that call
// comes the flag stays false and the command can be chosen again.
void ToolsPane::dataUtilitiesSpent()
{
    m_dataUtilitiesSpent = true;
    ctl(button(T::DataUtilities)).enabled = false;
    mnu(MenuId::MnuCalc_0).items.at(3).visible = false;
}

void ToolsPane::launchFailed(ToolCommand command, MenuItemId line, const std::string& text)
{
    disableForTheRun(command, line);
    ports::Message msg;
    msg.text = text;
    msg.icon = ports::MsgIcon::Warning;
    window().showMessage(msg);
    // Needed here as well as in run(), because the web menu line reaches this step without passing
    // through run().
    window().parkFocus();
}

void ToolsPane::startCalculator()
{
    // The first desktop calculator the PATH has; each is started detached and lives on
    // after this program.
    for (const auto& name : desktopCalculators()) {
        // A name that cannot be started is passed over without a message; only when the whole list
        // fails is the command turned off.
        if (m_services.shell.startDetached(name, {})) {
            window().parkFocus();
            return;
        }
    }
    launchFailed(T::Calculator, {MenuId::MnuCalc_1, 0}, "Cannot Access Calculator.");
}

// Keeps "no program in this folder" apart from "found but would not start": the first lets
// startVellumor ask for another folder, the second turns the command off.
ToolsPane::Launch ToolsPane::startVellumorIn(const std::string& folder)
{
    const auto program = vellumorIn(folder);
    if (!program)
        return Launch::NotThere;
    return m_services.shell.startDetached(*program, {}) ? Launch::Started : Launch::Failed;
}

void ToolsPane::startVellumor()
{
    const auto& paths = m_services.dataFile.paths();
    store::MiscRecord misc(m_db, LUMENAR_VERSION, paths.driveRoot);
    auto stored = misc.text(store::MiscField::PnlPath);
    if (!stored) {
        window().reportFailure(stored.error());
        return;
    }
    // The stored folder is tried first, and the user is asked only when the program is not in it.
    // If it is there but fails to start, no question follows.
    Launch launch = startVellumorIn(*stored);
    if (launch == Launch::NotThere) {
        const std::string prompt = "Enter the location of the file 'Vellumor.exe' below.\n\n"
                                   "Draw, print and customize your panels with Vellumor\n"
                                   "Available at "
            + std::string(kVendorSite);
        const auto answer = window().input(prompt, "Orvane Software", paths.driveRoot + "Vellumor");
        // Cancelling and entering only blanks both give an empty folder, which ends the command
        // with nothing stored or turned off.
        const std::string folder = answer ? base::trim(*answer) : std::string();
        if (folder.empty())
            return;
        launch = startVellumorIn(folder);
        if (launch == Launch::Started) {
            // Only a folder that holds the program is kept.
            if (auto r = misc.set(store::MiscField::PnlPath, store::Value(folder)); !r)
                window().reportFailure(r.error());
        } else if (launch == Launch::NotThere) {
            // A wrong folder is only reported. The command stays available, so the user can choose
            // it again and enter another.
            window().showMessage({folder + "\n\nVellumor.exe was not located in this folder."});
        }
    }
    // Tests the result of the last attempt, whether from the stored or the entered folder.
    // launchFailed parks the focus itself, so the other branch covers the remaining outcomes.
    if (launch == Launch::Failed)
        launchFailed(T::Vellumor, {MenuId::MnuCalc_1, 1}, "Cannot Access Vellumor.");
    else
        window().parkFocus();
}

void ToolsPane::openWebSite()
{
    // Hidden here because the menu line comes without a button taking the focus, which is what
    // hides the calendar in gotFocus.
    m_calendar.hide();
    if (!m_services.shell.openAddress(kVendorAddress))
        launchFailed(T::Web, kWebLine, "Cannot Access the internet.");
}

// Reached from run() after the guard and from F1 without it. A failure leaves the button and menu
// line on, unlike a failed launch.
void ToolsPane::showHelp()
{
    if (m_services.help.showContents())
        return;
    ports::Message msg;
    msg.text = "The help file cannot be found or read.\nReinstall Lumenar to restore it.";
    msg.icon = ports::MsgIcon::Warning;
    window().showMessage(msg);
}

} // namespace lumenar::ui
