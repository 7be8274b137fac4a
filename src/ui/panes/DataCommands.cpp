/*
 * Runs the two jobs that need the data file closed and tells the user how each went. Every job
 * hands back two results, one for the work and one for the reopening. The saved panels are read
 * again first, then a failed work result is shown, and a failed reopening ends the program. The
 * "completed" message needs both results to be good.
 */
#include "ui/panes/DataCommands.h"

namespace lumenar::ui {

namespace {

constexpr const char* kSupport = "Please contact Orvane Software technical support for help.";

// "Error 3049  description": the error as the maintenance messages name it.
std::string errorLine(const base::Error& e)
{
    return "Error " + std::to_string(e.number) + "  " + e.message;
}

} // namespace

void DataCommands::show(const std::string& text, ports::MsgIcon icon)
{
    ports::Message msg;
    msg.text = text;
    msg.icon = icon;
    m_window.showMessage(msg);
}

base::Result<void> DataCommands::reopened(const base::Result<void>& reopen)
{
    // The list is read only from a file that did open. An error from either step reaches the
    // caller the same way and ends the program.
    if (!reopen)
        return reopen;
    return m_list.Reopen();
}

void DataCommands::endProgram(const base::Error& error)
{
    // Every later step would meet a closed file. Start-up checks the file and, when it
    // cannot be opened, takes the backup copy in its place.
    show(errorLine(error)
             + "\nThe database file cannot be opened again.\n\nLumenar will close now. Start it again to go on "
               "working; the database file is then checked and, if need be, restored from its backup copy.",
         ports::MsgIcon::Warning);
    m_window.endProgram();
}

void DataCommands::DataUtilities(const std::function<void()>& spent)
{
    show("This utility will repair and compact the database file.\n"
         "Use this if the program seems to be running slowly or ends unexpectedly.\n\n"
         "Note: Data Utilities can only be used once per session.",
         ports::MsgIcon::Information);
    const lifecycle::Maintenance done = m_dataFile.repairAndCompact();
    const auto open = reopened(done.reopen);
    // Called without a test, so the caller must pass a real function: an empty std::function
    // throws here.
    spent();
    if (!done.work)
        show(errorLine(done.work.error()) + "\nCannot repair / compact the database.\n\n" + kSupport,
             ports::MsgIcon::Warning);
    if (!open)
        endProgram(open.error());
    else if (done.work)
        show("Data Utilities completed", ports::MsgIcon::Information);
    m_window.parkFocus();
}

void DataCommands::DataBackup()
{
    // Leaving the field first lets its lost-focus step run while the file is still open. A company
    // line, for one, is stored at that moment.
    m_window.parkFocus();
    const lifecycle::Maintenance done = m_dataFile.backup();
    const auto open = reopened(done.reopen);
    if (!done.work)
        show(errorLine(done.work.error()) + "\nCannot copy the database file to its backup copy.\n\n" + kSupport,
             ports::MsgIcon::Warning);
    if (!open)
        endProgram(open.error());
    else if (done.work)
        show("Backup completed", ports::MsgIcon::Information);
    m_window.parkFocus();
}

} // namespace lumenar::ui
