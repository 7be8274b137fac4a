// A saved panel drawn from its record agrees with the same panel opened in the calculator:
// the panels are typed, saved and opened again through the real window model, and each
// record's drawing is compared with the drawing of the opened panel.
#include "drawing/SavedPanelDrawing.h"
#include "support/FormFixture.h"

#include <algorithm>

namespace lumenar::test {
namespace {

using ui::ControlId;

class SavedPanelDrawingTest : public FormFixture {
protected:
    // The vent of that name from the chooser, or Solid for "".
    void chooseVent(const std::string& vent)
    {
        if (vent.empty())
            form.comboSelect(ControlId::CmbVent, 0);
        else
            selectVent(vent);
    }

    // The checked panels' records as the documents read them, keyed by their panel key.
    drawing::SavedFace faceOf(const std::string& key)
    {
        auto items = form.workbench().invoiceItems();
        EXPECT_TRUE(items.ok());
        for (const auto& item : *items) {
            if (item.description == key)
                return {item.size, item.ventSize, item.vent, item.ventLocation, item.ventIdx};
        }
        ADD_FAILURE() << "no saved panel " << key;
        return {};
    }

    void openSaved(const std::string& key)
    {
        form.click(ControlId::CmdCalc_1); // another panel first: the saved one is then opened afresh
        auto opened = form.workbench().openSaved(key);
        ASSERT_TRUE(opened.ok());
        ASSERT_TRUE(*opened) << key;
        ASSERT_EQ(s().PanelKey, key);
    }
};

TEST_F(SavedPanelDrawingTest, aRecordIsDrawnAsTheCalculatorOpensIt)
{
    struct Case {
        const char* width;
        const char* height;
        const char* vent; // "" for a solid panel
        bool top;         // the location clicked once: Top where the panel offers a choice
    };
    const Case cases[] = {
        {"48", "64", "", false},       // solid
        {"46", "62", "", false},       // five 6-inch columns
        {"32", "24", "24x16", false},  // a vent one course shorter than the panel, centred
        {"40", "16", "16x8", true},    // half blocks beside a vent at the top (a key names no place)
        {"48", "40", "24x8", false},   // half blocks beside a vent, no choice of place
        {"36", "18", "24x8", false},   // 6-inch courses only, an 8-inch vent
        {"64", "12", "32x8", false},   // two 6-inch courses, an 8-inch vent
        {"117", "55", "32x16", false}, // odd inches, three digits across
    };
    std::vector<std::string> keys;
    for (const Case& c : cases) {
        form.click(ControlId::CmdCalc_1);
        if ((std::string(c.width).size() == 3) != (s().Digits == calc::InchDigits::Three))
            click(ControlId::CmdCalc_6);
        solve(c.width, c.height);
        chooseVent(c.vent);
        if (c.top)
            form.calculator().ClickVentLocation();
        keys.push_back(s().PanelKey);
        click(ControlId::CmdList_1);
        ASSERT_TRUE(s().InInvoiceList) << keys.back();
    }
    for (const std::string& key : keys) {
        SCOPED_TRACE(key);
        const drawing::SavedFace face = faceOf(key);
        const auto fromRecord = drawing::drawSavedPanel(face);
        const calc::PanelState record = drawing::openedPanel(face);
        openSaved(key);
        const auto opened = drawing::drawPanel(s());
        ASSERT_TRUE(opened && fromRecord);
        EXPECT_EQ(*fromRecord, *opened);
        EXPECT_EQ(record.layout.vented, s().layout.vented);
        EXPECT_EQ(record.layout.solid, s().layout.solid);
        EXPECT_EQ(record.VentLoc, s().VentLoc);
        EXPECT_EQ(record.LblVent, s().LblVent);
    }
}

TEST_F(SavedPanelDrawingTest, aVentThatFitsNoMoreIsLeftOutAndTheCountsStandAsPriced)
{
    solve("48", "40");
    chooseVent("16x8");
    const std::string key = s().PanelKey;
    click(ControlId::CmdList_1);
    // Data from elsewhere: a vent the panel's width cannot take, at an index past the list.
    ASSERT_TRUE(db.execute("UPDATE Save SET Vent = '56x8', FVent = '56x8', VentIdx = 40").ok());

    const auto d = drawing::drawSavedPanel(faceOf(key));
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->countsAsPriced);
    EXPECT_NE(d->reason.find("56x8"), std::string::npos) << d->reason;
    EXPECT_TRUE(std::none_of(d->pieces.begin(), d->pieces.end(),
                             [](const drawing::Piece& p) { return p.kind == drawing::PieceKind::Vent; }));
    EXPECT_EQ(d->drawn, s().layout.solid) << "drawn from its size alone";
}

TEST_F(SavedPanelDrawingTest, sizesThatGiveNoLayoutDrawNothing)
{
    for (const char* size : {"4 x 36", "36 x 10", "", "ab x cd"}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(drawing::drawSavedPanel({size, "None", "", "Center", 0}));
    }
}

} // namespace
} // namespace lumenar::test
