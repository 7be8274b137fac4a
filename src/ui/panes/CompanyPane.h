// The company information pane FrmTool(9): the four lines Text1(0..3) that head every
// invoice, stored in the settings record (TitleA..TitleD) one at a time as each is left.
#pragma once

#include "calc/Calculator.h"
#include "invoice/Workbench.h"
#include "ui/Pane.h"

#include <array>
#include <string>

namespace lumenar::ui {

class CompanyPane : public Pane {
public:
    CompanyPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, invoice::Workbench& work);

    // The lines as the data file holds them, when the window is built.
    base::Result<void> load();

    void doubleClick(ControlId id) override;
    void gotFocus(ControlId id) override;
    void lostFocus(ControlId id) override;
    void textEdited(ControlId id, const std::string& text) override;
    std::optional<char> typedChar(ControlId id, char ch, std::string_view beforeCaret) override;
    bool keyOnControl(ControlId id, const KeyEvent& key) override;
    void afterPaneCommand(PaneCommand command, PaneGroup shown) override;
    void present() override;

private:
    static bool isLine(ControlId id) { return id >= ControlId::Text1_0 && id <= ControlId::Text1_3; }
    // SaveCompanyLine: the line checked and stored, or refused with the old text back.
    void SaveCompanyLine(int line);

    calc::Calculator& m_calc;
    invoice::Workbench& m_work;
    std::array<std::string, 4> m_lines; // as the fields show them
};

} // namespace lumenar::ui
