// The eight vent-size classes of the vent-price editor: the vent sizes that replace the same
// number of blocks, so that one price can be set for all of them at once.
#pragma once

#include <string>
#include <vector>

namespace lumenar::pricing {

struct VentClass {
    std::string optionCaption;      // "&2  Block Vent"
    std::string title;              // "2  Block Vent"
    std::vector<std::string> sizes; // "6x12", in list order
};

// Class k (1 to 8) is element k - 1.
const std::vector<VentClass>& ventClasses();

// A vent size as the editor's list shows it: right-aligned by leading blanks ("  6x6").
std::string ventListEntry(const std::string& size);
// The Prices item of a list entry: the trimmed entry followed by "V" ("6x6V").
std::string ventItemOfEntry(const std::string& entry);

} // namespace lumenar::pricing
