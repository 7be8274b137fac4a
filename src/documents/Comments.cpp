/*
 * Picks up to four comment lines out of bytes that arrive in pieces of any length. feed sorts each
 * line by its first character that is not a blank and keeps at most m_maxChars of it; endLine
 * trims, converts and stores the result. All progress is in members, so a line or a CR LF pair may
 * be split between two calls. finish must follow the last piece, or a last line without a line end
 * is lost.
 */
#include "documents/Comments.h"

#include "documents/TextEncoding.h"

#include <array>

namespace lumenar::documents {

std::vector<std::string> commentsTemplate()
{
    // Each line with text starts with a hyphen after its blanks; one without it would be taken as
    // a comment and printed.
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

CommentReader::CommentReader(std::size_t maxChars, FitsLine fits)
    : m_maxChars(maxChars)
    , m_fits(std::move(fits))
{
}

bool CommentReader::feed(std::string_view bytes)
{
    for (const char c : bytes) {
        if (full())
            return false;
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                continue;
        }
        if (c == '\r' || c == '\n') {
            m_afterCr = c == '\r';
            endLine();
            continue;
        }
        switch (m_kind) {
        case Kind::Undecided:
            if (c == ' ')
                break;
            m_kind = c == '-' ? Kind::Information : Kind::Comment;
            // With a limit of 0 nothing is kept, yet the line still counts as a comment and fills
            // an entry with "".
            if (m_kind == Kind::Comment && m_maxChars > 0)
                m_taken.push_back(c);
            break;
        case Kind::Information:
            break;
        case Kind::Comment:
            // With a limit of 5, "ab   cd" keeps its three blanks because text follows the cut,
            // while "ab" followed only by blanks is trimmed to "ab".
            if (m_taken.size() < m_maxChars)
                m_taken.push_back(c);
            else if (c != ' ')
                m_moreText = true;
            break;
        }
    }
    return !full();
}

void CommentReader::finish()
{
    m_afterCr = false;
    endLine();
}

void CommentReader::endLine()
{
    const Kind kind = m_kind;
    m_kind = Kind::Undecided;
    if (kind != Kind::Comment || full()) {
        m_taken.clear();
        m_moreText = false;
        return;
    }
    std::string taken = std::move(m_taken);
    // A moved-from string has no certain content, so it is cleared before the next line uses it.
    m_taken.clear();
    // Trailing blanks go unless text follows the cut: then the cut stands as it is.
    if (!m_moreText) {
        const auto last = taken.find_last_not_of(' ');
        taken.erase(last == std::string::npos ? 0 : last + 1);
    }
    m_moreText = false;
    std::string text = fromWindows1252(taken);
    if (m_fits) {
        // Characters are removed from the Windows-1252 text, where each is one byte, so the UTF-8
        // made from it never ends inside a character.
        while (taken.size() > 1 && !m_fits(text)) {
            taken.pop_back();
            text = fromWindows1252(taken);
        }
    }
    m_lines[m_count++] = std::move(text);
}

} // namespace lumenar::documents
