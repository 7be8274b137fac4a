/*
 * Writes the lines of the pattern names file and picks the names back out of its bytes. In
 * PatternReader a byte passes from feed through the byte order mark filter to step, which splits
 * lines, and on to take, which gathers evidence about the line in small fixed buffers; endLine
 * then judges the line and moves the section on. PatternNameRule applies the same tests to a line
 * held whole, so a change to one must be made in the other. After the last feed, finish has to be
 * called or an unended last line is lost.
 */
#include "documents/Patterns.h"

#include "base/Text.h"
#include "documents/TextEncoding.h"

#include <algorithm>
#include <array>
#include <utility>

namespace lumenar::documents {

namespace {

// Kept in the header of the file, so that no header line read as a name is taken.
constexpr std::string_view kCopyrightPhrase = "Copyright \u00A9 1998-2026";
constexpr std::string_view kCopyrightLine = " Copyright \u00A9 1998-2026 Orvane Software";
// All ASCII, so testing byte by byte works in both codes: the bytes of a longer UTF-8 character
// are 0x80 or above and cannot match.
constexpr std::string_view kForbidden = "/\\|.!'[]\"{}`";
// Written and recognised by this one value. With another length, the files users already have
// would show no name section.
const std::string kSeparator = std::string(69, '_');

std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        c = base::toLowerAscii(c);
    return out;
}

bool refusedWord(std::string_view trimmed)
{
    for (std::string_view word : {"(Custom)", "Solid", "Vent", "Orvane"}) {
        if (base::equalsNoCase(trimmed, word))
            return true;
    }
    return false;
}

// The four phrases in lower case, as they stand in UTF-8 and in Windows-1252 text.
std::array<std::string, 4> refusedPhrases(bool windows1252)
{
    const std::string copyright = lowerAscii(kCopyrightPhrase);
    return {"pattern", "_____", "-----", windows1252 ? toWindows1252(copyright) : copyright};
}

// A Windows-1252 byte that is a control character once read: C0, DEL and the five bytes
// the code page leaves undefined.
bool controlByte(unsigned char c)
{
    return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

std::string_view trimBlanks(std::string_view s)
{
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

} // namespace

std::optional<std::string> PatternNameRule(std::string_view line)
{
    const std::string_view trimmed = trimBlanks(line);
    if (trimmed.empty() || refusedWord(trimmed))
        return std::nullopt;
    // The whole line is searched, not just the part kept: "Cobblestone Herringbone Pattern" is
    // refused although its first 18 characters are "Cobblestone Herrin".
    const std::string lower = lowerAscii(line);
    for (const auto& phrase : refusedPhrases(false)) {
        if (lower.find(phrase) != std::string::npos)
            return std::nullopt;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c < 0x20 || c == 0x7F || kForbidden.find(line[i]) != std::string_view::npos)
            return std::nullopt;
        // C1 controls, U+0080 to U+009F.
        if (c == 0xC2 && i + 1 < line.size() && static_cast<unsigned char>(line[i + 1]) <= 0x9F)
            return std::nullopt;
    }
    // The first 18 characters: UTF-8 continuation bytes belong to the character before.
    std::size_t end = 0;
    // Stops on the first byte of the 19th character, so no character is split. With 17 ASCII
    // letters, a two-byte letter and more text, `end` is 19.
    for (std::size_t chars = 0; end < trimmed.size(); ++end) {
        if ((static_cast<unsigned char>(trimmed[end]) & 0xC0) != 0x80 && chars++ == kPatternNameChars)
            break;
    }
    // A cut can leave a reserved word ("Solid", blanks, then text past the 18th character).
    const std::string_view name = trimBlanks(trimmed.substr(0, end));
    if (refusedWord(name))
        return std::nullopt;
    return std::string(name);
}

std::vector<std::string> patternsFileLines(const std::vector<std::string>& names)
{
    std::vector<std::string> lines{
        "",
        std::string(25, ' ') + "Lumenar",
        std::string(16, ' ') + std::string(kCopyrightLine),
        std::string(24, ' ') + " https://www.orvane.example/",
        std::string(16, ' ') + std::string(40, '-'),
        " Add the name of a block pattern to the list below (50 names maximum).",
        " Pattern names are added to the program from this file in the order",
        " that they appear.  Names can be no longer than 18 characters.",
        " 'Vent', 'Solid', and the characters \\ / | . ! ' [ ] { } \" ` cannot",
        " be used.  Text ouside of the lines is for information only and can be",
        " deleted.  After saving this file, click the 'Update Patterns' button",
        " to update the list in the program.",
        " " + kSeparator,
        "",
    };
    if (names.empty()) {
        for (const char* name : {"Wave", "Diamond", "Clear"})
            lines.push_back(std::string(" ") + name);
    }
    for (const auto& name : names) {
        // A line end inside a name would split it and could cut the list short.
        std::string line = " " + name;
        std::replace_if(
            line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
        lines.push_back(std::move(line));
    }
    // Ends the name section for the reader; text a user adds below it is not taken for names.
    lines.push_back(" " + kSeparator);
    return lines;
}

bool PatternReader::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        // Tested for each byte, as the closing separator or the 50th name can come in the middle
        // of a piece.
        if (done())
            return false;
        m_bom.pass(c, [this](char b) { step(b); });
    }
    return !done();
}

