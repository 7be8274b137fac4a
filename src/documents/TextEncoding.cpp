/*
 * Converts text between UTF-8 and Windows-1252 and turns a text file's bytes into lines and back.
 * Writing goes from encodeTextFile through toWindows1252, which decodes one character at a time
 * and looks up its byte; reading goes through decodeTextFile, which needs the file's code to be
 * known first. TextCodeFinder settles that code from the bytes, in one piece or several, by the
 * same UTF-8 rules the decoder uses.
 */
#include "documents/TextEncoding.h"

#include <array>
#include <optional>

namespace lumenar::documents {

namespace {

// Bytes 0x80 to 0x9F; the rest of 0xA0 to 0xFF is Latin-1 and maps to itself.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

char32_t charOf(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kHigh[byte - 0x80] : byte;
}

std::optional<unsigned char> byteOf(char32_t c)
{
    // U+0080 to U+009F are left to the table, because most of those byte values stand for other
    // characters: U+0081 is found there and gives 0x81, while U+0080 is not and gives nullopt.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<unsigned char>(c);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] == c)
            return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        // U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every Windows-1252 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The character starting at s[i], i moved past it; nullopt for a broken sequence, i then
// moved past its longest well-formed beginning (at least one byte), so that one broken
// character counts once and a good character after it is not swallowed.
std::optional<char32_t> nextUtf8(std::string_view s, std::size_t& i)
{
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t c = 0;
    // These bounds are narrowed by some lead bytes and hold for the second byte only; the loop
    // widens them again after it.
    unsigned char lower = 0x80;
    unsigned char upper = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        if (lead == 0xE0)
            lower = 0xA0; // overlong
        if (lead == 0xED)
            upper = 0x9F; // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        if (lead == 0xF0)
            lower = 0x90; // overlong
        if (lead == 0xF4)
            upper = 0x8F; // above U+10FFFF
    } else {
        return std::nullopt; // a continuation byte, C0, C1 or F5 to FF
    }
    for (; more > 0; --more) {
        if (i >= s.size())
            return std::nullopt;
        const auto b = static_cast<unsigned char>(s[i]);
        // The offending byte is not consumed, so it is read next as a lead byte: E2 82 41 gives
        // one nullopt, then "A".
        if (b < lower || b > upper)
            return std::nullopt;
        ++i;
        // For E2 82 AC, c goes from 2 to 0x82 to 0x20AC.
        c = (c << 6) | (b & 0x3F);
        lower = 0x80;
        upper = 0xBF;
    }
    return c;
}

} // namespace

std::string toWindows1252(std::string_view utf8)
{
    std::string out;
    // Enough for the whole result: each output byte uses up at least one input byte.
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto c = nextUtf8(utf8, i);
        const auto b = c ? byteOf(*c) : std::nullopt;
        out += b ? static_cast<char>(*b) : '?';
    }
    return out;
}

// Offsets where each character starts, then the end of the text, so neighbouring entries enclose
// one character: "a" followed by a two-byte character gives 0, 1, 3, and an empty text gives just
// 0. A broken sequence counts as one character.
std::vector<std::size_t> characterBounds(std::string_view utf8)
{
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i < utf8.size();) {
        bounds.push_back(i);
        nextUtf8(utf8, i);
    }
    bounds.push_back(utf8.size());
    return bounds;
}

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char b : bytes)
        appendUtf8(out, charOf(static_cast<unsigned char>(b)));
    return out;
}

std::string encodeTextFile(const std::vector<std::string>& lines)
{
    std::string out;
    // The last line gets its line end too, which decodeTextFile does not read back as an extra
    // empty line.
    for (const std::string& line : lines) {
        out += toWindows1252(line);
        out += "\r\n";
    }
    return out;
}

bool TextCodeFinder::feed(std::string_view bytes)
{
    // The rules of nextUtf8, kept across the pieces.
    for (const char ch : bytes) {
        if (m_broken)
            return false;
        const auto b = static_cast<unsigned char>(ch);
        if (m_more > 0) {
            // Unlike nextUtf8, this does not read the bad byte again as a lead: one break already
            // rules out UTF-8 for the whole input, and the flag stays set for later pieces.
            m_broken = b < m_lower || b > m_upper;
            --m_more;
            m_lower = 0x80;
            m_upper = 0xBF;
            continue;
        }
        if (b < 0x80)
            continue;
        m_beyondAscii = true;
        if (b >= 0xC2 && b <= 0xDF) {
            m_more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            m_more = 2;
            if (b == 0xE0)
                m_lower = 0xA0;
            if (b == 0xED)
                m_upper = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            m_more = 3;
            if (b == 0xF0)
                m_lower = 0x90;
            if (b == 0xF4)
                m_upper = 0x8F;
        } else {
            m_broken = true;
        }
    }
    return !m_broken;
}

TextCode TextCodeFinder::code() const
{
    // Ask only after the last piece, since a character still waiting for bytes counts against
    // UTF-8: a lone E9 at the end gives Windows1252. Pure ASCII gives Windows1252 as well, and
    // reads the same in both codes.
    return !m_broken && m_more == 0 && m_beyondAscii ? TextCode::Utf8 : TextCode::Windows1252;
}

TextCode textCodeOf(std::string_view bytes)
{
    TextCodeFinder finder;
    finder.feed(bytes);
    return finder.code();
}

std::vector<std::string> decodeTextFile(std::string_view bytes, TextCode code)
{
    if (code == TextCode::Utf8 && bytes.starts_with(kUtf8Bom))
        bytes.remove_prefix(kUtf8Bom.size());
    const auto fromFile = [code](std::string_view line) {
        return code == TextCode::Utf8 ? std::string(line) : fromWindows1252(line);
    };
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(fromFile(bytes.substr(start)));
            break;
        }
        lines.push_back(fromFile(bytes.substr(start, end - start)));
        // CR LF counts as one break, a lone CR or LF as one each, so "a\r\n\nb" gives "a", "" and
        // "b". At the last byte compare sees a single character, which cannot match, and the step
        // is 1.
        start = end + (bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

} // namespace lumenar::documents
