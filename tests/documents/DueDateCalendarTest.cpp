// The due-date calendar: month layouts as a table, the marked day, stepping and its lower
// limit, choosing and removing a due date.
#include "documents/DueDateCalendar.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace lumenar::documents {
namespace {

class DueDateCalendarTest : public ::testing::Test {
protected:
    test::FakeClock clock; // Tuesday 5 March 2024
    DueDateCalendar calendar{clock};

    // Shows the calendar on today's month and steps to `year`/`month`.
    void showMonth(int year, int month)
    {
        calendar.toggle("");
        int steps = (year * 12 + month) - (clock.current.year * 12 + clock.current.month);
        for (; steps > 0; --steps)
            calendar.next();
        for (; steps < 0; ++steps)
            calendar.previous();
    }

    // The cell showing day 1, and the cell showing `caption`; 0 when none does.
    int firstDayCell() const
    {
        for (int i = 1; i <= DueDateCalendar::kCells; ++i) {
            if (calendar.cell(i).caption == "1")
                return i;
        }
        return 0;
    }
    int cellOf(const std::string& caption) const
    {
        for (int i = 1; i <= DueDateCalendar::kCells; ++i) {
            if (calendar.cell(i).caption == caption)
                return i;
        }
        return 0;
    }
};

TEST_F(DueDateCalendarTest, laysOutEachMonthFromItsFirstWeekday)
{
    struct Case {
        int year, month;
        const char* title;
        int firstCell; // Sunday = 1 ... Saturday = 7
        int days;
    };
    const Case cases[] = {
        {2024, 2, "FEBRUARY 2024", 5, 29},  // leap year, starts on a Thursday
        {2023, 2, "FEBRUARY 2023", 4, 28},  // common year, a Wednesday
        {2024, 9, "SEPTEMBER 2024", 1, 30}, // starts on a Sunday
        {2025, 3, "MARCH 2025", 7, 31},     // a Saturday, 31 days: "X" is cell 38
        {2025, 11, "NOVEMBER 2025", 7, 30}, // a Saturday, 30 days: "X" is cell 37
        {1957, 1, "JANUARY 1957", 3, 31},   // the earliest month, a Tuesday
    };
    for (const auto& c : cases) {
        calendar.hide();
        showMonth(c.year, c.month);
        SCOPED_TRACE(c.title);
        EXPECT_EQ(calendar.title(), c.title);
        EXPECT_EQ(calendar.year(), std::to_string(c.year));
        EXPECT_EQ(firstDayCell(), c.firstCell);
        for (int i = 1; i < c.firstCell; ++i)
            EXPECT_EQ(calendar.cell(i), DayCell{}) << i;
        EXPECT_EQ(calendar.cell(c.firstCell + c.days - 1).caption, std::to_string(c.days));
        const int x = c.firstCell + c.days;
        EXPECT_EQ(calendar.cell(x), (DayCell{"X", true, 0}));
        for (int i = x + 1; i <= DueDateCalendar::kCells; ++i)
            EXPECT_EQ(calendar.cell(i), DayCell{}) << i;
    }
}

TEST_F(DueDateCalendarTest, marksTodayUntilADayIsChosenThenThatDay)
{
    calendar.toggle("");
    ASSERT_TRUE(calendar.visible());
    EXPECT_EQ(calendar.title(), "MARCH 2024");
    EXPECT_EQ(calendar.monthName(), "March");
    EXPECT_EQ(calendar.cell(cellOf("5")), (DayCell{"5", true, DueDateCalendar::kMarkedColor}));
    EXPECT_FALSE(calendar.cell(cellOf("4")).bold);

    calendar.next();
    const auto due = calendar.choose(cellOf("14"));
    ASSERT_TRUE(due);
    EXPECT_EQ(*due, "04/14/24 Sun");
    EXPECT_EQ(calendar.chosen(), "04/14/2024");
    EXPECT_FALSE(calendar.visible());

    // Opened again, it shows the chosen month with the chosen day marked.
    calendar.toggle(*due);
    EXPECT_EQ(calendar.title(), "APRIL 2024");
    EXPECT_TRUE(calendar.cell(cellOf("14")).bold);
    calendar.previous();
    EXPECT_FALSE(calendar.cell(cellOf("5")).bold) << "today is not marked while a day is chosen";

    // A second click on the heading hides it; the blank cells do nothing.
    calendar.toggle(*due);
    EXPECT_FALSE(calendar.visible());
    calendar.toggle(*due);
    EXPECT_FALSE(calendar.choose(1)) << "April 2024 starts on a Monday: cell 1 is blank";
    EXPECT_TRUE(calendar.visible());

    // "X" removes the due date; the next opening shows the current month.
    const auto removed = calendar.choose(cellOf("X"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(*removed, "");
    EXPECT_EQ(calendar.chosen(), "");
    EXPECT_EQ(calendar.title(), "");
    calendar.toggle(*removed);
    EXPECT_EQ(calendar.title(), "MARCH 2024");
}

TEST_F(DueDateCalendarTest, stepsAcrossTheYearAndStopsAtItsFirstMonth)
{
    clock.current = {2026, 12, 31, 23, 59, 0};
    calendar.toggle("");
    calendar.next();
    EXPECT_EQ(calendar.title(), "JANUARY 2027");
    calendar.previous();
    calendar.previous();
    EXPECT_EQ(calendar.title(), "NOVEMBER 2026");

    showMonth(1957, 2);
    calendar.previous();
    EXPECT_EQ(calendar.title(), "JANUARY 1957");
    calendar.previous();
    EXPECT_EQ(calendar.title(), "JANUARY 1957");
    EXPECT_EQ(calendar.cell(3).caption, "1");

    // A clock outside the calendar's range hides it rather than show a wrong month.
    calendar.hide();
    clock.current = {1950, 6, 1, 0, 0, 0};
    calendar.toggle("");
    EXPECT_FALSE(calendar.visible());
    EXPECT_EQ(calendar.title(), "");
}

// The keys' cell starts on the marked day, steps by days and weeks, reaches the "X" cell
// and goes on into the next and the previous month across their ends.
TEST_F(DueDateCalendarTest, theKeysWalkTheDaysAcrossTheMonthsEnds)
{
    calendar.toggle(""); // March 2024, today the 5th
    EXPECT_EQ(calendar.keyCell(), cellOf("5"));
    struct Step {
        int days;
        const char* title;
        const char* caption;
    };
    const Step steps[] = {
        {1, "MARCH 2024", "6"},       {7, "MARCH 2024", "13"},
        {-14, "FEBRUARY 2024", "29"}, // the "X" cell counts as a day either way
        {1, "FEBRUARY 2024", "X"},    {1, "MARCH 2024", "1"},
        {-1, "FEBRUARY 2024", "X"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.title) + " " + s.caption);
        calendar.moveKey(s.days);
        EXPECT_EQ(calendar.title(), s.title);
        EXPECT_EQ(calendar.cell(calendar.keyCell()).caption, s.caption);
    }
    calendar.moveKey(-1);
    calendar.moveKey(-1);
    EXPECT_EQ(calendar.cell(calendar.keyCell()).caption, "28");
    EXPECT_EQ(calendar.chooseKey(), std::optional<std::string>("02/28/24 Wed"));
    EXPECT_FALSE(calendar.visible());
    calendar.moveKey(1); // hidden: nothing to walk
    EXPECT_FALSE(calendar.visible());
}

TEST(DueDateText, isMonthDayYearAndTheWeekday)
{
    EXPECT_EQ(dueDateText(2003, 3, 14), "03/14/03 Fri");
    EXPECT_EQ(dueDateText(2000, 2, 29), "02/29/00 Tue");
    EXPECT_EQ(dueDateText(1957, 1, 1), "01/01/57 Tue");
}

} // namespace
} // namespace lumenar::documents