void PatternReader::step(char c)
{
    if (done())
        return;
    if (!m_breaks.isText(c, [this] { endLine(); }))
        return;
    take(static_cast<unsigned char>(c));
}

void PatternReader::take(unsigned char c)
{
    if (m_leading && c == ' ')
        return;
    m_leading = false;
    // 80 bytes are enough for the 69 of the separator and for 18 characters of at most 4 bytes in
    // UTF-8. Of the rest only one fact is kept, whether anything but blanks followed, so a line of
    // megabytes costs no more memory.
    if (m_head.size() < kHeadBytes)
        m_head.push_back(static_cast<char>(c));
    else if (c != ' ')
        m_moreText = true;
    const unsigned char prev = std::exchange(m_prev, c);
    // Once refused, the rest of a long line costs only the loop above.
    if (m_refused)
        return;
    const bool utf8 = m_code == TextCode::Utf8;
    // In UTF-8 the C1 controls are 0xC2 0x80 to 0xC2 0x9F.
    const bool control = utf8 ? c < 0x20 || c == 0x7F || (prev == 0xC2 && c <= 0x9F) : controlByte(c);
    // Refusal does not end the line's work. The separator is itself refused for holding "_____",
    // and endLine recognises it without looking at m_refused.
    if (control || kForbidden.find(static_cast<char>(c)) != std::string_view::npos) {
        m_refused = true;
        return;
    }
    static const std::array<std::string, 4> phrases1252 = refusedPhrases(true);
    static const std::array<std::string, 4> phrasesUtf8 = refusedPhrases(false);
    static constexpr std::size_t kTailBytes = 32;
    if (m_tail.size() == kTailBytes)
        m_tail.erase(0, 1);
    m_tail.push_back(base::toLowerAscii(static_cast<char>(c)));
    for (const auto& phrase : utf8 ? phrasesUtf8 : phrases1252) {
        if (m_tail.ends_with(phrase)) {
            m_refused = true;
            return;
        }
    }
}

void PatternReader::finish()
{
    // Bytes the filter still holds belong to the last line, so they go in before it is ended.
    // After a closing line end the line is empty and adds nothing.
    m_bom.release([this](char b) { step(b); });
    m_breaks.reset();
    if (!done())
        endLine();
}

void PatternReader::endLine()
{
    const std::string_view trimmed = trimBlanks(m_head);
    // m_moreText matters here: 69 underscores, 11 blanks and then text fill m_head just as a true
    // separator does.
    const bool separator = !m_moreText && trimmed == kSeparator;
    const bool accepted = !m_refused && !trimmed.empty() && (m_moreText || !refusedWord(trimmed));
    // The first 18 characters; in UTF-8 continuation bytes belong to the character before.
    std::size_t cut = 0;
    for (std::size_t chars = 0; cut < m_head.size(); ++cut) {
        const bool continuation = m_code == TextCode::Utf8 && (static_cast<unsigned char>(m_head[cut]) & 0xC0) == 0x80;
        if (!continuation && chars++ == kPatternNameChars)
            break;
    }
    // A copy, taken before m_head is cleared; `trimmed` points into m_head and must not be used
    // after that.
    std::string name(trimBlanks(std::string_view(m_head).substr(0, cut)));

    m_leading = true;
    m_prev = 0;
    m_head.clear();
    m_moreText = false;
    m_refused = false;
    m_tail.clear();

    switch (m_section) {
    case Section::Before:
        if (separator)
            m_section = Section::Names;
        return;
    case Section::Done:
        return;
    case Section::Names:
        break;
    }
    if (separator) {
        m_section = Section::Done;
        return;
    }
    if (!accepted || refusedWord(name))
        return;
    // Converted only after the cut, which counts one byte as one character in Windows-1252, and
    // before the comparison, since m_names holds UTF-8.
    if (m_code == TextCode::Windows1252)
        name = fromWindows1252(name);
    const bool repeated =
        std::any_of(m_names.begin(), m_names.end(), [&](const std::string& n) { return base::equalsNoCase(n, name); });
    // The first spelling stays: "Wave" followed by "WAVE" lists "Wave", and the repeat does not
    // count towards kMaxPatterns.
    if (!repeated)
        m_names.push_back(std::move(name));
    if (m_names.size() >= kMaxPatterns)
        m_section = Section::Done;
}

} // namespace lumenar::documents
