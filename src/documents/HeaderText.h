// The typing rules of the invoice header and the company lines: which keys a line
// refuses, the capital letters put in as the user types, and what a company line may hold
// when it is left. Texts are UTF-8. No toolkit types.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumenar::documents {

// Typing limits: company lines Text1(0) and Text1(1..3), header lines TxtInfo, the
// invoice and P.O. numbers TxtDes.
inline constexpr int kCompanyNameChars = 50;
inline constexpr int kCompanyLineChars = 40;
inline constexpr int kHeaderLineChars = 25;
inline constexpr int kHeaderNumberChars = 10;

// AutoCapital: the character that goes in when `typed` is typed after `beforeCaret`. A
// lowercase a to z becomes its capital at the start, after a blank, or as the second
// character after a comma and a blank ("Springfield, IL"); anything else stays as typed.
char autoCapital(std::string_view beforeCaret, char typed);

// Keys a company line discards as they are typed; line 0, the company name, also
// discards : / and \ .
bool companyKeyRefused(int line, char typed);

// What a company line (trimmed) may not hold, checked when the line is left: the warning
// to show, or nullopt when the line may be stored.
std::optional<std::string> companyLineRefusal(int line, std::string_view text);

} // namespace lumenar::documents
