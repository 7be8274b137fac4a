/*
 * Applies the typing rules of the header and company lines, first key by key and then to a whole
 * line when it is left. The functions keep no state, so the caller passes the line number and the
 * text each time.
 */
#include "documents/HeaderText.h"

#include "base/Text.h"

namespace lumenar::documents {

namespace {

bool isContinuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

char autoCapital(std::string_view beforeCaret, char typed)
{
    if (typed < 'a' || typed > 'z')
        return typed;
    const char capital = base::toUpperAscii(typed);
    if (beforeCaret.empty() || beforeCaret.back() == ' ')
        return capital;
    // The last character before the caret, whatever its length in bytes, then ", ".
    std::size_t start = beforeCaret.size() - 1;
    while (start > 0 && isContinuation(beforeCaret[start]))
        --start;
    // For "Springfield, I" the last character starts at 13 and the two bytes before it are ", ",
    // so a typed "l" becomes "L".
    if (start >= 2 && beforeCaret.substr(start - 2, 2) == ", ")
        return capital;
    return typed;
}

bool companyKeyRefused(int line, char typed)
{
    if (line == 0 && std::string_view(":/\\").find(typed) != std::string_view::npos)
        return true;
    return std::string_view("![]`|{}*?\"<>").find(typed) != std::string_view::npos;
}

// Stricter than the key test: an apostrophe on any line and a dot in the name are accepted as keys
// but refused here.
std::optional<std::string> companyLineRefusal(int line, std::string_view text)
{
    if (text.find_first_of("*?\"<>|!'[]`{}") != std::string_view::npos)
        return "The company information cannot contain any of the following characters:\n" + std::string(36, ' ')
            + "* ? \" < > | ! ' [ ] { } `";
    if (line != 0)
        return std::nullopt;
    if (base::equalsNoCase(text, "All Accounts"))
        return "Cannot use the name '" + std::string(text) + "'\n\nPlease try a different name.";
    if (text.find_first_of(".:\\/") != std::string_view::npos)
        return "The company name cannot contain any of the following characters:\n" + std::string(42, ' ') + ". : \\ /";
    return std::nullopt;
}

} // namespace lumenar::documents
