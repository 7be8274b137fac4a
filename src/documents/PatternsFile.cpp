#include "documents/Patterns.h"

#include "base/FileCopy.h"
#include "base/Text.h"
#include "documents/TextEncoding.h"
#include "documents/UserFile.h"
#include "invoice/PatternTable.h"

namespace lumenar::documents {

namespace fs = std::filesystem;

namespace {

// The names of the file; none when there is no file.
base::Result<std::vector<std::string>> readPatternNames(const fs::path& file)
{
    PatternReader reader;
    auto read = readUserTextFile(
        file, [&reader](TextCode code) { reader = PatternReader(code); },
        [&reader](std::string_view bytes) { return reader.feed(bytes); });
    if (!read)
        return read.error();
    if (*read == UserFileRead::Ended)
        reader.finish();
    return reader.names();
}

base::Result<void> writeFromTable(const fs::path& file, store::Database& db)
{
    auto names = invoice::PatternTable(db).listedNames();
    if (!names)
        return names.error();
    return base::writeFileReplacing(file, encodeTextFile(patternsFileLines(*names)), base::userModeFor(file));
}

} // namespace

base::Result<bool> WritePatternsFile(const fs::path& folder, store::Database& db)
{
    const fs::path file = folder / kPatternsFileName;
    auto free = nameIsFree(file);
    if (!free || !*free)
        return free;
    if (auto r = writeFromTable(file, db); !r)
        return r.error();
    return true;
}

base::Result<PatternUpdate> UpdatePatterns(const fs::path& folder, store::Database& db, std::string_view selectedName)
{
    const fs::path file = folder / kPatternsFileName;
    PatternUpdate out;
    auto names = readPatternNames(file);
    if (!names)
        return names.error();
    if (names->empty()) {
        // Nothing to go by: the file lists the table's names again (replaced whole, so a
        // crash leaves the old file or the new one) and is read once more. The second
        // reading is the last: a table holding only refused names would give nothing again.
        if (auto r = writeFromTable(file, db); !r)
            return r.error();
        out.fileRewritten = true;
        names = readPatternNames(file);
        if (!names)
            return names.error();
        if (names->empty())
            return out;
    }
    if (auto r = invoice::PatternTable(db).replaceAll(*names); !r)
        return r.error();
    out.names = std::move(*names);
    const std::string remembered = base::trim(selectedName);
    for (std::size_t i = 0; i < out.names.size(); ++i) {
        if (!remembered.empty() && base::equalsNoCase(out.names[i], remembered)) {
            out.remembered = i;
            break;
        }
    }
    return out;
}

base::Result<std::vector<std::string>> FillPatternList(const fs::path& folder, store::Database& db)
{
    invoice::PatternTable table(db);
    auto rows = table.listedRows();
    if (!rows)
        return rows.error();
    std::vector<std::string> names;
    std::vector<std::int64_t> listed;
    for (const auto& row : *rows) {
        if (auto name = PatternNameRule(row.name)) {
            names.push_back(std::move(*name));
            listed.push_back(row.id);
            if (names.size() == kMaxPatterns)
                break;
        }
    }
    if (names.empty()) {
        // Nothing usable in the table: the file the user keeps decides, as Update Patterns
        // would.
        auto update = UpdatePatterns(folder, db);
        if (!update)
            return update.error();
        return std::move(update->names);
    }
    if (auto r = table.place(listed); !r)
        return r.error();
    return names;
}

} // namespace lumenar::documents
