// From launch to an open data file: finding, restoring, creating and compacting the data
// file, checking it (DataFileCheck), mending what another program wrote into it (Mending),
// and the questions after an unclean end, which may lead to the recovery from the backup
// copy (Recovery). The clean end is in ShutDown. Talks to the user only through the Dialogs
// port. No Qt.
#pragma once

#include "lifecycle/DataFileCheck.h"
#include "lifecycle/DataPaths.h"
#include "ports/Dialogs.h"
#include "ports/Settings.h"
#include "ports/StartScreen.h"
#include "store/Database.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumenar::lifecycle {

using base::Error;
using base::Result;
using store::Database;

// Files larger than this are compacted at start.
inline constexpr std::uintmax_t kCompactAbove = 4194303;

inline bool needsCompaction(std::uintmax_t fileSize)
{
    return fileSize > kCompactAbove;
}

// Repairs and compacts the closed live file through "quarvex.111", then refreshes the
// backup copy from it. Every replacement goes through a temporary file and a rename, so a
// failure at any point leaves whole files behind. A compacted file that fails
// CheckDataFile replaces neither the live file nor the backup copy.
Result<void> CompactDataFile(const DataPaths& paths, const std::string& password);

enum class StartOutcome { ShowMainWindow, Exit };

class Startup {
public:
    // statementTimeLimit: kStatementTimeLimit; tests shorten it.
    Startup(DataPaths paths, std::string password, std::string version, ports::Dialogs& dialogs,
            ports::Settings& settings, ports::StartScreen& screen,
            std::chrono::milliseconds statementTimeLimit = kStatementTimeLimit);

    // Runs the start-up sequence up to the moment the main window is to be shown. With
    // ShowMainWindow the open database is ready in database(), its statements held to the
    // time limit; with Exit every message has been shown and nothing more must be written.
    // A file that opens but fails CheckDataFile is handled like a damaged one; a value
    // that its field cannot hold is not damage: it is set back to the field's default, the
    // file stays, and one message names the rows. Nor is a trigger, which the file has none
    // of: it is removed before anything is written, and one message names it. When the
    // live file and the backup copy both refuse the password, the password is taken to be
    // wrong and no file is changed. A compaction target and the temporary files that a
    // crash left are removed; so is whatever is not the engine's own file at a name the
    // engine opens beside the live file, and a start that cannot remove it ends with a
    // message naming it.
    StartOutcome run();

    Database& database() { return m_db; }

    // An error while the main window is initialised (after run() gave ShowMainWindow) goes
    // through the same error table as the errors of run(); one after a restore from the
    // backup copy ends in ReportOpenError, as a failed restore does. With ShowMainWindow,
    // database() holds the restored file and the window is to be built again.
    StartOutcome windowFailed(const Error& e);

    // The text of the notice shown once, at the first start.
    static const char* disclaimerText();

private:
    Result<void> prepareDataFiles(bool& created, bool& cancelled);
    Result<void> openDataFile();
    StartOutcome uncleanEndDialog();
    StartOutcome dispatchError(const Error& e);
    StartOutcome RestoreFromBackup(bool liveInUse);
    StartOutcome ReportOpenError(const Error& e);
    StartOutcome DiscardDataFile();
    StartOutcome endWith(const std::string& text, ports::MsgIcon icon);
    StartOutcome unexpectedError(const Error& e);
    bool passwordLooksWrong();
    Result<void> keepDamaged(const std::filesystem::path& source);
    Result<void> repairMiscRow();
    void warnIfBackupIsNoFile();
    std::string shw() const;
    void setShw(const std::string& value);
    bool ask(const std::string& text, ports::MsgIcon icon, ports::MsgButtons buttons, ports::MsgAnswer yes,
             std::optional<ports::MsgAnswer> defaultButton = std::nullopt);

    DataPaths m_paths;
    std::string m_password;
    std::string m_version;
    ports::Dialogs& m_dialogs;
    ports::Settings& m_settings;
    ports::StartScreen& m_screen;
    std::chrono::milliseconds m_statementTimeLimit;
    Database m_db;
    int m_openErrorNumber = 0;
    bool m_keptDamagedCopy = false;
    // Set when a damaged file had to be kept beside the data file instead of in the
    // program folder; the user is told where it is.
    std::optional<std::filesystem::path> m_keptBeside;
    bool m_restored = false;
    // The first backup copy of a new data file failed; shown once the file is open.
    std::optional<Error> m_backupNotMade;
};

} // namespace lumenar::lifecycle
