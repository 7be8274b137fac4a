// The About pane (FrmTool(10)): the program's name, the copyright line, the Vellumor note
// with the vendor's address and its close button. The company lines beside it are the
// company pane's.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "ui/Pane.h"

#include <functional>

namespace lumenar::ui {

// Colour `number` (0 to 15) of the standard sixteen-colour console palette, as 0x00BBGGRR.
unsigned consoleColor(int number);

class AboutPane : public Pane {
public:
    // A number in [0, 1), drawn for the colours.
    using Random = std::function<double()>;

    AboutPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc,
              documents::DueDateCalendar& calendar);

    void click(ControlId id) override;
    bool interceptKey(const KeyEvent& key) override;
    void frameMouseMove() override { m_creditsRunning = false; }
    void beforePaneCommand(PaneCommand command) override;

    void setRandom(Random random) { m_random = std::move(random); }

private:
    int colorNumber();

    calc::Calculator& m_calc;
    documents::DueDateCalendar& m_calendar;
    Random m_random;

    // The credits only ever run once the pane's texts exist.
    bool m_creditsRunning = false;
};

} // namespace lumenar::ui
