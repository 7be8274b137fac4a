#include "lifecycle/Recovery.h"

#include "base/FileCopy.h"
#include "lifecycle/DataFileCheck.h"
#include "lifecycle/FileSteps.h"
#include "lifecycle/Startup.h"
#include "store/Schema.h"

#include <fstream>
#include <optional>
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

// An encrypted data file has no plain header: its first page reads as random bytes. A file
// that refuses the key and still looks like that is most likely whole and opened with the
// wrong password; text, zeros or a plain database do not look like that.
bool looksEncrypted(const fs::path& p)
{
    constexpr std::size_t kSample = 1024;
    std::ifstream in(p, std::ios::binary);
    std::string head(kSample, '\0');
    in.read(head.data(), static_cast<std::streamsize>(kSample));
    if (static_cast<std::size_t>(in.gcount()) < kSample)
        return false;
    if (head.rfind(std::string("SQLite format 3\0", 16), 0) == 0)
        return false;
    bool seen[256] = {};
    int distinct = 0;
    for (unsigned char c : head)
        if (!seen[c]) {
            seen[c] = true;
            ++distinct;
        }
    // 1024 random bytes show about 250 distinct values; anything far below is not random.
    return distinct >= 200;
}

fs::path damagedCopyIn(const fs::path& folder, int generation)
{
    const fs::path newest = folder / kDamagedCopyName;
    return generation == 0 ? newest : fs::path(newest.string() + "." + std::to_string(generation));
}

// Renames a kept copy together with its logs; a log the copy does not have is removed at
// the new name, so that no copy is ever paired with another's log.
void renameWithLogs(const fs::path& from, const fs::path& to, std::error_code& ec)
{
    fs::rename(from, to, ec);
    for (std::string_view suffix : kLogSuffixes) {
        if (ec)
            return;
        if (present(sideFile(from, suffix)))
            fs::rename(sideFile(from, suffix), sideFile(to, suffix), ec);
        else
            fs::remove(sideFile(to, suffix), ec);
    }
}

// Keeps `source` as the newest damaged-file copy in `folder`, moving the earlier ones down.
// The copy is written first, so a folder that cannot be written leaves the old copies alone.
// A log beside `source` (the file's last commits, when a killed or failed run could not
// write them back) is kept beside the copy under the copy's name, where the engine finds it
// when the copy is opened.
Result<void> keepDamagedIn(const fs::path& folder, const fs::path& source)
{
    const fs::path incoming = fs::path(damagedCopyIn(folder, 0).string() + std::string(kIncomingSuffix));
    auto dropIncoming = [&] {
        std::error_code ignored;
        fs::remove(incoming, ignored);
        for (std::string_view suffix : kLogSuffixes)
            fs::remove(sideFile(incoming, suffix), ignored);
    };
    if (auto r = base::copyFileReplacing(source, incoming); !r)
        return r;
    for (std::string_view suffix : kLogSuffixes) {
        Result<void> r;
        if (present(sideFile(source, suffix)))
            r = base::copyFileReplacing(sideFile(source, suffix), sideFile(incoming, suffix));
        else
            r = removeIfPresent(sideFile(incoming, suffix));
        if (!r) {
            dropIncoming();
            return r;
        }
    }
    std::error_code ec;
    fs::remove(damagedCopyIn(folder, kEarlierDamagedCopies), ec);
    for (std::string_view suffix : kLogSuffixes)
        fs::remove(sideFile(damagedCopyIn(folder, kEarlierDamagedCopies), suffix), ec);
    for (int g = kEarlierDamagedCopies - 1; g >= 0; --g) {
        const fs::path from = damagedCopyIn(folder, g);
        if (!present(from))
            continue;
        renameWithLogs(from, damagedCopyIn(folder, g + 1), ec);
        if (ec) {
            dropIncoming();
            return base::fileError(ec, "cannot keep " + from.string());
        }
    }
    renameWithLogs(incoming, damagedCopyIn(folder, 0), ec);
    if (ec)
        return base::fileError(ec, "cannot keep " + source.string());
    return {};
}

std::string keptBesideText(const fs::path& kept, const fs::path& programFolder)
{
    return "The damaged file has been kept as " + kept.string() + ", because the program folder "
        + programFolder.string() + " cannot be written.";
}

} // namespace

Result<fs::path> KeepDamagedCopy(const DataPaths& paths, const fs::path& source)
{
    if (keepDamagedIn(paths.programFolder, source))
        return damagedCopyIn(paths.programFolder, 0);
    // The copy must not depend on the program folder: without it the restore could never
    // go ahead and the program would stop at every start.
    if (auto r = keepDamagedIn(paths.dataFolder, source); !r)
        return r.error();
    return damagedCopyIn(paths.dataFolder, 0);
}

// ---- the recovery steps of Startup ------------------------------------------------------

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

