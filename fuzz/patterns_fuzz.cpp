// libFuzzer target for the block patterns file reader: any bytes a user's editor may leave.
// The first byte chooses how the rest is cut into pieces; the names must not depend on the
// pieces, and must be what the plain rule gives line by line on the whole decoded file,
// read in the code the bytes are in.
// Any failed check aborts, which libFuzzer reports as a crash.
#include "base/Text.h"
#include "documents/Patterns.h"
#include "documents/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace lumenar::documents;

namespace {

#define CHECK(cond)                                                                 \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
            std::abort();                                                           \
        }                                                                           \
    } while (0)

// The same reading done the slow way: every line decoded, then the rule on each.
std::vector<std::string> readPlainly(std::string_view bytes, TextCode code)
{
    const std::string separator(69, '_');
    std::vector<std::string> names;
    bool inside = false;
    for (const auto& line : decodeTextFile(bytes, code)) {
        const auto first = line.find_first_not_of(' ');
        const std::string trimmed =
            first == std::string::npos ? "" : line.substr(first, line.find_last_not_of(' ') - first + 1);
        if (trimmed == separator) {
            if (inside)
                break;
            inside = true;
            continue;
        }
        if (!inside)
            continue;
        const auto name = PatternNameRule(line);
        if (!name)
            continue;
        if (std::none_of(names.begin(), names.end(),
                         [&](const std::string& n) { return lumenar::base::equalsNoCase(n, *name); }))
            names.push_back(*name);
        if (names.size() >= kMaxPatterns)
            break;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t piece = 1 + data[0];
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The file's code, as the program finds it before reading.
    const TextCode code = textCodeOf(bytes);
    PatternReader whole(code);
    if (whole.feed(bytes))
        whole.finish();
    PatternReader pieces(code);
    bool more = true;
    for (std::size_t at = 0; more && at < bytes.size(); at += piece)
        more = pieces.feed(bytes.substr(at, piece));
    if (more)
        pieces.finish();
    CHECK(pieces.names() == whole.names());
    CHECK(whole.names() == readPlainly(bytes, code));

    CHECK(whole.names().size() <= kMaxPatterns);
    for (const auto& name : whole.names()) {
        CHECK(!name.empty() && name.front() != ' ' && name.back() != ' ');
        // One byte a character in the code page: at most 18 characters.
        const std::string cp = toWindows1252(name);
        CHECK(cp.size() <= kPatternNameChars);
        CHECK(code == TextCode::Utf8 || fromWindows1252(cp) == name);
        CHECK(PatternNameRule(name) == name);
        // A name written to the file reads back as itself, but for the characters the
        // code page lacks, written as "?".
        const std::string written = encodeTextFile(patternsFileLines({name}));
        PatternReader again(textCodeOf(written));
        if (again.feed(written))
            again.finish();
        CHECK(again.names() == std::vector<std::string>{fromWindows1252(cp)});
    }
    return 0;
}
