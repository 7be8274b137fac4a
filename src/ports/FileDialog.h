// The file-open and file-save dialogs as the core asks for them; the Qt adapter shows the
// desktop's dialogs, tests script the chosen paths. No toolkit types here.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lumenar::ports {

struct FileRequest {
    std::string title;
    std::filesystem::path folder; // where the dialog starts
    // Save only: the file name proposed in the name field, "Jones Glass.pdf".
    std::string suggestedName;
    // Shown name and patterns, the patterns in parentheses separated by blanks; several
    // filters separated by ";;": "Text Files (*.wri *.txt)". Empty: every file.
    std::string filter;
    // Save only: added to a typed name that has no extension, without the dot ("pdf").
    std::string defaultSuffix;
};

class FileDialog {
public:
    virtual ~FileDialog() = default;
    // Lets the user pick an existing file; nullopt when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> openFile(const FileRequest& request) = 0;
    // Lets the user name a file to write, existing or not (replacing one is confirmed in the
    // dialog); nullopt when the dialog was cancelled. Nothing is written here.
    virtual std::optional<std::filesystem::path> saveFile(const FileRequest& request) = 0;
};

} // namespace lumenar::ports
