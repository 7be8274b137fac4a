// The desktop as the invoice documents and the tools see it, played by the tests: a fixed
// clock, text measured at fixed widths, a recording shell, a scripted file dialog, a
// recording printer, a help viewer, and a program folder of its own.
#pragma once

#include "documents/InvoiceDocuments.h"
#include "lifecycle/DataUtilities.h"
#include "support/FakeClock.h"
#include "support/FakeFileDialog.h"
#include "support/FakeHelp.h"
#include "support/FakePrinter.h"
#include "support/FakeShell.h"
#include "support/FakeTextMetrics.h"
#include "support/TempDir.h"
#include "ui/panes/ToolsPane.h"

namespace lumenar::test {

struct FakeDocumentDesk {
    FakeClock clock;
    FakeTextMetrics metrics;
    FakeShell shell;
    FakeFileDialog files;
    FakePrinter printer;
    FakeHelp help;
    TempDir program;

    documents::DocumentServices services()
    {
        return {clock, metrics, {"Sans", 8}, shell, files, printer, program.path()};
    }

    // The folders of a data file kept in `data`; the drive root is the program folder's,
    // so that what hangs from it stays in the test's own folders.
    lifecycle::DataPaths paths(const std::filesystem::path& data) const
    {
        return {data, program.path(), program.path().string() + "/"};
    }

    ui::ToolServices tools(lifecycle::DataUtilities& dataFile) { return {shell, help, dataFile}; }
};

} // namespace lumenar::test
