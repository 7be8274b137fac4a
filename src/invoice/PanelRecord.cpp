/*
 * Turns the current panel's state and entry totals into the column values of a saved record, and
 * builds and reads the short texts made from such records. The functions work from their arguments
 * alone and keep nothing between calls. panelRecord takes its quantity and its spaced vent text
 * from the helpers above it.
 */
#include "invoice/PanelRecord.h"

#include "base/Text.h"

namespace lumenar::invoice {

int savedQuantity(const calc::Quantity& quantity)
{
    // The digit count is tested before the value is narrowed to int: 9999 is kept, while 12345, 0
    // and an empty entry become 1.
    if (quantity.empty() || quantity.digits() > 4 || quantity.value() == 0)
        return 1;
    return static_cast<int>(quantity.value());
}

std::string ventWithBlanks(const std::string& vent)
{
    // With fewer than two characters, size() - 2 below would wrap around, so such a text goes back
    // unchanged.
    if (vent.size() < 2)
        return vent;
    // Two characters are taken and cut to one when they include the 'x': "6x12" gives "6x", then
    // "6". The height is read from the end in the same way.
    std::string width = vent.substr(0, 2);
    if (width.find('x') != std::string::npos)
        width = vent.substr(0, 1);
    std::string height = vent.substr(vent.size() - 2);
    if (height.find('x') != std::string::npos)
        height = vent.substr(vent.size() - 1);
    return width + " x " + height;
}

std::string lineText(long long qty, const std::string& key)
{
    return std::to_string(qty) + " - " + key;
}

std::string lineKey(const std::string& line)
{
    // The length test comes first because substr(4) throws on a text shorter than four characters.
    return line.size() <= 4 ? std::string() : base::trim(line.substr(4));
}

RecordFields panelRecord(const calc::PanelState& s, const pricing::EntryTotals& t)
{
    const bool vent = s.Style == calc::PanelStyle::Vent;
    // The index counts only while it points at an item; otherwise, as with a negative index, the
    // name comes from TxtPttn.
    const std::string pattern = s.CmbPttnIndex >= 0 && s.CmbPttnIndex < static_cast<int>(s.CmbPttnItems.size())
        ? base::trim(s.CmbPttnItems[s.CmbPttnIndex])
        : base::trim(s.TxtPttn);
    const auto& solid = s.layout.solid;
    const auto& vented = s.layout.vented;
    using store::Value;
    // Amounts go in as ten-thousandths, so 12.50 is stored as 125000. Without a vent, Vent is
    // empty but FVent and FVent2 read "None".
    return {
        {"SaveID", Value(std::int64_t{0})},
        {"Size", Value(s.PanelKey)},
        {"Qty", Value(std::int64_t{savedQuantity(s.LblQty)})},
        {"PanelPrice", Value(s.PanelPrice.tenThousandths)},
        {"TotalTx", Value(s.Tax.tenThousandths)},
        {"TotalNoTax", Value(t.noTax.tenThousandths)},
        {"TotalPrice", Value(t.price.tenThousandths)},
        {"TotalLabor", Value(t.labor.tenThousandths)},
        {"TotalMatLbr", Value(t.matLbr.tenThousandths)},
        {"CalcPnlPrc", Value(s.ComputedPrice.tenThousandths)},
        {"Vent", Value(vent ? s.LblVent : std::string())},
        {"VentIdx", Value(std::int64_t{s.CmbVentIndex < 0 ? 0 : s.CmbVentIndex})},
        {"VLoc", Value(std::string(calc::ventLocationText(s.VentLoc)))},
        // The column has always held the count as text.
        {"Four", Value(std::to_string(vented.b4x8))},
        {"Blk88S", Value(std::int64_t{solid.b8x8})},
        {"Blk68S", Value(std::int64_t{solid.b6x8})},
        {"Blk66S", Value(std::int64_t{solid.b6x6})},
        {"Blk48S", Value(std::int64_t{solid.b4x8})},
        {"Blk88V", Value(std::int64_t{vented.b8x8})},
        {"Blk68V", Value(std::int64_t{vented.b6x8})},
        {"Blk66V", Value(std::int64_t{vented.b6x6})},
        {"Blk48V", Value(std::int64_t{vented.b4x8})},
        {"FSize", Value(s.LblSize[0].text() + " x " + s.LblSize[1].text())},
        {"FSize2", Value(s.LblSize[0].text() + "x" + s.LblSize[1].text())},
        {"FFoot", Value(s.LblFoot[0] + " x " + s.LblFoot[1])},
        {"FFoot2", Value(s.LblFoot[0] + "x" + s.LblFoot[1])},
        {"FStyle", Value(std::string(calc::styleText(s.Style)))},
        {"FVent", Value(vent ? s.LblVent : std::string("None"))},
        {"FVent2", Value(vent ? ventWithBlanks(s.LblVent) : std::string("None"))},
        {"FPattern", Value(pattern)},
    };
}

} // namespace lumenar::invoice
