// An invoice around the calculator that holds no saved panels: no key is found.
#pragma once

#include "calc/Collaborators.h"

namespace lumenar::test {

class NoInvoice : public calc::SavedPanelLookup, public calc::SavedLineMarker {
public:
    base::Result<std::optional<int>> find(const std::string&) override { return std::optional<int>{}; }
    void selectSavedLine(const std::string&) override {}
};

} // namespace lumenar::test
