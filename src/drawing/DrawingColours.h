// The colours a panel's face is drawn in, as 0xRRGGBB: the window, the picture file and the
// printed pages all take them from here, so the face looks the same wherever it is shown.
#pragma once

#include <cstdint>

namespace lumenar::drawing::colours {

inline constexpr std::uint32_t kMortar = 0x9a968e;
inline constexpr std::uint32_t kGlass = 0xcfe6f2;
inline constexpr std::uint32_t kGlassEdge = 0x8cb4cc;
inline constexpr std::uint32_t kHalfBlock = 0xe9dcb0;
inline constexpr std::uint32_t kHalfBlockEdge = 0xb8a462;
inline constexpr std::uint32_t kVent = 0x5a6066;
inline constexpr std::uint32_t kVentSlat = 0xc8ccd0;
// The line round the whole face: the mortar, darker.
inline constexpr std::uint32_t kOutline = 0x605e59;

} // namespace lumenar::drawing::colours
