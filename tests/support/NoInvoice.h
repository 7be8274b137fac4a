// An invoice around the calculator that holds no saved panels: no key is found.
#pragma once

#include "calc/Collaborators.h"

namespace lumenar::test {

class NoInvoice : public calc::InvoiceLink {
public:
    std::optional<int> findSaved(const std::string&) override { return std::nullopt; }
    void selectSavedLine(const std::string&) override {}
};

} // namespace lumenar::test
