// Which totals step runs after the current panel's saved record is refreshed.
#pragma once

namespace lumenar::invoice {

enum class TotalsMode { Sum = 0, SumTyped = 1, Retax = 3, Idle = 4, KeepLabor = 9 };

} // namespace lumenar::invoice
