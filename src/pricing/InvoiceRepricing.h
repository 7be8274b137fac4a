// What a change of prices asks of the invoice list: re-pricing its saved panels and telling
// whether its totals went stale. Implemented by the invoice totals; the prices pane calls it
// and knows nothing else of the invoice. A read or write the data file refused comes back
// for the pane to show.
#pragma once

#include "base/Result.h"

namespace lumenar::pricing {

class InvoiceRepricing {
public:
    virtual ~InvoiceRepricing() = default;
    // TotalList in mode Reprice: every saved panel priced again from the chosen list.
    virtual base::Result<void> TotalListReprice() = 0;
    // The tax percentage of the chosen list changed: TotalList in mode Retax when the list
    // holds panels and the current panel is not among them (a saved current panel is
    // re-taxed through its own refresh).
    virtual base::Result<void> taxChanged() = 0;
    // A stored price or option of the chosen list changed: the invoice totals may no longer
    // match it (this may enable " Update Totals ").
    virtual base::Result<void> applyStaleTotalsRule() = 0;
};

} // namespace lumenar::pricing
