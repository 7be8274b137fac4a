// The program's two folders, the files kept in them, and how the folders are chosen from
// the command line, the environment and the defaults. Paths are the bytes the system
// gave: a folder name that is not valid UTF-8 is found as it is. No Qt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace lumenar::lifecycle {

// The files the program keeps, from its two folders.
struct DataPaths {
    std::filesystem::path dataFolder;
    std::filesystem::path programFolder;
    // The root the data folder hangs from, with its separator; the sibling program's
    // default folder is driveRoot + "Vellumor".
    std::string driveRoot;

    std::filesystem::path live() const;
    std::filesystem::path backup() const;
    std::filesystem::path compactTarget() const;
    std::filesystem::path damagedCopy() const;
    std::filesystem::path comments() const;
    // The block patterns file and the folder of the text-file invoices (and, as the save
    // dialog proposes it, of the PDF invoices), named as the documents name them.
    std::filesystem::path patterns() const;
    std::filesystem::path textFiles() const;
};

// What the platform side knows when the folders are chosen. Every path is raw bytes.
struct PathSources {
    std::vector<std::string> arguments;          // argv without the program name
    std::optional<std::string> dataFolderEnv;    // LUMENAR_DATA_FOLDER
    std::optional<std::string> programFolderEnv; // LUMENAR_PROGRAM_FOLDER
    std::filesystem::path home;
    std::filesystem::path executableFolder;
    bool executableFolderWritable = false;
    // The program runs from an installed layout (bin/ beside share/lumenar/): its folder is
    // the system's, never the place for the user's files, even for a user who may write
    // there (root).
    bool installedCopy = false;
    std::filesystem::path currentFolder; // relative options are taken from here
};

inline constexpr std::string_view kDataFolderOption = "data-folder";
inline constexpr std::string_view kProgramFolderOption = "program-folder";
inline constexpr const char* kDataFolderEnv = "LUMENAR_DATA_FOLDER";
inline constexpr const char* kProgramFolderEnv = "LUMENAR_PROGRAM_FOLDER";

// The value of "--name VALUE" or "--name=VALUE" among the arguments; the last one wins and
// "--" ends the options. nullopt when absent.
std::optional<std::string> optionValue(const std::vector<std::string>& arguments, std::string_view name);

// The data folder: --data-folder, else LUMENAR_DATA_FOLDER, else ~/Lumenar. The program
// folder: --program-folder, else LUMENAR_PROGRAM_FOLDER, else the executable's folder when
// it is writable and not an installed copy's, else ~/Lumenar. Both absolute and without
// "." or ".." parts; an empty option or variable counts as absent. The drive root is the
// home folder with its trailing separator.
DataPaths resolveDataPaths(const PathSources& sources);

// Makes `folder` and any missing folder above it, each private to the user (0700); folders
// that exist keep their mode.
std::error_code makePrivateFolders(const std::filesystem::path& folder);

} // namespace lumenar::lifecycle
