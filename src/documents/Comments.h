// "Comments.txt", the remarks the user writes with any text editor for the next invoice:
// the template a new file gets, and the comment lines picked out of it. The file is read
// as it comes, a piece at a time, and only up to the fourth comment line, so a file of any
// size or content (no line ends, NUL bytes, megabytes on one line) costs little memory and
// never hangs the program. No toolkit types.
#pragma once

#include "base/LineBreaks.h"
#include "base/Result.h"
#include "documents/TextEncoding.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::documents {

inline constexpr const char* kCommentsFileName = "Comments.txt";

// CommentLines: entries 1 to 4, "" where the comments file has fewer comment lines.
using CommentLines = std::array<std::string, 4>;
// The most characters a comment line keeps: on the printed page, in the text file.
inline constexpr std::size_t kPrintedCommentChars = 70;
inline constexpr std::size_t kTextFileCommentChars = 48;

// The eleven lines of a new comments file (UTF-8); every one is information only.
std::vector<std::string> commentsTemplate();

// Whether a comment line (UTF-8) fits where it is printed.
using FitsLine = std::function<bool(std::string_view)>;

// Picks the comment lines out of the file's bytes, in `code` (see TextCodeFinder). Line kinds, on the line without its
// leading and trailing blanks: empty is skipped, a first character "-" is information
// only, anything else is a comment line, of which the first `maxChars` characters are
// taken; `fits`, when given, then removes characters from the end until the line fits or
// one character is left. Lines end at CR LF, a lone CR or a lone LF.
class CommentReader {
public:
    explicit CommentReader(std::size_t maxChars, FitsLine fits = {}, TextCode code = TextCode::Windows1252);

    // The next bytes of the file; false once four comment lines are taken, when the rest
    // of the file need not be read.
    bool feed(std::string_view bytes);
    // The end of the file: a last line without a line end counts.
    void finish();
    const CommentLines& lines() const { return m_lines; }
    bool full() const { return m_count == m_lines.size(); }

private:
    void step(char c);
    void take(char c);
    void endLine();

    enum class Kind { Undecided, Information, Comment };

    std::size_t m_maxChars;
    FitsLine m_fits;
    TextCode m_code;
    ByteOrderMarkFilter m_bom;
    CommentLines m_lines;
    std::size_t m_count = 0;
    Kind m_kind = Kind::Undecided;
    std::string m_taken;          // in the file's code, from the first character that is not a blank
    std::size_t m_takenChars = 0; // the characters m_taken holds
    bool m_takingChar = false;    // the bytes of the current character go into m_taken
    bool m_moreText = false;      // a character other than a blank came after m_taken was full
    base::LineBreaks m_breaks;
};

// The file itself (CommentsFile.cpp).
struct CommentsRead {
    CommentLines lines;
    // Why the file could not be read to the fourth comment line: the lines taken until
    // then are in `lines`.
    std::optional<base::Error> failure;
};

// Reads `<folder>/Comments.txt`. No file, or an empty one, gives four empty lines and no
// failure; something there that is not a regular file (a folder, a pipe) is a failure,
// never waited on.
CommentsRead readCommentLines(const std::filesystem::path& folder, std::size_t maxChars, const FitsLine& fits = {});

// Creates `<folder>/Comments.txt` with the template when nothing of that name exists; an
// existing file is never rewritten. The file gets the user's usual mode and appears whole
// or not at all. True when it was created.
base::Result<bool> ensureCommentsFile(const std::filesystem::path& folder);

// Removes `<folder>/Comments.txt` if it is there; a failure is of no consequence.
void deleteCommentsFile(const std::filesystem::path& folder);

} // namespace lumenar::documents
