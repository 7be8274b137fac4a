/*
 * Turns the control list into a constant table and answers name and index questions from it. The
 * enum and the table expand the same list, so an id's slot is also its row here. Control names are
 * views into string literals; menu names are put together on each call.
 */
#include "ui/ControlId.h"

#include <array>
#include <stdexcept>

namespace lumenar::ui {

namespace {

struct Entry {
    std::string_view name;
    std::string_view base;
    int index;
};

// I(CmdNum, 4) gives {"CmdNum(4)", "CmdNum", 4}; a control without index is its own base, with
// index -1.
#define LUMENAR_CONTROL_ENTRY(n) Entry{#n, #n, -1},
#define LUMENAR_INDEXED_ENTRY(base, i) Entry{#base "(" #i ")", #base, i},
constexpr std::array<Entry, kControlCount> kEntries{{LUMENAR_CONTROLS(LUMENAR_CONTROL_ENTRY, LUMENAR_INDEXED_ENTRY)}};
#undef LUMENAR_CONTROL_ENTRY
#undef LUMENAR_INDEXED_ENTRY

// Must follow the order of MenuId: slot 3 (MnuCalc_3) picks "MnuTotal".
constexpr std::array<std::string_view, kMenuCount> kItemBases{"MnuOptA",   "MnuOptB", "MnuPrice", "MnuTotal",
                                                              "MnuLTotal", "MnuList", "MnuMsg",   "MnuInv"};

} // namespace

std::string_view name(ControlId id)
{
    return kEntries.at(slot(id)).name;
}

int indexOf(ControlId id)
{
    return kEntries.at(slot(id)).index;
}

ControlId indexed(ControlId first, int index)
{
    const Entry& head = kEntries.at(slot(first));
    // Families skip indexes that do not exist (FrmTool(4)), so the member is searched for.
    for (std::size_t i = slot(first); i < kEntries.size() && kEntries[i].base == head.base; ++i) {
        if (kEntries[i].index == index)
            return static_cast<ControlId>(i);
    }
    throw std::out_of_range("no control " + std::string(head.base) + "(" + std::to_string(index) + ")");
}

std::string name(MenuId id)
{
    return "MnuCalc(" + std::to_string(slot(id)) + ")";
}

std::string name(MenuItemId item)
{
    return std::string(kItemBases.at(slot(item.menu))) + "(" + std::to_string(item.index) + ")";
}

} // namespace lumenar::ui
