#include "lifecycle/Startup.h"

#include "base/FileCopy.h"
#include "base/Text.h"
#include "store/MiscRecord.h"
#include "store/OddValues.h"
#include "store/Schema.h"

#include <cctype>
#include <fstream>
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
        return base::fileError(ec, "Cannot delete " + p.string());
    return {};
}

// A data file goes with its side files, these first: a log must never outlive its file and
// then be replayed onto whatever file later takes that name.
Result<void> removeDataFile(const fs::path& p)
{
    if (auto r = removeSideFiles(p); !r)
        return r;
    return removeIfPresent(p);
}

bool present(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(p, ec);
}

bool isRegularFile(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

Error damaged(const std::string& what)
{
    return {base::errc::kCorrupt, "the data file is damaged: " + what};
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

// Opens a closed file, checks it and closes it again with its log written back, so that a
// copy of the file alone is the whole file that was checked.
Result<void> checkClosedFile(const fs::path& p, const std::string& password,
                             std::chrono::milliseconds timeLimit = kStatementTimeLimit)
{
    auto db = Database::open(p, password);
    if (!db)
        return db.error();
    db->limitStatementTime(timeLimit);
    if (auto r = CheckDataFile(*db); !r)
        return r;
    return db->checkpoint();
}

struct TableLayout {
    const char* name;
    std::vector<FieldDef> fields;
    const char* key; // the field that names a row to the user; "" for none
};

std::vector<TableLayout> expectedLayout()
{
    auto prices = pricesItemFields();
    for (int n = 1; n <= kPriceListCount; ++n)
        prices.push_back(priceListField(n));
    return {{"Accounts", accountsFields(), "AcctName"},
            {"Prices", std::move(prices), "Item"},
            {"Patterns", patternsFields(), "PName"},
            {"Misc", miscFields(""), ""}, // the text defaults are neither compared nor written
            {"Save", saveFields(), "Size"}};
}

Result<void> checkLayout(Database& db)
{
    for (const TableLayout& table : expectedLayout()) {
        auto kind = db.scalar("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE AND type IN "
                              "('table', 'view')",
                              {std::string(table.name)});
        if (!kind)
            return kind.error();
        if (toText(*kind) != "table")
            return damaged(std::string("the table ") + table.name + " is missing");
        // Rows of (cid, name, type, notnull, default, pk); the name is one of the program's own.
        auto columns = db.query("PRAGMA table_info(" + quoteIdentifier(table.name) + ")");
        if (!columns)
            return columns.error();
        for (const FieldDef& want : table.fields) {
            const std::string field = std::string(table.name) + "." + want.name;
            const Values* found = nullptr;
            for (const Values& col : *columns)
                if (base::equalsNoCase(toText(col.at(1)), want.name))
                    found = &col;
            if (!found)
                return damaged("the field " + field + " is missing");
            const FieldDef has = fieldTypeFromDecl(toText(found->at(2)));
            if (has.type != want.type || (want.type == FieldType::Text && has.size != want.size))
                return damaged("the field " + field + " has the wrong type");
        }
    }
    // The invoice list creates its stored query under this name; anything else there blocks it.
    auto blocker =
        db.query("SELECT type FROM sqlite_master WHERE name = ?1 COLLATE NOCASE", {std::string(kSavedPanelsQuery)});
    if (!blocker)
        return blocker.error();
    for (const Values& row : *blocker)
        if (toText(row.at(0)) != "view")
            return damaged(std::string("a ") + toText(row.at(0)) + " takes the name " + std::string(kSavedPanelsQuery));
    if (!blocker->empty()) {
        // Read to its end, rows not kept: the window reads every row of it, so a query that
        // never ends is damage like one that cannot be read at all.
        if (auto r = db.execute("SELECT * FROM " + std::string(kSavedPanelsQuery)); !r)
            return damaged("the stored query " + std::string(kSavedPanelsQuery)
                           + " cannot be read: " + r.error().message);
    }
    return {};
}

// Sets every value of the five tables that its field cannot hold back to the field's
// default, in one transaction, and returns the rows it changed. For a file that passed
// CheckDataFile: one odd value is its row's problem, and the rest of the file is sound.
Result<std::vector<OddRow>> mendOddValues(Database& db)
{
    auto txn = db.transaction();
    std::vector<OddRow> mended;
    for (const TableLayout& table : expectedLayout()) {
        auto odd = resetOddValues(db, table.name, table.key, table.fields);
        if (!odd)
            return odd.error();
        mended.insert(mended.end(), odd->begin(), odd->end());
    }
    if (auto r = txn.commit(); !r)
        return r.error();
    return mended;
}

// The one message about the mended rows; a file full of odd values lists the first few.
std::string mendedText(const std::vector<OddRow>& rows)
{
    constexpr std::size_t kListed = 10;
    std::string text = "Some values in the data file were of the wrong kind or out of range. Lumenar has set them "
                       "to their defaults; the rest of the data file is unchanged.\n";
    for (std::size_t i = 0; i < rows.size() && i < kListed; ++i) {
        const OddRow& row = rows[i];
        text +=
            "\n" + row.table + (row.key.empty() ? " row " + std::to_string(row.rowid) : " \"" + row.key + "\"") + ": ";
        for (std::size_t f = 0; f < row.fields.size(); ++f)
            text += (f ? ", " : "") + row.fields[f];
    }
    if (rows.size() > kListed)
        text += "\n... and " + std::to_string(rows.size() - kListed) + " more rows";
    return text;
}

// The name a damaged-file copy is written under before it moves into place.
constexpr std::string_view kIncomingSuffix = ".new";

struct ForeignTrigger {
    std::string name;
    std::string table;
};

// The file has no triggers of its own. One that another program added would run inside the
// program's own writes, from the running flag at the start on, and whatever it did (empty
// the Save table) the clean end would copy over the backup. Dropped, in one transaction,
// before anything else is written.
Result<std::vector<ForeignTrigger>> dropTriggers(Database& db)
{
    auto rows = db.query("SELECT name, tbl_name FROM sqlite_master WHERE type = 'trigger' ORDER BY name");
    if (!rows)
        return rows.error();
    std::vector<ForeignTrigger> dropped;
    if (rows->empty())
        return dropped;
    auto txn = db.transaction();
    for (const Values& row : *rows) {
        dropped.push_back({toText(row.at(0)), toText(row.at(1))});
        if (auto r = db.execute("DROP TRIGGER " + quoteIdentifier(dropped.back().name)); !r)
            return r.error();
    }
    if (auto r = txn.commit(); !r)
        return r.error();
    return dropped;
}

std::string droppedTriggersText(const std::vector<ForeignTrigger>& triggers)
{
    const bool one = triggers.size() == 1;
    std::string text = std::string("The data file held ") + (one ? "a trigger" : "triggers")
        + " that Lumenar did not make. Lumenar has removed " + (one ? "it" : "them")
        + "; the rest of the data file is unchanged.\n";
    for (const ForeignTrigger& t : triggers)
        text += "\nTrigger \"" + t.name + "\" on " + t.table;
    return text;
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

Result<void> CheckDataFile(Database& db)
{
    auto rows = db.query("PRAGMA quick_check");
    if (!rows)
        return rows.error();
    for (const Values& row : *rows) {
        const std::string line = row.empty() ? std::string() : toText(row[0]);
        if (line != "ok")
            return damaged(line.substr(0, line.find('\n')));
    }
    return checkLayout(db);
}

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

Result<void> RefreshBackup(const DataPaths& paths, const std::string& password)
{
    if (auto r = checkClosedFile(paths.live(), password); !r)
        return r;
    return copyDataFile(paths.live(), paths.backup());
}

Result<void> markRunning(Database& db, const DataPaths& paths)
{
    return MiscRecord(db, LUMENAR_VERSION, paths.driveRoot).set(MiscField::StrErr, std::int64_t{1});
}

Result<void> ShutDown(Database& db, const DataPaths& paths, int priceListIndex)
{
    // Damage that came up while the program ran must not reach the backup copy. Nothing is
    // written to such a file: the running flag stays set and the next start recovers.
    if (auto r = CheckDataFile(db); !r) {
        db.close();
        return r;
    }
    if (auto r = MiscRecord(db, LUMENAR_VERSION, paths.driveRoot)
                     .set({{MiscField::Last, std::to_string(priceListIndex)}, {MiscField::StrErr, std::int64_t{0}}});
        !r)
        return r;
    if (auto r = db.dropView(kSavedPanelsQuery); !r)
        return r;
    // The file itself is left whole: the backup copy, and a copy the user makes by hand
    // once the program has ended, are then complete. Without that the copy would miss the
    // commits still in the log, so a failure here ends the clean end.
    if (auto r = db.checkpoint(); !r)
        return r;
    db.close();
    if (auto r = copyDataFile(paths.live(), paths.backup()); !r)
        return r;
    return removeIfPresent(paths.comments());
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

StartOutcome Startup::unexpectedError(const Error& e)
{
    m_screen.hideStart();
    m_screen.setBusy(false);
    return endWith(std::to_string(e.number) + " " + e.message + "\n\nAn Unexpected Error has occured while loading.",
                   MsgIcon::Warning);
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

namespace {

std::string keptBesideText(const fs::path& kept, const fs::path& programFolder)
{
    return "The damaged file has been kept as " + kept.string() + ", because the program folder "
        + programFolder.string() + " cannot be written.";
}

} // namespace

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
