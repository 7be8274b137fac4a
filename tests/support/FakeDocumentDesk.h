// The desktop as the invoice documents see it, played by the tests: a fixed clock, text
// measured at fixed widths, a recording shell, a scripted file dialog, a recording
// printer, and a program folder of its own.
#pragma once

#include "documents/InvoiceDocuments.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialog.h"
#include "support/FakePrinter.h"
#include "support/FakeShell.h"
#include "support/FakeTextMetrics.h"
#include "support/TempDir.h"

namespace lumenar::test {

struct FakeDocumentDesk {
    FakeClock clock;
    FakeTextMetrics metrics;
    FakeShell shell;
    FakeFileDialog files;
    FakePrinter printer;
    TempDir program;

    documents::DocumentServices services()
    {
        return {clock, metrics, {"Sans", 8}, shell, files, printer, program.path()};
    }
};

} // namespace lumenar::test
