// A Clock port that shows a fixed moment, Tuesday 5 March 2024 at 09:30:00 unless told
// otherwise, and a monotonic reading the test moves.
#pragma once

#include "ports/Clock.h"

#include <chrono>

namespace lumenar::test {

class FakeClock : public ports::Clock {
public:
    ports::DateTime current{2024, 3, 5, 9, 30, 0};
    // The next monotonic reading; each reading then moves it on by `step`, so that a loop
    // waiting for the clock ends without real time passing.
    mutable std::chrono::milliseconds reading{0};
    std::chrono::milliseconds step{0};

    ports::DateTime now() const override { return current; }
    std::chrono::milliseconds monotonic() const override
    {
        const auto r = reading;
        reading += step;
        return r;
    }
};

} // namespace lumenar::test
