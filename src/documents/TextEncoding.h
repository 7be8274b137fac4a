// The text files the program reads and writes (block patterns, comments, text-file
// invoices) are Windows-1252, one byte per character, with CR LF line ends, as on the
// platform the files come from. A file the user saved with an editor that writes UTF-8 is
// read as UTF-8. Inside the program text is UTF-8; these functions are the only crossing
// between the codes. No toolkit types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumenar::documents {

// The code a text file's bytes are in.
enum class TextCode { Windows1252, Utf8 };

// The byte-order mark an editor may put at the start of a UTF-8 file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Tells, from a file's bytes fed in pieces, which code its text is in: UTF-8 when all the
// bytes are well-formed UTF-8 and at least one character lies beyond ASCII (a byte-order
// mark counts), as an editor that saves UTF-8 leaves it; any other file is Windows-1252,
// the code the program writes. A Windows-1252 file with a letter beyond ASCII is hardly
// ever well-formed UTF-8, and one that mixes the two is Windows-1252, as before.
class TextCodeFinder {
public:
    // The next bytes; false once they cannot be UTF-8, when the rest need not be read.
    bool feed(std::string_view bytes);
    // The code of the bytes fed so far, taken as the whole file.
    TextCode code() const;

private:
    int m_more = 0;                               // continuation bytes the current character still needs
    unsigned char m_lower = 0x80, m_upper = 0xBF; // the range of the next of them
    bool m_broken = false;
    bool m_beyondAscii = false;
};

// The code of a whole file's bytes, as TextCodeFinder finds it.
TextCode textCodeOf(std::string_view bytes);

// Takes the byte-order mark out of the start of a UTF-8 file whose bytes come one at a
// time; in Windows-1252 those bytes are text. While the start matches the mark its bytes
// are held, and handed on before the first byte that does not match.
class ByteOrderMarkFilter {
public:
    explicit ByteOrderMarkFilter(TextCode code = TextCode::Windows1252)
        : m_matched(code == TextCode::Utf8 ? 0 : kPassing)
    {
    }
    // Hands `c` to take(char), after any held bytes.
    template <class Take>
    void pass(char c, Take&& take)
    {
        if (m_matched != kPassing) {
            if (c == kUtf8Bom[m_matched]) {
                if (++m_matched == kUtf8Bom.size())
                    m_matched = kPassing;
                return;
            }
            release(take);
        }
        take(c);
    }
    // The file ended: any held bytes are text.
    template <class Take>
    void release(Take&& take)
    {
        if (m_matched == kPassing)
            return;
        for (std::size_t i = 0; i < m_matched; ++i)
            take(kUtf8Bom[i]);
        m_matched = kPassing;
    }

private:
    static constexpr std::size_t kPassing = kUtf8Bom.size() + 1;
    std::size_t m_matched;
};

// UTF-8 to Windows-1252: "€ 5" -> "\x80 5", "é" -> "\xE9", "“Hi”" -> "\x93Hi\x94". A
// character Windows-1252 cannot hold becomes "?" ("≥" -> "?"), and so does each broken
// UTF-8 sequence (a stray continuation byte, a cut-off character, an overlong form, an
// encoded surrogate), so the result has one byte per character of the input.
std::string toWindows1252(std::string_view utf8);

// Where each character of `utf8` begins, as toWindows1252 counts them (a broken sequence is
// one character), followed by utf8.size(): "a\u00E9b" -> {0, 1, 3, 4}.
std::vector<std::size_t> characterBounds(std::string_view utf8);

// Windows-1252 to UTF-8; every byte is a character. The five bytes Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of the same
// number, as Windows reads them, so that they survive a round trip.
std::string fromWindows1252(std::string_view bytes);

// The bytes of a text file holding `lines` (UTF-8): each line encoded and ended with CR LF.
std::string encodeTextFile(const std::vector<std::string>& lines);

// The lines (UTF-8) of a text file's bytes in `code`. Lines end at CR LF, and also at a
// lone LF or CR, since the user edits these files with any editor; a last line without an
// end counts, a final line end adds no empty line. A UTF-8 file loses its byte-order mark.
std::vector<std::string> decodeTextFile(std::string_view bytes, TextCode code = TextCode::Windows1252);

} // namespace lumenar::documents
