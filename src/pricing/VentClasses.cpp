/*
 * Holds the fixed table of vent sizes by class and converts between a size, its padded list entry
 * and its item name. A size from the table goes through ventListEntry() for display, and
 * ventItemOfEntry() turns the entry back into the key under which PriceLists finds or stores a
 * price.
 */
#include "pricing/VentClasses.h"

#include "base/Text.h"

namespace lumenar::pricing {

const std::vector<VentClass>& ventClasses()
{
    static const std::vector<VentClass> classes{
        {"&1  Block Vent", "1  Block Vent", {"6x6", "6x8", "8x6", "8x8"}},
        {"&2  Block Vent",
         "2  Block Vent",
         {"6x12", "6x14", "6x16", "8x12", "8x14", "8x16", "12x6", "12x8", "14x6", "14x8", "16x6", "16x8"}},
        {"&3  Block Vent",
         "3  Block Vent",
         {"6x18", "6x20", "6x22", "6x24", "8x18", "8x22", "8x24", "18x6", "18x8", "20x6", "20x8", "22x6", "22x8",
          "24x6", "24x8"}},
        {"&4  Block Vent",
         "4  Block Vent",
         {"12x12", "12x14", "12x16", "14x12", "14x14", "14x16", "16x10", "16x12", "16x14", "16x16", "32x6", "32x8"}},
        {"&6  Block Vent", "6  Block Vent", {"12x18", "12x22", "12x24", "14x18", "14x22", "14x24", "16x18",
                                             "16x22", "16x24", "18x12", "18x14", "18x16", "20x12", "20x14",
                                             "20x16", "22x12", "22x14", "22x16", "24x12", "24x14", "24x16"}},
        {"&8  Block Vent", "8  Block Vent", {"32x12", "32x14", "32x16"}},
        {"&9  Block Vent",
         "9  Block Vent",
         {"18x18", "18x22", "18x24", "20x18", "20x22", "20x24", "22x18", "22x22", "22x24", "24x18", "24x22", "24x24"}},
        {"12 &Block Vent", "12  Block Vent", {"32x18", "32x22", "32x24"}},
    };
    return classes;
}

std::string ventListEntry(const std::string& size)
{
    // The longest size has five characters ("12x12").
    constexpr std::size_t kWidth = 5;
    // "6x6" gets two blanks and "6x12" one. The length test keeps the unsigned subtraction from
    // wrapping round on a longer text, which is returned unchanged.
    return size.size() < kWidth ? std::string(kWidth - size.size(), ' ') + size : size;
}

std::string ventItemOfEntry(const std::string& entry)
{
    // Trimming undoes the padding, so "  6x6" and "6x6" both give "6x6V"; with the blanks left in,
    // the key would match no such item.
    return base::trim(entry) + "V";
}

} // namespace lumenar::pricing
