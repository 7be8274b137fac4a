// The due-date calendar of the invoice header: the month it shows, its 38 day cells, the
// chosen day, and the due date text it gives ("03/14/03 Fri"). The invoice pane shows it;
// the dates come from the clock port, so "today" is whatever the clock says. English month
// and weekday names, as the invoice prints them. No toolkit types.
#pragma once

#include "ports/Clock.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace lumenar::documents {

struct DayCell {
    std::string caption; // a day number, "X" (the cell that removes the due date) or ""
    bool bold = false;
    std::uint32_t color = 0; // 0x00BBGGRR: black, or dark red for the marked day

    friend bool operator==(const DayCell&, const DayCell&) = default;
};

class DueDateCalendar {
public:
    static constexpr int kCells = 38;
    static constexpr std::uint32_t kMarkedColor = 0x00000080; // dark red
    // The earliest month shown: its previous-month button does nothing.
    static constexpr int kFirstYear = 1957;

    explicit DueDateCalendar(const ports::Clock& clock)
        : m_clock(clock)
    {
    }

    bool visible() const { return m_visible; }
    void hide() { m_visible = false; }

    // ShowCalendar, the click on the "Due Date" heading: hides the calendar when it shows;
    // otherwise shows the month of the chosen date (or this month when none is chosen;
    // `dueDate` is LblDes(0), and an empty one forgets the chosen date).
    void toggle(const std::string& dueDate);
    // RenderMonth: the month before or after the one shown (this month when none is shown).
    // The previous month of January 1957 does nothing. A month the calendar cannot show
    // hides it and clears its state.
    void previous() { render(-1); }
    void next() { render(+1); }

    // A click on day cell `cell` (1 to 38). A day number chooses that day; the "X" cell
    // removes the due date; both hide the calendar and return the new due date LblDes(0)
    // ("mm/dd/yy ddd" or ""). A blank cell does nothing and returns nullopt.
    std::optional<std::string> choose(int cell);

    // The cell the keys point at: a day of the month shown or its "X" cell (1 to 38); at
    // first the marked day, else the first. moveKey steps `days` (1 or 7, either way) and
    // goes on into the month before or after across the month's ends; chooseKey is a
    // click on the cell pointed at.
    int keyCell() const { return m_keyDay > 0 ? m_keyDay + m_firstCell - 1 : 0; }
    void moveKey(int days);
    std::optional<std::string> chooseKey() { return choose(keyCell()); }

    const std::string& title() const { return m_title; }         // LblDate(0): "MARCH 2003"
    const std::string& monthName() const { return m_monthName; } // LblDate(1): "March"
    const std::string& year() const { return m_year; }           // LblDate(2): "2003"
    const std::string& chosen() const { return m_chosen; }       // LblDate(3): "03/14/2003"
    const DayCell& cell(int i) const { return m_cells.at(static_cast<std::size_t>(i - 1)); }
    // Grows whenever the month, the cells or the chosen date change: a view redraws the
    // cells only then.
    unsigned revision() const { return m_revision; }

private:
    void render(int step);
    void clear();

    const ports::Clock& m_clock;
    bool m_visible = false;
    std::string m_title, m_monthName, m_year, m_chosen;
    std::array<DayCell, kCells> m_cells{};
    unsigned m_revision = 0;
    int m_firstCell = 1; // the cell of day 1
    int m_days = 0;      // days in the month shown; day m_days + 1 is the "X" cell
    int m_keyDay = 0;    // the day the keys point at, 0 while no month is shown
};

// "03/14/03 Fri": the due date as the header shows and prints it.
std::string dueDateText(int year, int month, int day);

} // namespace lumenar::documents
