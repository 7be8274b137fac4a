// The tool bar (FrmTool(3)), the banner under a right-hand pane (FrmTool(7)) and the two
// tool menus. Every tool runs through one dispatcher, ToolCommand: the patterns file, the
// data utilities, the desktop's calculator, Vellumor, the web site, help, About and exit.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "invoice/InvoiceList.h"
#include "lifecycle/DataUtilities.h"
#include "ports/HelpViewer.h"
#include "ports/Shell.h"
#include "store/Database.h"
#include "ui/Pane.h"
#include "ui/panes/Banner.h"
#include "ui/panes/DataCommands.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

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

// The vendor's web site, opened by the Web command and named on the About pane.
inline constexpr const char* kVendorAddress = "https://www.orvane.example/";
inline constexpr const char* kVendorSite = "www.orvane.example";

// The desktop calculators tried in turn, by the program name each has on the PATH.
inline const std::vector<std::string>& desktopCalculators()
{
    static const std::vector<std::string> names{"gnome-calculator", "kcalc",     "mate-calc", "galculator",
                                                "qalculate-gtk",    "qalculate", "xcalc"};
    return names;
}

// What the tools reach outside the window.
struct ToolServices {
    ports::Shell& shell;
    ports::HelpViewer& help;
    // The open data file's maintenance; also names the program folder and the drive root.
    lifecycle::DataUtilities& dataFile;
};

class ToolsPane : public Pane {
public:
    // `banner` is where the hidden credits display has moved the banner's logo and title.
    ToolsPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, store::Database& db,
              documents::DueDateCalendar& calendar, const Banner& banner, invoice::InvoiceList& list,
              ToolServices services);

    void click(ControlId id) override;
    void gotFocus(ControlId id) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    void menuClick(MenuItemId item) override;
    std::optional<bool> shortcut(const KeyEvent& key) override;
    void present() override;

    // The pattern chooser from the data file's names, as the window starts.
    base::Result<void> FillPatternList();
    // Runs a tool command after the common guard.
    void run(ToolCommand command);
    // Opens the vendor's web site (the menu's "Web" and the About pane's address run it
    // without the guard).
    void openWebSite();

private:
    void toolMenu(ToolCommand button, MenuId menu);
    void BlockPatterns();
    void UpdatePatterns();
    void startCalculator();
    void startVellumor();
    enum class Launch { NotThere, Started, Failed };
    Launch startVellumorIn(const std::string& folder);
    void showHelp();
    // A launch that failed: its button and menu line stay off until the program ends.
    void launchFailed(ToolCommand button, MenuItemId line, const std::string& text);
    void disableForTheRun(ToolCommand button, MenuItemId line);
    // Data Utilities has run: its button is off and its menu line gone until the program
    // ends.
    void dataUtilitiesSpent();

    calc::Calculator& m_calc;
    store::Database& m_db;
    documents::DueDateCalendar& m_calendar;
    const Banner& m_banner;
    ToolServices m_services;
    DataCommands m_data;
    bool m_dataUtilitiesSpent = false;
};

} // namespace lumenar::ui
