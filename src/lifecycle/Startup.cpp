#include "lifecycle/Startup.h"

#include "store/FileCopy.h"
#include "store/Schema.h"

#include <system_error>

namespace lumenar::lifecycle {

using namespace store;

namespace fs = std::filesystem;
using ports::MsgAnswer;
using ports::MsgButtons;
using ports::MsgIcon;

namespace {

constexpr const char* kInUse = "The database file is in use by another program.";

bool isEngineError(int number)
{
    return number >= 2440 && number <= 3660;
}

Result<void> removeIfPresent(const fs::path& p)
{
    std::error_code ec;
    fs::remove(p, ec);
    if (ec)
        return fileError(ec, "Cannot delete " + p.string());
    return {};
}

bool present(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

} // namespace

Result<void> CompactDataFile(const DataPaths& paths, const std::string& password)
{
    if (auto r = removeIfPresent(paths.compactTarget()); !r)
        return r;
    if (auto r = Database::repair(paths.live(), password); !r)
        return r.error();
    if (auto r = Database::compact(paths.live(), paths.compactTarget(), password); !r)
        return r;
    // Replaced through a temporary file and a rename: the live file is never half written.
    if (auto r = copyFileReplacing(paths.compactTarget(), paths.live()); !r)
        return r;
    if (auto r = copyFileReplacing(paths.live(), paths.backup()); !r)
        return r;
    return removeIfPresent(paths.compactTarget());
}

Result<void> RefreshBackup(const DataPaths& paths)
{
    return copyFileReplacing(paths.live(), paths.backup());
}

Result<void> markRunning(Database& db)
{
    return db.execute("UPDATE Misc SET StrErr = 1");
}

Result<void> ShutDown(Database& db, const DataPaths& paths, int priceListIndex)
{
    if (auto r = db.execute("UPDATE Misc SET Last = ?1, StrErr = 0", {std::to_string(priceListIndex)}); !r)
        return r;
    if (auto r = db.dropView(kSavedPanelsQuery); !r)
        return r;
    db.close();
    if (auto r = RefreshBackup(paths); !r)
        return r;
    return removeIfPresent(paths.comments());
}

// ---- start-up -------------------------------------------------------------------------

Startup::Startup(DataPaths paths, std::string password, std::string version, ports::Dialogs& dialogs,
                 ports::Settings& settings, ports::StartScreen& screen)
    : m_paths(std::move(paths))
    , m_password(std::move(password))
    , m_version(std::move(version))
    , m_dialogs(dialogs)
    , m_settings(settings)
    , m_screen(screen)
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

