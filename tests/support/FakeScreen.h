// A screen of fixed size, 15360 x 11520 twips unless told otherwise, that counts its beeps.
#pragma once

#include "ports/Screen.h"

namespace lumenar::test {

class FakeScreen : public ports::Screen {
public:
    ports::ScreenSize screen;
    int beeps = 0;
    ports::ScreenSize size() const override { return screen; }
    // Every character as wide as half its font size (20 twips to the point).
    int textWidth(std::string_view text, std::string_view, double points, bool) const override
    {
        return static_cast<int>(text.size() * points * 10);
    }
    void beep() override { ++beeps; }
};

} // namespace lumenar::test
