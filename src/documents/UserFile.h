// The program's text files that the user edits by hand ("Comments.txt", "Patterns.txt"):
// read a piece at a time whatever lies at the name, and created only where nothing does.
// No toolkit types.
#pragma once

#include "base/Result.h"
#include "documents/TextEncoding.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace lumenar::documents {

enum class UserFileRead {
    Missing, // no file of that name
    Stopped, // `feed` wanted no more
    Ended,   // every byte was fed
};

// Feeds the bytes of `file` to `feed` in pieces of 64 KiB until `feed` returns false or the
// file ends; before that the file is read once through to find the code of its text
// (TextCodeFinder), which is handed to `start`. Nothing is called when there is no file.
// The file is opened without blocking and must be a regular file, so that a pipe or a
// folder put at its name is reported rather than waited on. A failure after some pieces
// leaves them fed.
base::Result<UserFileRead> readUserTextFile(const std::filesystem::path& file,
                                            const std::function<void(TextCode)>& start,
                                            const std::function<bool(std::string_view)>& feed);

// True when nothing at all stands at `file`'s name; anything there, a hidden file or a
// link too, is the user's and is never written over.
base::Result<bool> nameIsFree(const std::filesystem::path& file);

} // namespace lumenar::documents
