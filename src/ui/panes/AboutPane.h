// The About pane (FrmTool(10)): the program's name, the copyright line, the Vellumor note
// with the vendor's address, its close button, and the hidden credits display. The company
// lines beside it are the company pane's.
#pragma once

#include "calc/Calculator.h"
#include "documents/DueDateCalendar.h"
#include "documents/Invoice.h"
#include "invoice/Totals.h"
#include "ports/Screen.h"
#include "ui/Pane.h"
#include "ui/panes/Banner.h"

#include <functional>

namespace lumenar::ui {

// Colour `number` (0 to 15) of the standard sixteen-colour console palette, as 0x00BBGGRR.
unsigned consoleColor(int number);

class AboutPane : public Pane {
public:
    // A number in [0, 1), drawn for the colours and the credits' first direction.
    using Random = std::function<double()>;

    // `header` and `totals` hold the due date, the deposit and the labor amount that open
    // the credits; the credits move `banner`.
    AboutPane(ControlSet& controls, WindowServices& window, calc::Calculator& calc, ports::Screen& screen,
              const documents::InvoiceHeader& header, const invoice::Totals& totals,
              documents::DueDateCalendar& calendar, Banner& banner);

    void click(ControlId id) override;
    void mouseDown(ControlId id, const MouseEvent& mouse) override;
    bool interceptKey(const KeyEvent& key) override;
    void frameMouseMove() override;
    void beforePaneCommand(PaneCommand command) override;

    void setRandom(Random random) { m_random = std::move(random); }

    // Timer1: runs while the credits show; each tick moves them one step.
    bool timerRunning() const { return m_timerRunning; }
    void timerTick();

private:
    int colorNumber();
    void startCredits();
    void stopCredits();
    // The credits text in place of the description and the Vellumor lines, or back.
    void showCredits(bool shown);

    calc::Calculator& m_calc;
    ports::Screen& m_screen;
    const documents::InvoiceHeader& m_header;
    const invoice::Totals& m_totals;
    documents::DueDateCalendar& m_calendar;
    Banner& m_banner;
    Random m_random;

    bool m_timerRunning = false;
    int m_step = 90;     // CreditsStep, twips per tick
    int m_direction = 1; // CreditsDirection: 1 up left, 2 up right, 3 down right, 4 down left
};

} // namespace lumenar::ui
