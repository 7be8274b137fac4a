// A screen of fixed size, 15360 x 11520 twips unless told otherwise.
#pragma once

#include "ports/Screen.h"

namespace lumenar::test {

class FakeScreen : public ports::Screen {
public:
    ports::ScreenSize screen;
    ports::ScreenSize size() const override { return screen; }
};

} // namespace lumenar::test