    if (created) {
        m_screen.closeStartMsg();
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

    auto flag = m_db.scalar("SELECT StrErr FROM Misc");
    if (!flag)
        return dispatchError(flag.error());
    if (toInt(*flag) > 0) {
        if (auto r = m_db.execute("UPDATE Misc SET StrErr = 0"); !r)
            return dispatchError(r.error());
        return uncleanEndDialog();
    }
    return StartOutcome::ShowMainWindow;
}

Result<void> Startup::prepareDataFiles(bool& created, bool& cancelled)
{
    std::error_code ec;
    if (!fs::exists(m_paths.dataFolder, ec)) {
        fs::create_directories(m_paths.dataFolder, ec);
        if (ec)
            return fileError(ec, "Cannot create " + m_paths.dataFolder.string());
    }

    const bool live = present(m_paths.live());
    const bool backup = present(m_paths.backup());
    if (live)
        return {};
    if (backup)
        return copyFileReplacing(m_paths.backup(), m_paths.live());

    const std::string s = shw();
    if (s != "0" && s != "100") {
        const std::string where = m_paths.live().string() + "\n\nThe database file is not in the correct folder.\n"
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
        endWith(std::to_string(r.error().number) + " Cannot create the database file.\n\n"
                    "Please contact Orvane Software technical support for help.",
                MsgIcon::Warning);
        cancelled = true;
        return r;
    }
    created = true;
    return {};
}

Result<void> Startup::openDataFile()
{
    auto db = Database::open(m_paths.live(), m_password);
    if (!db)
        return db.error();
    m_db = std::move(*db);
    return {};
}

StartOutcome Startup::uncleanEndDialog()
{
    if (ask("The last time Lumenar was opened it did not close properly.\n"
            "If the program ended unexpectedly, there may be an error in the database file.\n\n"
            "Click Retry to run the program again.\n"
            "If the problem persists, click Cancel the next time this message appears.",
            MsgIcon::Warning, MsgButtons::RetryCancel, MsgAnswer::Retry))
        return StartOutcome::ShowMainWindow;

    m_screen.hideStart();
    ports::Message choice{"\nTry using the backup copy of the database first.\n"
                          "If the problem persists, a new database file will have to be created.\n\n"
                          "YES = Use backup copy\nNO = Create a new database file",
                          "Lumenar", MsgIcon::Information, MsgButtons::YesNoCancel, MsgAnswer::Cancel};
    switch (m_dialogs.message(choice)) {
    case MsgAnswer::Yes:
        m_dialogs.message({"A backup database will be used.  If this file is damaged, a new one will be created.",
                           "Lumenar", MsgIcon::Information});
        m_db.close();
        return RestoreFromBackup(false);
    case MsgAnswer::No:
        if (ask("All of the information in the damaged database will be lost. \nDo you want to continue?",
                MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes, MsgAnswer::No)) {
            m_db.close();
            return DiscardDataFile();
        }
        return StartOutcome::ShowMainWindow;
    default:
        return StartOutcome::ShowMainWindow;
    }
}

StartOutcome Startup::dispatchError(const DbError& e)
{
    m_openErrorNumber = e.number;
    if (e.number == errc::kLocked)
        return RestoreFromBackup(true);
    if (isEngineError(e.number)) {
        m_db = Database();
        return RestoreFromBackup(false);
    }
    m_screen.hideStart();
    m_screen.setBusy(false);
    const std::string head = std::to_string(e.number) + " " + e.message + "\n\n";
    if (e.number == errc::kPermissionDenied || e.number == errc::kFileAccess)
        return endWith(head + kInUse + "\nClose the opened file " + m_paths.live().string(), MsgIcon::Warning);
    return endWith(head + "An Unexpected Error has occured while loading.", MsgIcon::Warning);
}

StartOutcome Startup::windowFailed(const DbError& e)
{
    if (!m_restored)
        return dispatchError(e);
    m_db = Database();
    m_openErrorNumber = e.number;
    return ReportOpenError(e);
}

StartOutcome Startup::RestoreFromBackup(bool liveInUse)
{
    std::optional<DbError> failure;
    auto attempt = [&](Result<void> r) {
        if (!r)
            failure = r.error();
        return r.ok();
    };

    if (present(m_paths.backup())) {
        bool ok = true;
        if (present(m_paths.live())) {
            if (liveInUse) {
                // Another program holds the file; deleting it here would take its data away.
                failure = DbError{errc::kPermissionDenied, "Permission denied"};
                ok = false;
            } else {
                // The file being replaced may still hold work done since the backup copy was
                // made: keep it as the damaged-file copy before the backup takes its place.
                ok = attempt(copyFileReplacing(m_paths.live(), m_paths.damagedCopy()));
                m_keptDamagedCopy = ok;
                ok = ok && attempt(removeIfPresent(m_paths.live()));
            }
        }
        ok = ok && attempt(copyFileReplacing(m_paths.backup(), m_paths.live()));
        if (ok) {
            m_screen.setBusy(true);
            ok = attempt(openDataFile());
        }
        if (ok) {
            m_restored = true;
            if (m_screen.startMsgShown()) {
                m_screen.closeStartMsg();
                if (shw() == "0")
                    m_dialogs.message({disclaimerText(), "Lumenar", MsgIcon::Information});
                setShw("1");
            }
            m_screen.closeStartMsg();
            if (!m_screen.startVisible()) {
                m_screen.showStart();
                m_screen.pause(0.1);
            }
            return StartOutcome::ShowMainWindow;
        }
    }
    if (failure)
        m_openErrorNumber = failure->number;
    return ReportOpenError(failure.value_or(DbError{}));
}

StartOutcome Startup::ReportOpenError(const DbError& e)
{
    m_screen.setBusy(false);
    const int number = m_openErrorNumber >= 1 ? m_openErrorNumber : e.number;
    if (e.number == errc::kPermissionDenied || e.number == errc::kFileAccess)
        return endWith("Error " + std::to_string(number) + "\n\n" + kInUse + "\nClose the opened file "
                           + m_paths.live().string(),
                       MsgIcon::Warning);
    const std::string text = "Error " + std::to_string(number) + " " + e.message
        + "\n\nAn Unexpected database error has occured while loading.\n"
          "Do you want to delete the current database?\n"
          "All of the information in the damaged database will be lost. ";
    if (!ask(text, MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::Yes))
        return StartOutcome::Exit;
    return DiscardDataFile();
}

StartOutcome Startup::DiscardDataFile()
{
    m_db.close();
    setShw("100");
    bool ok = true;
    // A damaged live file already kept by this start stays the damaged-file copy.
    if (!m_keptDamagedCopy) {
        ok = removeIfPresent(m_paths.damagedCopy()).ok();
        if (ok && present(m_paths.live()))
            ok = copyFileReplacing(m_paths.live(), m_paths.damagedCopy()).ok();
        else if (ok && present(m_paths.backup()))
            ok = copyFileReplacing(m_paths.backup(), m_paths.damagedCopy()).ok();
    }
    if (ok)
        ok = removeIfPresent(m_paths.live()).ok();
    if (ok)
        (void)removeIfPresent(m_paths.backup());
    return endWith("Restart Lumenar to create a new database.", MsgIcon::Information);
}

} // namespace lumenar::lifecycle
