// The tool bar (FrmTool(3)), the banner under a right-hand pane (FrmTool(7)) and the two
// tool menus. Every tool runs through one dispatcher, ToolCommand.
#pragma once

#include "calc/Calculator.h"
#include "ui/Pane.h"

namespace lumenar::ui {

// The tool commands, by the index the tool bar buttons CmdOpt(i) give them.
enum class ToolCommand {
    ToolMenuA = 0,
    BlockPatterns = 1,
    UpdatePatterns = 2,
    DataUtilities = 3,
    DataBackup = 4,
    Exit = 5,
    ToolMenuB = 6,
    Calculator = 7,
    Vellumor = 8,
    Web = 9,
    Help = 10,
    About = 11,
    CloseTools = 12,
    CloseAbout = 13
};

class ToolsPane : public Pane {
public:
    ToolsPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc);

    void menuClick(MenuItemId item) override;
    std::optional<bool> shortcut(const KeyEvent& key) override;

    void run(ToolCommand command);

private:
    calc::Calculator& m_calc;
};

} // namespace lumenar::ui
