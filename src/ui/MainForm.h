// The main window, toolkit-free: every control's state, the keyboard focus, and one method
// per user event. The Qt adapter forwards events here and refreshes its widgets from
// view(); tests drive the same methods headlessly.
#pragma once

#include "calc/Calculator.h"
#include "ports/Dialogs.h"
#include "ports/Screen.h"
#include "ui/Control.h"
#include "ui/Keys.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace lumenar::ui {

struct WindowGeometry {
    int left = 0, top = 0, width = 4700, height = 4635; // twips, outer size of the window
};

class MainForm : private calc::CalculatorHost {
public:
    MainForm(ports::Dialogs& dialogs, ports::Screen& screen);

    // Shows the window (start-up calls it once the data file is open).
    void show();
    bool isVisible() const { return m_visible; }

    // ---- events, by control name ----
    void click(const std::string& name);
    void mouseDown(const std::string& name);
    void doubleClick(const std::string& name);
    void mouseMove(const std::string& name);
    void comboSelect(const std::string& name, int index);
    // A key reaching the window before its controls. True when the window or the focused
    // control used it, so the toolkit should not pass it on.
    bool keyDown(const KeyEvent& key);
    // A typed character, after keyDown.
    void keyPress(char ch);
    // The keyboard focus moved to a control (the old control's lost-focus step runs first).
    void setFocus(const std::string& name);

    // ---- what the window shows ----
    const std::vector<Control>& view();
    const Control& control(const std::string& name);
    const WindowGeometry& geometry() const { return m_geometry; }
    std::string title() const { return " Lumenar"; }
    const std::string& focus() const { return m_focus; }

    calc::Calculator& calculator() { return m_calc; }
    const calc::PanelState& state() const { return m_calc.state(); }

private:
    // CalculatorHost
    void showMessage(const ports::Message& msg) override;
    void parkFocus() override;
    bool windowVisible() const override { return m_visible; }
    std::string invoiceLaborCaption() const override { return "Labor"; }
    void setTotalsMode(invoice::TotalsMode mode) override { m_totalsMode = mode; }
    void pricePanel() override {}
    void priceQuantityOnly() override {}
    std::optional<int> findSavedPanel(const std::string&) override { return std::nullopt; }
    void selectSavedLine() override {}
    void takeOverSavedPanel() override {}
    std::string ventPriceText(const std::string&) override { return "$0.00"; }

    void buildControls();
    Control& add(Control c);
    Control& ctl(const std::string& name);
    void sync();
    void selectNextVent();

    ports::Dialogs& m_dialogs;
    ports::Screen& m_screen;
    calc::Calculator m_calc;
    std::vector<Control> m_controls;
    std::unordered_map<std::string, size_t> m_index;
    WindowGeometry m_geometry;
    std::string m_focus = "CmdSum(1)";
    bool m_visible = false;
    invoice::TotalsMode m_totalsMode = invoice::TotalsMode::Idle;
};

} // namespace lumenar::ui
