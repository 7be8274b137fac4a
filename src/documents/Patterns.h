// "Patterns.txt", the block pattern names the user keeps with any text editor: the layout
// the program writes, the rule a name must pass, and the names picked out of the file. The
// file is read a piece at a time and only up to the end of its name section or the 50th
// name, so a file of any size or content (no line ends, NUL bytes, megabytes on one line)
// costs little memory and never hangs the program. No toolkit types.
#pragma once

#include "base/LineBreaks.h"
#include "base/Result.h"
#include "documents/TextEncoding.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumenar::store {
class Database;
}

namespace lumenar::documents {

inline constexpr const char* kPatternsFileName = "Patterns.txt";
// The most names the pattern chooser lists.
inline constexpr std::size_t kMaxPatterns = 50;
// The most characters of a line that make its name.
inline constexpr std::size_t kPatternNameChars = 18;

// The name a line (or a name of the table) gives, UTF-8 in and out; nullopt when the line
// is refused. Letter case is ignored, ASCII letters only, as the data file compares names.
// Refused: an empty or blank line; a line that is "(Custom)", "Solid", "Vent" or "Orvane"
// once trimmed; a line holding "Pattern", "_____", "-----" or the copyright phrase of the
// file's header; a line holding any of / \ | . ! ' [ ] " { } ` or a control character
// (a name that cannot be shown in the chooser). The name is the first 18 characters after
// the leading blanks, without trailing blanks; the refusals look at the whole line, and
// a name that the cut leaves as one of the four words is refused too.
//   " Wave" -> "Wave"; " Cobblestone Herringbone Mix" -> "Cobblestone Herrin";
//   "  vent " -> nullopt; "My Pattern" -> nullopt; "A.B" -> nullopt;
//   "Solid" + 14 blanks + "Glass" -> nullopt.
std::optional<std::string> PatternNameRule(std::string_view line);

// The lines (UTF-8) of the file as the program writes it: the header, the instructions,
// the separator line, then each of `names` after a blank (" Wave", " Diamond", " Clear"
// when `names` is empty), then the separator line again.
std::vector<std::string> patternsFileLines(const std::vector<std::string>& names);

// Picks the names out of the file's bytes, in `code` (see TextCodeFinder). Lines end at CR LF, a lone CR or
// a lone LF. Names stand between the first line that is, trimmed, the 69 underscores of the
// separator and the next such line; each line there that PatternNameRule accepts gives a
// name unless the same name (letter case ignored) came before. Reading ends at the second
// separator or with the 50th name.
class PatternReader {
public:
    explicit PatternReader(TextCode code = TextCode::Windows1252)
        : m_code(code)
        , m_bom(code)
    {
    }
    // The next bytes of the file; false once nothing more of it can change the names.
    bool feed(std::string_view bytes);
    // The end of the file: a last line without a line end counts.
    void finish();
    const std::vector<std::string>& names() const { return m_names; }
    bool done() const { return m_section == Section::Done; }

private:
    void step(char c);
    void take(unsigned char c);
    void endLine();

    enum class Section { Before, Names, Done };
    // The start of a line kept for the tests on the trimmed line: enough for the separator.
    static constexpr std::size_t kHeadBytes = 80;

    TextCode m_code;
    ByteOrderMarkFilter m_bom;
    Section m_section = Section::Before;
    std::vector<std::string> m_names;
    bool m_leading = true;   // only blanks so far on this line
    std::string m_head;      // in the file's code, from the first character that is not a blank
    bool m_moreText = false; // a character other than a blank came after m_head was full
    bool m_refused = false;  // something anywhere in the line refuses it
    std::string m_tail;      // the last bytes of the line in lower case, for the phrases
    base::LineBreaks m_breaks;
    unsigned char m_prev = 0; // the line's byte before, for the UTF-8 control characters
};

// The file itself (PatternsFile.cpp). `folder` is the program folder.

// Writes `<folder>/Patterns.txt` from the Patterns table (its names that are not empty, in
// list order) when nothing of that name exists; an existing file (a hidden file, a link,
// anything) is never rewritten. The file gets the user's usual mode and appears whole or
// not at all. True when it was written. Opening it in an editor is the caller's part.
base::Result<bool> WritePatternsFile(const std::filesystem::path& folder, store::Database& db);

struct PatternUpdate {
    // The chooser's new entries (without the leading blank), in order; also the table's
    // names at positions 0, 1, ... Empty only when neither the file nor the table holds a
    // name the rule accepts; the table is then as it was.
    std::vector<std::string> names;
    // The entry of the name that was selected before, when it is still listed.
    std::optional<std::size_t> remembered;
    // The file held no accepted name, so it was written again from the table.
    bool fileRewritten = false;
};

// Makes the Patterns table hold the names of `<folder>/Patterns.txt`, in the file's order.
// A file that is missing, empty or without an accepted name is replaced by one written from
// the table (or with the three default names), which is then read instead, once.
// `selectedName` is the chooser's entry selected now. Fails, leaving the table and the file
// as they were, when something there is not a regular file (a folder, a pipe: never waited
// on) or cannot be read; the table changes in one transaction or not at all.
base::Result<PatternUpdate> UpdatePatterns(const std::filesystem::path& folder, store::Database& db,
                                           std::string_view selectedName = {});

// The pattern chooser's names at start: the table's names that are not empty, in list order,
// each as PatternNameRule gives it, at most 50; the rows listed are numbered 0, 1, ... in
// that order and the rest are left as they are. A table with no name the rule accepts is
// filled from the file as UpdatePatterns does.
base::Result<std::vector<std::string>> FillPatternList(const std::filesystem::path& folder, store::Database& db);

} // namespace lumenar::documents
