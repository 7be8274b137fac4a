// A help viewer that counts how often it was asked to show the contents.
#pragma once

#include "ports/HelpViewer.h"

namespace lumenar::test {

class FakeHelp : public ports::HelpViewer {
public:
    int shown = 0;
    // False plays a missing help document.
    bool available = true;

    bool showContents() override
    {
        ++shown;
        return available;
    }
};

} // namespace lumenar::test
