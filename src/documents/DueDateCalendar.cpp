/*
 * Keeps the state of a month calendar and turns a click on one of its cells into the due date
 * text. The shown month is stored only as its title, which render and choose read back, so the
 * title must keep the form that parseTitle accepts. Toggle, the month buttons and the keys all go
 * through render, which fills the cells and resets the key position. The chosen date is kept apart
 * from the shown month and survives paging through others.
 */
#include "documents/DueDateCalendar.h"

#include "base/Text.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string_view>

namespace lumenar::documents {

namespace {

namespace chr = std::chrono;

// The range of years the calendar computes with; a month outside it is a failure.
constexpr int kLastYear = 9999;

constexpr std::array<std::string_view, 12> kMonths = {"January",   "February", "March",    "April",
                                                      "May",       "June",     "July",     "August",
                                                      "September", "October",  "November", "December"};
constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

struct Month {
    int year = 0;
    int month = 0; // 1 to 12
};

// "MARCH 2003" (any letter case) back to its month; nullopt for anything else.
std::optional<Month> parseTitle(const std::string& title)
{
    // An empty title has no blank and so gives no month, which render takes as a request for the
    // current one.
    const auto blank = title.find(' ');
    if (blank == std::string::npos)
        return std::nullopt;
    const std::string_view name(title.data(), blank);
    const std::string year = title.substr(blank + 1);
    if (year.size() != 4 || !base::isDigits(year, 4))
        return std::nullopt;
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (base::equalsNoCase(name, kMonths[i]))
            return Month{std::stoi(year), static_cast<int>(i) + 1};
    }
    return std::nullopt;
}

// "03/14/2003" back to its date.
std::optional<chr::year_month_day> parseChosen(const std::string& text)
{
    int m = 0, d = 0, y = 0;
    char tail = 0;
    // The extra %c catches anything after the year: it would make the count 4, so only a text that
    // ends there passes. An empty text fails as well.
    if (std::sscanf(text.c_str(), "%2d/%2d/%4d%c", &m, &d, &y, &tail) != 3)
        return std::nullopt;
    const chr::year_month_day date{chr::year{y}, chr::month{static_cast<unsigned>(m)},
                                   chr::day{static_cast<unsigned>(d)}};
    // Refuses days that the month lacks, such as 02/30/2003.
    if (!date.ok())
        return std::nullopt;
    return date;
}

// Counts months from zero so that the year carries over: December 2003 and a step of 1 give 24048,
// which is 2004 and remainder 0, January 2004.
Month shifted(Month m, int step)
{
    int index = m.year * 12 + (m.month - 1) + step;
    return {index / 12, index % 12 + 1};
}

std::string twoDigits(int n)
{
    // Reduces a year to its last two digits, 2003 to "03", and keeps a negative number from
    // bringing in a sign.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", ((n % 100) + 100) % 100);
    return buf;
}

} // namespace

// The date must exist, as the weekday is worked out from it; choose passes only days of the shown
// month. The encoding counts from Sunday as 0, the order of kWeekdays.
std::string dueDateText(int year, int month, int day)
{
    const chr::year_month_day date{chr::year{year}, chr::month{static_cast<unsigned>(month)},
                                   chr::day{static_cast<unsigned>(day)}};
    const chr::weekday weekday{chr::sys_days{date}};
    return twoDigits(month) + "/" + twoDigits(day) + "/" + twoDigits(year) + " "
        + std::string(kWeekdays[weekday.c_encoding()]);
}

// Leaves the cells and the visibility as they are; callers hide the calendar themselves. A key day
// of 0 makes keyCell return 0, which choose refuses.
void DueDateCalendar::clear()
{
    ++m_revision;
    m_keyDay = 0;
    m_title.clear();
    m_monthName.clear();
    m_year.clear();
    m_chosen.clear();
}

void DueDateCalendar::toggle(const std::string& dueDate)
{
    if (m_visible) {
        m_visible = false;
        return;
    }
    if (dueDate.empty())
        clear();
    // The month after the chosen date, so that stepping back shows the chosen one.
    if (const auto chosen = parseChosen(m_chosen)) {
        const Month after = shifted({static_cast<int>(chosen->year()), static_cast<int>(unsigned(chosen->month()))}, 1);
        m_title = base::toUpperAscii(std::string(kMonths[after.month - 1]) + " " + std::to_string(after.year));
    } else {
        m_title.clear();
    }
    // With a title set this steps back to the chosen month, so 12/14/2003 goes through "JANUARY
    // 2004" to December. With an empty title the step is ignored and the clock's month is shown.
    render(-1);
    // The title is empty here only when render could not show the month, and the calendar then
    // stays hidden.
    if (!m_title.empty())
        m_visible = true;
}

