// The data file key of the tests that need a real file but not the program's password.
#pragma once

namespace lumenar::test {

// A raw 256-bit key: the engine uses it as it stands, without the key derivation a
// password costs on every open, so the many tests that only need a real file stay quick.
inline constexpr const char* kTestKey = "x'4C756D656E6172207465737420646174612066696C65206B6579203030303031'";

} // namespace lumenar::test
