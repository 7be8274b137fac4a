#include "lifecycle/Startup.h"

#include "base/FileCopy.h"
#include "base/Text.h"
#include "lifecycle/FileSteps.h"
#include "lifecycle/Mending.h"
#include "lifecycle/Recovery.h"
#include "store/MiscRecord.h"
#include "store/Schema.h"

#include <system_error>

namespace lumenar::lifecycle {

using namespace store;

namespace fs = std::filesystem;
using ports::MsgAnswer;
using ports::MsgButtons;
using ports::MsgIcon;

namespace {

// The temp files of writes that a kill cut short before the rename. Each write removes those
// of its own target first, but a target written seldom (the compaction target, a text
// invoice never written again) would keep them for ever.
void removeLeftoversOfKilledWrites(const DataPaths& paths)
{
    const std::string incoming = std::string(kDamagedCopyName) + std::string(kIncomingSuffix);
    auto isDamagedCopy = [&](std::string_view target) {
        if (target == incoming)
            return true;
        for (std::string_view suffix : kLogSuffixes)
            if (target == incoming + std::string(suffix))
                return true;
        return false;
    };
    auto isDataFile = [&](std::string_view target) {
        return target == paths.live().filename().string() || target == paths.backup().filename().string()
            || target == paths.compactTarget().filename().string();
    };
    // Only the data files are written by the engine, which keeps its files beside them.
    base::removeLeftoverTempFiles(paths.dataFolder, isDataFile, true);
    base::removeLeftoverTempFiles(paths.dataFolder, isDamagedCopy, false);
    base::removeLeftoverTempFiles(
        paths.programFolder,
        [&](std::string_view target) {
            return isDamagedCopy(target) || target == paths.patterns().filename().string()
                || target == paths.comments().filename().string();
        },
        false);
    base::removeLeftoverTempFiles(
        paths.textFiles(),
        [](std::string_view target) {
            const std::string name = base::toUpperAscii(target);
            return name.size() > 4 && (name.ends_with(".WRI") || name.ends_with(".PDF"));
        },
        false);
}

} // namespace

Result<void> CompactDataFile(const DataPaths& paths, const std::string& password)
{
    if (auto r = removeDataFile(paths.compactTarget()); !r)
        return r;
    if (auto r = Database::repair(paths.live(), password); !r)
        return r.error();
    if (auto r = Database::compact(paths.live(), paths.compactTarget(), password); !r)
        return r;
    if (auto r = checkClosedFile(paths.compactTarget(), password); !r) {
        (void)removeDataFile(paths.compactTarget());
        return r;
    }
    // Replaced through a temporary file and a rename: the live file is never half written.
    if (auto r = copyDataFile(paths.compactTarget(), paths.live()); !r)
        return r;
    if (auto r = copyDataFile(paths.live(), paths.backup()); !r)
        return r;
    return removeDataFile(paths.compactTarget());
}

// ---- start-up -------------------------------------------------------------------------

Startup::Startup(DataPaths paths, std::string password, std::string version, ports::Dialogs& dialogs,
                 ports::Settings& settings, ports::StartScreen& screen, std::chrono::milliseconds statementTimeLimit)
    : m_paths(std::move(paths))
    , m_password(std::move(password))
    , m_version(std::move(version))
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_screen(screen)
    , m_statementTimeLimit(statementTimeLimit)
{
}

const char* Startup::disclaimerText()
{
    return "Lumenar gives estimates only.\n\n"
           "Check every size, block count and price it shows before you order materials "
           "or give a customer a price. You are responsible for the figures you use.";
}

std::string Startup::shw() const
{
    return m_settings.value("Options", "SHW", "0");
}

void Startup::setShw(const std::string& value)
{
    m_settings.setValue("Options", "SHW", value);
}

bool Startup::ask(const std::string& text, MsgIcon icon, MsgButtons buttons, MsgAnswer yes,
                  std::optional<MsgAnswer> defaultButton)
{
    ports::Message m{text, "Lumenar", icon, buttons, defaultButton};
    return m_dialogs.message(m) == yes;
}

StartOutcome Startup::endWith(const std::string& text, MsgIcon icon)
{
    m_dialogs.message({text, "Lumenar", icon});
    return StartOutcome::Exit;
}

StartOutcome Startup::run()
{
    if (m_paths.programFolder.string().size() <= 3)
        return endWith("This program must be in a folder to run.", MsgIcon::Warning);
    // With an empty key the engine reads and writes plain, unencrypted files; and no file
    // of the program can be opened with it. Refused before any file is touched.
    if (m_password.empty())
        return endWith("The data file password in the program's settings is empty.\n"
                       "Lumenar cannot open or create the data file without a password.",
                       MsgIcon::Warning);

    // Private to the user: the folder holds the data file and every copy of it. A folder
    // the program made earlier with wider modes is tightened too.
    // No file is in use here, so the "in use" words of the error table would mislead.
    if (auto r = base::makePrivateFolder(m_paths.dataFolder); !r)
        return unexpectedError(r.error());

    // Every opening clears the names beside the data file (Database::open); checked here
    // first, so that what cannot be cleared is told in words instead of as a file in use.
    if (auto r = removeForeignSideFiles(m_paths.live()); !r) {
        m_screen.hideStart();
        m_screen.setBusy(false);
        return endWith("The data file cannot be opened: " + r.error().message
                           + ".\nMove it out of the way and start Lumenar again.",
                       MsgIcon::Warning);
    }

    removeLeftoversOfKilledWrites(m_paths);

    // A compaction cut short after the live file was replaced leaves its target behind, and
    // a start with a small live file would never compact again to remove it. The live file
    // is only ever replaced by a complete, checked target, so while it is there it is at
    // least as new: the leftover is an out-of-date copy of the data, not to be kept where it
    // could be taken for the data file. Without a live file it is left alone.
    if (present(m_paths.live()))
        (void)removeDataFile(m_paths.compactTarget());

    bool created = false;
    bool cancelled = false;
    if (auto r = prepareDataFiles(created, cancelled); !r)
        return cancelled ? StartOutcome::Exit : dispatchError(r.error());
    if (cancelled)
        return StartOutcome::Exit;

    if (!created && !m_screen.startVisible()) {
        m_screen.showStart();
        m_screen.pause(0.1);
    }

    std::error_code ec;
    const auto size = fs::file_size(m_paths.live(), ec);
    if (!ec && needsCompaction(size)) {
        // A failed compaction leaves whole files behind; the start goes on with the old one.
        (void)CompactDataFile(m_paths, m_password);
    }

    m_screen.setBusy(true);
    if (auto r = openDataFile(); !r)
        return dispatchError(r.error());
    if (auto r = repairMiscRow(); !r)
        return dispatchError(r.error());

    if (created) {
        m_screen.closeStartMsg();
        if (m_backupNotMade)
            m_dialogs.message({std::to_string(m_backupNotMade->number) + " " + m_backupNotMade->message
                                   + "\n\nThe backup copy of the new data file could not be made. Lumenar goes on "
                                     "with the data file and makes the backup copy when it is closed.",
                               "Lumenar", MsgIcon::Warning});
        if (shw() == "0")
            m_dialogs.message({disclaimerText(), "Lumenar", MsgIcon::Information});
    }
    setShw("1");

    if (m_screen.startMsgShown())
        m_screen.closeStartMsg();
    if (!m_screen.startVisible()) {
        m_screen.showStart();
        m_screen.pause(0.1);
    }
    warnIfBackupIsNoFile();

    MiscRecord misc(m_db, m_version, m_paths.driveRoot);
    auto flag = misc.integer(MiscField::StrErr);
    if (!flag)
        return dispatchError(flag.error());
    if (*flag > 0) {
        if (auto r = misc.set(MiscField::StrErr, std::int64_t{0}); !r)
            return dispatchError(r.error());
        return uncleanEndDialog();
    }
    return StartOutcome::ShowMainWindow;
}

Result<void> Startup::prepareDataFiles(bool& created, bool& cancelled)
{
    if (present(m_paths.live()))
        return {};
    if (isRegularFile(m_paths.backup())) {
        // Only a backup copy that opens and passes the check becomes the live file; one that
        // refuses the key is left alone, as with a wrong password nothing may change.
        if (auto r = checkClosedFile(m_paths.backup(), m_password, m_statementTimeLimit); !r)
            return r;
        // A log left without its live file is dropped with the copy, not replayed onto it.
        return copyDataFile(m_paths.backup(), m_paths.live());
    }

    const std::string s = shw();
    if (s != "0" && s != "100") {
        const std::string where = m_paths.live().string()
            + "\n\nThe database file is not in the correct folder.\n"
              "Move the file to the specified folder or click OK to create a new file.";
        if (!ask(where, MsgIcon::Warning, MsgButtons::OkCancel, MsgAnswer::Ok)
            || !ask("All of the information in the missing database will be lost. \nDo you want to continue?",
                    MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes)) {
            cancelled = true;
            return {};
        }
    }

    m_screen.showStartMsg();
    m_screen.setBusy(true);
    m_screen.pause(0.1);
    auto r = CreateDataFile(m_paths.dataFolder, m_password, m_version, m_paths.driveRoot);
    m_screen.setBusy(false);
    if (!r) {
        m_screen.closeStartMsg();
        endWith(std::to_string(r.error().number)
                    + " Cannot create the database file.\n\n"
                      "Please contact Orvane Software technical support for help.",
                MsgIcon::Warning);
        cancelled = true;
        return r.error();
    }
    created = true;
    m_backupNotMade = r->backupNotMade;
    return {};
}

// A file that opens but fails the check is treated like one that does not open: the
// window would otherwise stop on the missing part at every start. A value that its field
// cannot hold is no such failure: it is set to its default and the user told which row;
// nor is a trigger, which is removed and named.
Result<void> Startup::openDataFile()
{
    auto db = Database::open(m_paths.live(), m_password);
    if (!db)
        return db.error();
    // Kept for the whole run: the window's first reads of the file are part of the start.
    db->limitStatementTime(m_statementTimeLimit);
    if (auto r = CheckDataFile(*db); !r)
        return r;
    auto triggers = dropTriggers(*db);
    if (!triggers)
        return triggers.error();
    auto mended = mendOddValues(*db);
    if (!mended)
        return mended.error();
    m_db = std::move(*db);
    if (!triggers->empty())
        m_dialogs.message({droppedTriggersText(*triggers), "Lumenar", MsgIcon::Warning});
    if (!mended->empty())
        m_dialogs.message({mendedText(*mended), "Lumenar", MsgIcon::Warning});
    return {};
}

// A Misc table without its one row would silently switch off the running flag and the
// remembered price list; the row is written again with the values of a new file.
Result<void> Startup::repairMiscRow()
{
    auto repaired = MiscRecord(m_db, m_version, m_paths.driveRoot).ensureRow();
    if (!repaired)
        return repaired.error();
    return {};
}

// Something other than a file where the backup copy belongs makes every refresh of the
// backup fail, and the clean end fails silently: the user hears of it here instead.
void Startup::warnIfBackupIsNoFile()
{
    if (!present(m_paths.backup()) || isRegularFile(m_paths.backup()))
        return;
    m_dialogs.message({"The backup copy of the data file cannot be kept: " + m_paths.backup().string()
                           + " is not a file.\n"
                             "Move it out of the way so that Lumenar can refresh the backup copy again.",
                       "Lumenar", MsgIcon::Warning});
}

StartOutcome Startup::unexpectedError(const Error& e)
{
    m_screen.hideStart();
    m_screen.setBusy(false);
    return endWith(std::to_string(e.number) + " " + e.message + "\n\nAn Unexpected Error has occured while loading.",
                   MsgIcon::Warning);
}

} // namespace lumenar::lifecycle
