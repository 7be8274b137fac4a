// What the benchmarks on the window model share: a shown window on a new encrypted data
// file in a temporary folder on the real disk, panels typed on the keypad, prices typed
// into their fields, and a stop when a message would be timed instead of the step.
#pragma once

#include "store/Schema.h"
#include "support/FakeDialogs.h"
#include "support/FakeDocumentDesk.h"
#include "support/FakeScreen.h"
#include "support/TempDir.h"
#include "ui/MainForm.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace lumenar::bench {

[[noreturn]] inline void stop(const std::string& why)
{
    std::fprintf(stderr, "benchmark stopped: %s\n", why.c_str());
    std::abort();
}

// A question or warning would be timed instead of the step: the run stops.
inline void expectNoMessage(const test::FakeDialogs& dialogs)
{
    if (!dialogs.messages.empty())
        stop("a message popped: \"" + dialogs.messages.front().text + "\"");
}

// Two-digit sizes typed on the keypad, with the W/H/Q key where the entry does not move on
// by itself.
inline void solvePanel(ui::MainForm& form, int width, int height)
{
    using ui::ControlId;
    auto type = [&](int inches) {
        form.click(ui::indexed(ControlId::CmdNum_0, inches / 10));
        form.click(ui::indexed(ControlId::CmdNum_0, inches % 10));
    };
    type(width);
    if (form.state().ChkFocus == 0)
        form.click(ControlId::CmdNum_11);
    type(height);
    if (form.state().ChkFocus != 2)
        form.click(ControlId::CmdNum_11);
    if (form.state().genericVentList())
        stop("the panel " + std::to_string(width) + " x " + std::to_string(height) + " did not solve");
}

// A price typed over and the field left, as the user does it.
inline void editPrice(ui::MainForm& form, ui::ControlId field, const char* text)
{
    form.setFocus(field);
    form.editText(field, text);
    form.setFocus(ui::ControlId::CmdSum_1);
}

// A new data file in `dir`, opened with a password as the program's is.
inline store::Database newBenchDataFile(const test::TempDir& dir)
{
    if (auto created = store::CreateDataFile(dir.path(), "pw", "1.0.1", "/"); !created)
        stop("no data file: " + created.error().message);
    auto opened = store::Database::open(dir / std::string(store::kLiveFileName), "pw");
    if (!opened)
        stop("the data file did not open: " + opened.error().message);
    return std::move(*opened);
}

// The window model on a new data file, loaded and shown.
struct DataFileForm {
    test::TempDir dir;
    store::Database db = newBenchDataFile(dir);
    test::FakeDialogs dialogs;
    test::FakeScreen screen;
    test::FakeDocumentDesk desk;
    lifecycle::DataUtilities dataUtilities{db, desk.paths(dir.path()), "pw"};
    ui::MainForm form{db, dialogs, screen, desk.services(), desk.tools(dataUtilities)};

    DataFileForm()
    {
        if (auto loaded = form.loadDataFile(); !loaded)
            stop("the data file did not load: " + loaded.error().message);
        form.show();
    }
};

} // namespace lumenar::bench
