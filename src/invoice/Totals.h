// The invoice totals. For now only the mode that names which totals step runs after the
// current panel's saved record is refreshed, and the caption of the labor line that
// decides between summing and keeping a typed labor amount; the sums arrive with the
// invoice list.
#pragma once

#include <string>

namespace lumenar::invoice {

enum class TotalsMode { Sum = 0, SumTyped = 1, Retax = 3, Idle = 4, KeepLabor = 9 };

class Totals {
public:
    TotalsMode mode() const { return m_mode; }
    void setMode(TotalsMode mode) { m_mode = mode; }
    // Caption of the invoice labor line LblInv(9): "Labor" unless a labor amount was typed.
    const std::string& laborCaption() const { return m_laborCaption; }

private:
    TotalsMode m_mode = TotalsMode::Idle;
    std::string m_laborCaption = "Labor";
};

} // namespace lumenar::invoice
