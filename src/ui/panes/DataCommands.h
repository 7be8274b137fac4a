// The data file's maintenance from the tool bar and the tool menu: Data Utilities, which
// repairs and compacts the file once per run, and Data Backup, which copies it over the
// backup copy. Both close the file, work on it closed and open it again, so that the user
// goes on where he was: the invoice list, the current panel and the prices on screen stay
// as they were. No Qt.
#pragma once

#include "invoice/InvoiceList.h"
#include "lifecycle/DataUtilities.h"
#include "ui/WindowServices.h"

#include <functional>
#include <string>

namespace lumenar::ui {

class DataCommands {
public:
    DataCommands(WindowServices& window, lifecycle::DataUtilities& dataFile, invoice::InvoiceList& list)
        : m_window(window)
        , m_dataFile(dataFile)
        , m_list(list)
    {
    }

    // Data Utilities: the notice, the repair and compaction, the reopening. `spent` runs
    // once the work is over, whether it succeeded or not, before the last message.
    void DataUtilities(const std::function<void()>& spent);
    // Data Backup: the live file over the backup copy once it passes the check, then the
    // reopening. A failure is shown with its error; the old backup copy then stays.
    void DataBackup();

private:
    // The saved panels read again from the reopened file: the invoice list's Reopen step.
    base::Result<void> reopened(const base::Result<void>& reopen);
    // The file could not be opened again: the user is told, and the program ends.
    void endProgram(const base::Error& error);
    void show(const std::string& text, ports::MsgIcon icon);

    WindowServices& m_window;
    lifecycle::DataUtilities& m_dataFile;
    invoice::InvoiceList& m_list;
};

} // namespace lumenar::ui