// The engine answers a wrong key and a file that is not a database alike. The backup
// copy tells the two apart: it is not open while the program runs and was whole when it
// was written, so when it refuses the same key and still looks like a whole encrypted file,
// the password is wrong, not the files. Without a backup copy the live file alone decides.
bool Startup::passwordLooksWrong()
{
    if (isRegularFile(m_paths.backup())) {
        auto backup = Database::open(m_paths.backup(), m_password);
        if (backup)
            return false;
        return backup.error().number == base::errc::kNotADatabase && looksEncrypted(m_paths.backup());
    }
    return looksEncrypted(m_paths.live());
}

StartOutcome Startup::dispatchError(const Error& e)
{
    m_openErrorNumber = e.number;
    if (e.number == base::errc::kLocked)
        return RestoreFromBackup(true);
    if (e.number == base::errc::kNotADatabase && passwordLooksWrong()) {
        // Treating this as damage would put the older backup in the live file's place.
        m_screen.hideStart();
        m_screen.setBusy(false);
        const bool backup = isRegularFile(m_paths.backup());
        return endWith("The data file cannot be opened with the password set in the program's settings.\n"
                       "No file has been changed.\n\n"
                       "Set the right password and start Lumenar again. If the password is right, the data file"
                           + std::string(backup ? " and its backup copy are" : " is") + " damaged: move "
                           + (backup ? "them" : "it") + " out of the folder " + m_paths.dataFolder.string()
                           + " to start with a new data file.",
                       MsgIcon::Warning);
    }
    if (isEngineError(e.number)) {
        m_db = Database();
        return RestoreFromBackup(false);
    }
    m_screen.hideStart();
    m_screen.setBusy(false);
    if (e.number == base::errc::kPermissionDenied || e.number == base::errc::kFileAccess)
        return endWith(std::to_string(e.number) + " " + e.message + "\n\n" + kInUse + "\nClose the opened file "
                           + m_paths.live().string(),
                       MsgIcon::Warning);
    return unexpectedError(e);
}

Result<void> Startup::keepDamaged(const fs::path& source)
{
    auto kept = KeepDamagedCopy(m_paths, source);
    if (!kept)
        return kept.error();
    if (kept->parent_path() != m_paths.programFolder)
        m_keptBeside = *kept;
    return {};
}

StartOutcome Startup::windowFailed(const Error& e)
{
    if (!m_restored)
        return dispatchError(e);
    m_db = Database();
    m_openErrorNumber = e.number;
    return ReportOpenError(e);
}

StartOutcome Startup::RestoreFromBackup(bool liveInUse)
{
    std::optional<Error> failure;
    auto attempt = [&](Result<void> r) {
        if (!r)
            failure = r.error();
        return r.ok();
    };

    if (isRegularFile(m_paths.backup())) {
        bool ok = true;
        if (liveInUse && present(m_paths.live())) {
            // Another program holds the file; replacing it here would take its data away.
            failure = Error{base::errc::kPermissionDenied, "Permission denied"};
            ok = false;
        }
        // A backup copy that fails the check itself never takes the live file's place.
        ok = ok && attempt(checkClosedFile(m_paths.backup(), m_password, m_statementTimeLimit));
        if (ok && present(m_paths.live())) {
            // The file being replaced may still hold work done since the backup copy was
            // made: it is kept, with its log, before the backup takes its place.
            ok = attempt(keepDamaged(m_paths.live()));
            m_keptDamagedCopy = ok;
        }
        // The live file's log goes before the copy: replayed onto the backup copy, its
        // pages would mix two files.
        ok = ok && attempt(copyDataFile(m_paths.backup(), m_paths.live()));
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
            if (m_keptBeside)
                m_dialogs.message({"The data file was damaged and has been replaced by its backup copy.\n"
                                       + keptBesideText(*m_keptBeside, m_paths.programFolder),
                                   "Lumenar", MsgIcon::Information});
            return StartOutcome::ShowMainWindow;
        }
    }
    if (failure)
        m_openErrorNumber = failure->number;
    return ReportOpenError(failure.value_or(Error{}));
}

StartOutcome Startup::ReportOpenError(const Error& e)
{
    m_screen.setBusy(false);
    const int number = m_openErrorNumber >= 1 ? m_openErrorNumber : e.number;
    if (e.number == base::errc::kPermissionDenied || e.number == base::errc::kFileAccess)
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
    // Nothing is deleted before it has been kept: the backup copy and the live file both
    // become damaged-file copies, the live file (unless this start kept it already) as the
    // newest. A copy that cannot be kept anywhere leaves both files in place.
    bool ok = true;
    if (isRegularFile(m_paths.backup()))
        ok = keepDamaged(m_paths.backup()).ok();
    if (ok && !m_keptDamagedCopy && present(m_paths.live()))
        ok = keepDamaged(m_paths.live()).ok();
    if (ok)
        ok = removeDataFile(m_paths.live()).ok();
    if (ok && isRegularFile(m_paths.backup()))
        (void)removeDataFile(m_paths.backup());
    std::string text = "Restart Lumenar to create a new database.";
    if (m_keptBeside)
        text += "\n\n" + keptBesideText(*m_keptBeside, m_paths.programFolder);
    return endWith(text, MsgIcon::Information);
}

} // namespace lumenar::lifecycle
