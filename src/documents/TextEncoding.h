// The text files the program reads and writes (block patterns, comments, text-file
// invoices) are Windows-1252, one byte per character, with CR LF line ends, as on the
// platform the files come from. Inside the program text is UTF-8; these functions are the
// only crossing between the two. No toolkit types.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumenar::documents {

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

// The lines (UTF-8) of a text file's bytes. Lines end at CR LF, and also at a lone LF or
// CR, since the user edits these files with any editor; a last line without an end
// counts, a final line end adds no empty line.
std::vector<std::string> decodeTextFile(std::string_view bytes);

} // namespace lumenar::documents
