/*
 * Picks up to four comment lines out of a byte stream without holding the file. Bytes go from
 * feed() through the byte order mark filter to step(), which finds line ends and sorts lines by
 * their first character; take() collects a comment's characters and endLine() trims, converts to
 * UTF-8 and stores them. The caller must call finish() at the end of the file, or a last line
 * without a line end is lost.
 */
#include "documents/Comments.h"

#include "documents/TextEncoding.h"

#include <array>
#include <vector>

namespace lumenar::documents {

std::vector<std::string> commentsTemplate()
{
    // Past its leading blanks, each line with text starts with a hyphen; one without it would be
    // printed on the invoice.
    return {
        "",
        std::string(24, ' ') + "-Lumenar",
        std::string(15, ' ') + " -Copyright \u00A9 Orvane Software. All rights reserved.",
        std::string(23, ' ') + " -https://www.orvane.example/",
        std::string(15, ' ') + std::string(41, '-'),
        " -Add comments to your printed invoices.  The first four lines of ",
        " -of this file, without a proceeding hyphen (-), will be added to the",
        " -comment section of the invoice.  Lines can have up to 70 characters.",
        " -Text preceded by a hyphen is for information only and can be deleted.",
        " -Text added to this file will be deleted after printing the invoice.",
        "",
    };
}

CommentReader::CommentReader(std::size_t maxChars, FitsLine fits, TextCode code)
    : m_maxChars(maxChars)
    , m_fits(std::move(fits))
    , m_code(code)
    , m_bom(code)
{
}

bool CommentReader::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (full())
            return false;
        m_bom.pass(c, [this](char b) { step(b); });
    }
    return !full();
}

void CommentReader::step(char c)
{
    // Tested here as well because finish() reaches step() without going through the test in
    // feed().
    if (full())
        return;
    if (!m_breaks.isText(c, [this] { endLine(); }))
        return;
    // Leading blanks are dropped while the kind is undecided; the first other character settles it
    // for the whole line.
    switch (m_kind) {
    case Kind::Undecided:
        if (c == ' ')
            break;
        m_kind = c == '-' ? Kind::Information : Kind::Comment;
        if (m_kind == Kind::Comment)
            take(c);
        break;
    case Kind::Information:
        break;
    case Kind::Comment:
        take(c);
        break;
    }
}

// One byte of a comment line: taken while fewer than maxChars characters are; a UTF-8
// character's continuation bytes go with its first.
void CommentReader::take(char c)
{
    if (m_code == TextCode::Utf8 && (static_cast<unsigned char>(c) & 0xC0) == 0x80) {
        if (m_takingChar)
            m_taken.push_back(c);
        return;
    }
    // With a limit of 70, the 71st character is not stored, but if it is not a blank it marks that
    // text follows the cut.
    m_takingChar = m_takenChars < m_maxChars;
    if (m_takingChar) {
        m_taken.push_back(c);
        ++m_takenChars;
    } else if (c != ' ') {
        m_moreText = true;
    }
}

void CommentReader::finish()
{
    // The filter's bytes come first, since they may belong to the line endLine() closes.
    m_bom.release([this](char b) { step(b); });
    m_breaks.reset();
    endLine();
}

void CommentReader::endLine()
{
    const Kind kind = m_kind;
    m_kind = Kind::Undecided;
    m_takenChars = 0;
    m_takingChar = false;
    // The full() test also keeps m_count inside m_lines when finish() is called after the fourth
    // line.
    if (kind != Kind::Comment || full()) {
        m_taken.clear();
        m_moreText = false;
        return;
    }
    std::string taken = std::move(m_taken);
    m_taken.clear();
    // Trailing blanks go unless text follows the cut: then the cut stands as it is.
    if (!m_moreText) {
        const auto last = taken.find_last_not_of(' ');
        taken.erase(last == std::string::npos ? 0 : last + 1);
    }
    m_moreText = false;
    const bool utf8 = m_code == TextCode::Utf8;
    const auto fromFile = [utf8](const std::string& bytes) { return utf8 ? bytes : fromWindows1252(bytes); };
    std::string text = fromFile(taken);
    if (m_fits) {
        std::vector<std::size_t> bounds = utf8 ? characterBounds(taken) : std::vector<std::size_t>{};
        const auto characters = [&] { return utf8 ? bounds.size() - 1 : taken.size(); };
        // Shortens the file's own bytes and converts again, so a whole character goes each time:
        // UTF-8 bounds {0, 1, 3} become {0, 1} and the text is cut to 1 byte.
        while (characters() > 1 && !m_fits(text)) {
            if (utf8) {
                bounds.pop_back();
                taken.resize(bounds.back());
            } else {
                taken.pop_back();
            }
            text = fromFile(taken);
        }
    }
    m_lines[m_count++] = std::move(text);
}

} // namespace lumenar::documents