void DueDateCalendar::render(int step)
{
    const auto shown = parseTitle(m_title);
    // Returns before anything changes, so moveKey can tell from the unchanged title that there was
    // no earlier month.
    if (step < 0 && shown && shown->year == kFirstYear && shown->month == 1)
        return;
    Month month;
    if (shown) {
        month = shifted(*shown, step);
    } else {
        const auto now = m_clock.now();
        month = {now.year, now.month};
    }
    // Reached by stepping past December 9999, or when the clock gives a year outside the range.
    if (month.year < kFirstYear || month.year > kLastYear) {
        m_visible = false;
        clear();
        return;
    }
    ++m_revision;
    const std::string name(kMonths[month.month - 1]);
    m_title = base::toUpperAscii(name + " " + std::to_string(month.year));
    m_monthName = name;
    char year[8];
    std::snprintf(year, sizeof year, "%04d", month.year);
    m_year = year;

    const chr::year_month first{chr::year{month.year}, chr::month{static_cast<unsigned>(month.month)}};
    const int days = static_cast<int>(unsigned(chr::year_month_day_last{first / chr::last}.day()));
    // March 2003 begins on a Saturday, so w is 7, its 31 days fill cells 7 to 37 and the "X" takes
    // 38, the last cell. No month needs more.
    const int w = static_cast<int>(chr::weekday{chr::sys_days{first / 1}}.c_encoding()) + 1; // Sunday = 1

    // The marked day: the chosen date when there is one, else today.
    int marked = 0;
    if (const auto chosen = parseChosen(m_chosen)) {
        if (static_cast<int>(chosen->year()) == month.year && unsigned(chosen->month()) == unsigned(month.month))
            marked = static_cast<int>(unsigned(chosen->day()));
    } else if (m_chosen.empty()) {
        const auto today = m_clock.now();
        if (today.year == month.year && today.month == month.month)
            marked = today.day;
    }

    m_firstCell = w;
    m_days = days;
    m_keyDay = marked > 0 ? marked : 1;
    for (int i = 1; i <= kCells; ++i) {
        // Starting from a blank cell removes the caption and the mark left by the month shown
        // before.
        DayCell c;
        if (i >= w && i <= days + w - 1) {
            const int day = i - w + 1;
            c.caption = std::to_string(day);
            if (day == marked) {
                c.bold = true;
                c.color = kMarkedColor;
            }
        } else if (i == days + w) {
            c.caption = "X";
            c.bold = true;
        }
        m_cells[static_cast<std::size_t>(i - 1)] = std::move(c);
    }
}

void DueDateCalendar::moveKey(int days)
{
    if (!m_visible || m_keyDay == 0)
        return;
    int day = m_keyDay + days;
    if (day < 1) {
        const auto before = m_title;
        previous();
        if (m_title == before || m_keyDay == 0)
            return;        // January 1957 has nothing before it
        // m_days is by now that of the earlier month. From 3 March 2003, seven back gives -4, and
        // -4 + 29 is 25 February.
        day += m_days + 1; // the "X" cell counts as the month's last day
    } else if (day > m_days + 1) {
        // Past the "X" cell: into the next month, the "X" cell counting as a day.
        const int over = day - (m_days + 1);
        next();
        if (m_keyDay == 0)
            return;
        day = over;
    }
    ++m_revision;
    m_keyDay = std::max(1, day);
}

std::optional<std::string> DueDateCalendar::choose(int cell)
{
    if (cell < 1 || cell > kCells)
        return std::nullopt;
    const std::string& caption = m_cells[static_cast<std::size_t>(cell - 1)].caption;
    if (caption.empty())
        return std::nullopt;
    m_visible = false;
    if (caption == "X") {
        clear();
        // An empty text tells the caller to remove the due date, while nullopt means that nothing
        // was chosen.
        return std::string();
    }
    const auto shown = parseTitle(m_title);
    if (!shown)
        return std::nullopt;
    ++m_revision;
    const int day = std::stoi(caption);
    char chosen[16];
    // Keeps the year in full, in the form parseChosen reads; the returned text has only its last
    // two digits. The cells are marked anew at the next render.
    std::snprintf(chosen, sizeof chosen, "%02d/%02d/%04d", shown->month, day, shown->year);
    m_chosen = chosen;
    return dueDateText(shown->year, shown->month, day);
}

} // namespace lumenar::documents
