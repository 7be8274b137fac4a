// The date and time of day for documents, and a monotonic reading for waiting. No
// toolkit types here.
#pragma once

#include <chrono>

namespace lumenar::ports {

// A moment of local time as the calendar shows it: month 1 to 12, day 1 to 31, hour 0 to 23.
struct DateTime {
    int year = 2000;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now; today's date is its date part.
    virtual DateTime now() const = 0;
    // A reading that only ever grows, from an arbitrary start: differences between two
    // readings measure a wait. Unaffected by changes of the wall clock.
    virtual std::chrono::milliseconds monotonic() const = 0;
};

} // namespace lumenar::ports
