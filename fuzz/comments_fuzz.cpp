// libFuzzer target for the comments file reader: any bytes a user's editor may leave. The
// first byte chooses the line limit and how the rest is cut into pieces; the lines must
// not depend on the pieces, and each must be a line the rules can give. Any failed check
// aborts, which libFuzzer reports as a crash.
#include "documents/Comments.h"
#include "documents/TextEncoding.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace lumenar::documents;

namespace {

#define CHECK(cond)                                                                 \
    do {                                                                            \
        if (!(cond)) {                                                              \
            std::fprintf(stderr, "check failed at line %d: %s\n", __LINE__, #cond); \
            std::abort();                                                           \
        }                                                                           \
    } while (0)

CommentLines readWhole(std::string_view bytes, std::size_t maxChars, TextCode code)
{
    CommentReader reader(maxChars, {}, code);
    if (reader.feed(bytes))
        reader.finish();
    return reader.lines();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t maxChars = data[0] % 2 ? kPrintedCommentChars : kTextFileCommentChars;
    const std::size_t piece = 1 + data[0] / 2;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

    // The file's code, as the program finds it before reading.
    const TextCode code = textCodeOf(bytes);
    const CommentLines whole = readWhole(bytes, maxChars, code);
    CommentReader pieces(maxChars, {}, code);
    bool more = true;
    for (std::size_t at = 0; more && at < bytes.size(); at += piece)
        more = pieces.feed(bytes.substr(at, piece));
    if (more)
        pieces.finish();
    CHECK(pieces.lines() == whole);

    bool emptySeen = false;
    for (const auto& line : whole) {
        if (line.empty()) {
            emptySeen = true;
            continue;
        }
        CHECK(!emptySeen); // taken lines fill the entries from the first
        const std::string cp = toWindows1252(line);
        CHECK(cp.size() <= maxChars);
        CHECK(cp.find_first_of("\r\n") == std::string::npos);
        CHECK(cp.front() != ' ' && cp.front() != '-');
        // The line stands in the input as it was taken.
        if (code == TextCode::Utf8) {
            CHECK(bytes.find(line) != std::string_view::npos);
        } else {
            CHECK(fromWindows1252(cp) == line);
            CHECK(bytes.find(cp) != std::string_view::npos);
        }
    }

    // A width test that fits nothing leaves one character of each taken line.
    CommentReader narrow(
        maxChars, [](std::string_view) { return false; }, code);
    if (narrow.feed(bytes))
        narrow.finish();
    for (std::size_t i = 0; i < whole.size(); ++i)
        CHECK(toWindows1252(narrow.lines()[i]) == toWindows1252(whole[i]).substr(0, 1));
    return 0;
}
