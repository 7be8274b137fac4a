/*
 * Settles where the program keeps its files and names the paths inside. resolveDataPaths picks the
 * data and program folders from arguments, environment values and fallbacks, and the DataPaths
 * methods append fixed names to whichever folder applies. Nothing on disk is touched until
 * makePrivateFolders is called to create a folder.
 */
#include "lifecycle/DataPaths.h"

#include "store/Schema.h"

#include <cerrno>

#include <sys/stat.h>

namespace lumenar::lifecycle {

namespace fs = std::filesystem;

fs::path DataPaths::live() const
{
    return dataFolder / store::kLiveFileName;
}

fs::path DataPaths::backup() const
{
    return dataFolder / store::kBackupFileName;
}

fs::path DataPaths::compactTarget() const
{
    return dataFolder / store::kCompactFileName;
}

fs::path DataPaths::damagedCopy() const
{
    return programFolder / store::kDamagedCopyName;
}

fs::path DataPaths::comments() const
{
    return programFolder / "Comments.txt";
}

fs::path DataPaths::patterns() const
{
    return programFolder / "Patterns.txt";
}

fs::path DataPaths::textFiles() const
{
    return programFolder / "TextFiles";
}

// The last occurrence wins: "--x a --x=b" gives "b" for x. A bare "--" ends the search, and a flag
// with nothing after it is ignored.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::string_view name)
{
    const std::string flag = "--" + std::string(name);
    std::optional<std::string> value;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& a = arguments[i];
        if (a == "--")
            break;
        if (a == flag && i + 1 < arguments.size())
            value = arguments[++i];
        else if (a.size() > flag.size() && a.compare(0, flag.size(), flag) == 0 && a[flag.size()] == '=')
            value = a.substr(flag.size() + 1);
    }
    return value;
}

namespace {

// Works on the text alone, so ".." is folded without following symbolic links, and the folder need
// not exist.
fs::path absoluteFolder(const fs::path& p, const fs::path& current)
{
    fs::path full = (p.is_absolute() ? p : current / p).lexically_normal();
    // "/a/b/" normalises to "/a/b/" with an empty last part; the folder is "/a/b".
    if (full.has_relative_path() && !full.has_filename())
        full = full.parent_path();
    return full;
}

// An empty string counts as not given, so "--x=" falls through to the environment's value.
std::optional<std::string> firstGiven(std::optional<std::string> a, const std::optional<std::string>& b)
{
    if (a && !a->empty())
        return a;
    if (b && !b->empty())
        return b;
    return std::nullopt;
}

} // namespace

DataPaths resolveDataPaths(const PathSources& s)
{
    const fs::path home = absoluteFolder(s.home, s.currentFolder);
    const fs::path fallback = home / "Lumenar";

    DataPaths paths;
    if (auto data = firstGiven(optionValue(s.arguments, kDataFolderOption), s.dataFolderEnv))
        paths.dataFolder = absoluteFolder(*data, s.currentFolder);
    else
        paths.dataFolder = fallback;

    // The executable's own folder serves only when it is writable and not an installed copy;
    // otherwise the program shares the data folder's fallback under home.
    if (auto program = firstGiven(optionValue(s.arguments, kProgramFolderOption), s.programFolderEnv))
        paths.programFolder = absoluteFolder(*program, s.currentFolder);
    else if (!s.executableFolder.empty() && s.executableFolderWritable && !s.installedCopy)
        paths.programFolder = absoluteFolder(s.executableFolder, s.currentFolder);
    else
        paths.programFolder = fallback;

    // Ends in a slash whatever home is: "/home/u" becomes "/home/u/", while "/" stays as it is.
    paths.driveRoot = home.string();
    if (paths.driveRoot.empty() || paths.driveRoot.back() != '/')
        paths.driveRoot += '/';
    return paths;
}

std::error_code makePrivateFolders(const fs::path& folder)
{
    fs::path part;
    for (const auto& piece : folder) {
        part /= piece;
        // Folders already there keep their permissions; only new ones get owner-only access.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return {errno, std::generic_category()};
    }
    // EEXIST also comes back for a plain file of that name, so the final path is checked to be a
    // folder.
    std::error_code ec;
    if (!fs::is_directory(folder, ec) && !ec)
        ec = std::make_error_code(std::errc::not_a_directory);
    return ec;
}

} // namespace lumenar::lifecycle
