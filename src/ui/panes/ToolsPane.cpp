#include "ui/panes/ToolsPane.h"

#include <array>
#include <optional>

namespace lumenar::ui {

namespace {

using C = ControlId;
using T = ToolCommand;

// The command of each line of MnuOptA and MnuOptB; separators have none.
constexpr std::array<std::optional<ToolCommand>, 9> kMenuA{T::BlockPatterns, T::UpdatePatterns, std::nullopt,
                                                           T::DataUtilities, T::DataBackup,     std::nullopt,
                                                           T::About,         std::nullopt,      T::Exit};
// "Web" runs the web step itself, without the command's guard; it arrives with the tools.
constexpr std::array<std::optional<ToolCommand>, 9> kMenuB{T::Calculator, T::Vellumor,  std::nullopt,
                                                           std::nullopt,  std::nullopt, T::Help,
                                                           T::About,      std::nullopt, T::CloseTools};

} // namespace

ToolsPane::ToolsPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc)
    : Pane(controls, window)
    , m_calc(calc)
{
    addMenu(makeMenu(
        MenuId::MnuCalc_0,
        {"Block Patterns", "Update Patterns", "-", "Data Utilities", "Data Backup", "-", "Information", "-", "Exit"}));
    addMenu(
        makeMenu(MenuId::MnuCalc_1, {"Calculator", "Vellumor", "-", "Web", "-", "Help", "About", "-", "Close Tools"}));

    // Banner under a right-hand pane while the tool bar is on: the title twice, the second
    // a little lower and to the right behind the first, as a light shadow.
    const C f7 = C::FrmTool_7;
    add(makeControl(C::ImgLogo_1, ControlKind::Image, f7, 120, 90, 390, 390)).transparent = true;
    for (C id : {C::LblAbout_8, C::LblAbout_7}) {
        const int shift = id == C::LblAbout_8 ? 1 : 0;
        auto& title =
            add(makeControl(id, ControlKind::Label, f7, 660 + 30 * shift, 120 + 20 * shift, 2400, 360, "LUMENAR"));
        title.fontPoints = 12.75, title.bold = true, title.italic = true, title.transparent = true;
        title.foreColor = shift ? kButtonColor : kBlack;
    }
}

void ToolsPane::menuClick(MenuItemId item)
{
    const auto& table = item.menu == MenuId::MnuCalc_0 ? kMenuA : kMenuB;
    if (item.index >= 0 && item.index < static_cast<int>(table.size()) && table[item.index])
        run(*table[item.index]);
}

std::optional<bool> ToolsPane::shortcut(const KeyEvent& key)
{
    // F1 opens the help file at its contents once the help exists.
    if (key.key == Key::F1)
        return true;
    return std::nullopt;
}

void ToolsPane::run(ToolCommand command)
{
    if (!m_calc.guard())
        return;
    if (window().windowVisible() && command != T::DataUtilities && command != T::DataBackup && command != T::About
        && command != T::CloseAbout)
        window().parkFocus();
    switch (command) {
    case T::About:
        window().runPaneCommand(PaneCommand::About);
        break;
    case T::CloseTools:
        window().runPaneCommand(PaneCommand::CloseTools);
        break;
    case T::CloseAbout:
        window().runPaneCommand(PaneCommand::CloseAbout);
        break;
    default:
        // Patterns, data utilities, exit, calculator, Vellumor, web and help arrive with
        // the tool bar.
        break;
    }
}

} // namespace lumenar::ui
