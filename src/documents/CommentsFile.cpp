/*
 * Connects the comment reader and the template to Comments.txt on disk: reading, creating and
 * deleting it.
 */
#include "documents/Comments.h"

#include "base/FileCopy.h"
#include "documents/TextEncoding.h"
#include "documents/UserFile.h"

namespace lumenar::documents {

namespace fs = std::filesystem;

CommentsRead readCommentLines(const fs::path& folder, std::size_t maxChars, const FitsLine& fits)
{
    CommentReader reader(maxChars, fits);
    CommentsRead out;
    // The reader is rebuilt when the text code is reported, as it takes its code only at
    // construction.
    auto read = readUserTextFile(
        folder / kCommentsFileName, [&](TextCode code) { reader = CommentReader(maxChars, fits, code); },
        [&reader](std::string_view bytes) { return reader.feed(bytes); });
    // Only a file read to its end is finished; after a failure or an early stop, a partly read
    // line is not counted.
    if (!read)
        out.failure = read.error();
    else if (*read == UserFileRead::Ended)
        reader.finish();
    out.lines = reader.lines();
    return out;
}

base::Result<bool> ensureCommentsFile(const fs::path& folder)
{
    const fs::path file = folder / kCommentsFileName;
    auto free = nameIsFree(file);
    if (!free || !*free)
        return free;
    if (auto r = base::writeFileReplacing(file, encodeTextFile(commentsTemplate()), base::userModeFor(file)); !r)
        return r.error();
    return true;
}

void deleteCommentsFile(const fs::path& folder)
{
    // The error_code overload reports a failure here instead of throwing.
    std::error_code ignored;
    fs::remove(folder / kCommentsFileName, ignored);
}

} // namespace lumenar::documents
