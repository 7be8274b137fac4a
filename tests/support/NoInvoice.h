// An invoice around the calculator that holds no saved panels: no key is found, and the
// totals step the calculator last asked for is only kept.
#pragma once

#include "calc/Collaborators.h"

namespace lumenar::test {

class NoInvoice : public calc::InvoiceLink {
public:
    std::optional<int> findSaved(const std::string&) override { return std::nullopt; }
    void selectSavedLine(const std::string&) override {}
    void totalsForEntry() override { entryStepPending = true; }
    void totalsIdle() override { entryStepPending = false; }

    // The next refresh of a saved record would run the entry's totals step.
    bool entryStepPending = false;
};

} // namespace lumenar::test
