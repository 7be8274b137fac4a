// The window on a real data file: the pattern list, finding the current panel among the
// saved ones, the save button's two faces, vent prices, and the drop-down buttons.
#include "store/Schema.h"
#include "support/DataFile.h"
#include "support/FormFixture.h"

namespace lumenar::test {
namespace {

class PanelLookupTest : public FormFixture {
protected:
    // Writes the row straight to the table, behind the window's back, so the window learns of it
    // only at its next lookup. The ASSERT leaves just this helper when the insert fails; the
    // calling test records the failure and runs on.
    void save(const std::string& key, int ventIdx)
    {
        ASSERT_TRUE(db.execute("INSERT INTO Save (Size, VentIdx) VALUES (?1, ?2)", {key, std::int64_t(ventIdx)}).ok());
    }
};

TEST_F(PanelLookupTest, patternListComesFromTheDataFileInItsOrder)
{
    // Neither sorted nor trimmed: the lines keep the order of the file and a leading blank, while
    // the name box shows the pattern without it.
    EXPECT_EQ(s().CmbPttnItems, (std::vector<std::string>{" Wave", " Diamond", " Clear"}));
    EXPECT_EQ(s().TxtPttn, "Wave");
    solve("48", "64");
    EXPECT_EQ(s().PanelKey, "48 x 64 Solid / Wave");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "Sa&ve Panel");
}

TEST_F(PanelLookupTest, solvingASavedPanelSelectsItsVentAndShowsTheDeleteFace)
{
    // The letter case differs from the key the window builds ("X", "vent", "WAVE"), so finding
    // this row depends on a comparison that ignores case.
    save("48 X 64 vent (24x8) / WAVE", 2);
    // Before a solve the list holds only Solid and Vent, so index 1 means the vent style and not
    // yet a size. The solve then starts with the first size, 16x8.
    form.comboSelect(ui::ControlId::CmbVent, 1); // vent style before the solve
    solve("48", "64");
    EXPECT_EQ(s().PanelKey, "48 x 64 Vent (16x8) / Wave");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "Sa&ve Panel") << "the first vent is not the saved one";

    selectVent("24x8");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "&Delete Pnl");
    // The delete face has its own background as well as its own caption; both have to change
    // together, and the reset at the end of the test puts both back.
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).backColor, 0x00E1FFFFu);
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "&Delete Pnl");

    // Another pattern is another panel; back to the saved pattern finds it again.
    form.comboSelect(ui::ControlId::CmbPttn, 2);
    EXPECT_EQ(s().PanelKey, "48 x 64 Vent (24x8) / Clear");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "Sa&ve Panel");
    form.comboSelect(ui::ControlId::CmbPttn, 0);
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "&Delete Pnl");

    // A fresh solve builds the key with the style and the first vent size; a saved panel
    // under that key takes over with its stored vent index.
    save("32 x 16 Vent (16x8) / Wave", 1);
    // The reset keeps the vent style and the pattern. That is why the 32 x 16 solve finds its
    // vented row without a new choice, and why Solid has to be chosen by hand before the 30 x 30
    // solve.
    form.click(ui::ControlId::CmdCalc_1);
    solve("32", "16");
    EXPECT_EQ(s().CmbVentIndex, 1);
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "&Delete Pnl");

    save("30 x 30 Solid / Wave", 0);
    form.click(ui::ControlId::CmdCalc_1);
    form.comboSelect(ui::ControlId::CmbVent, 0);
    solve("30", "30");
    EXPECT_EQ(s().CmbVentIndex, 0);
    EXPECT_EQ(s().Style, calc::PanelStyle::Solid);
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "&Delete Pnl");

    form.click(ui::ControlId::CmdCalc_1);
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).text, "Sa&ve Panel");
    EXPECT_EQ(form.control(ui::ControlId::CmdList_1).backColor, 0x00CFCFBEu);
}

TEST_F(PanelLookupTest, choosingAVentShowsItsPriceFromTheCurrentList)
{
    ASSERT_TRUE(db.execute("UPDATE Prices SET \"Price List - 1\" = 1234500 WHERE Item = '24x16V'").ok());
    solve("48", "64");
    selectVent("24x16");
    EXPECT_EQ(form.control(ui::ControlId::TxtPrice_4).text, "$123.45");
    selectVent("16x8");
    EXPECT_EQ(form.control(ui::ControlId::TxtPrice_4).text, "$0.00");
    EXPECT_EQ(s().Prices[4], base::Money{});

    // A price kept to the ten-thousandth is priced as its field shows it, to the cent.
    ASSERT_TRUE(db.execute("UPDATE Prices SET \"Price List - 1\" = 1234550 WHERE Item = '24x16V'").ok());
    selectVent("24x16");
    EXPECT_EQ(form.control(ui::ControlId::TxtPrice_4).text, "$123.46");
    EXPECT_EQ(s().Prices[4], base::Money{1'234'600});
}

TEST_F(PanelLookupTest, dropDownButtonsOpenTheirListsAndTheRefreshImageRecalculates)
{
    form.click(ui::ControlId::CmdCmb_0);
    EXPECT_EQ(form.takeDropDownRequest(), ui::ControlId::CmbVent);
    EXPECT_EQ(form.focus(), ui::ControlId::CmbVent);
    // The pattern list differs from the vent list: it is asked to open, but the focus goes to
    // CmdSum_1 instead of the list.
    form.click(ui::ControlId::CmdCmb_1);
    EXPECT_EQ(form.takeDropDownRequest(), ui::ControlId::CmbPttn);
    EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
    form.click(ui::ControlId::Label1_19);
    EXPECT_EQ(form.takeDropDownRequest(), ui::ControlId::CmbPttn);
    // The keyboard reaches the pattern list through the name box.
    form.setFocus(ui::ControlId::CmdNum_4);
    form.setFocus(ui::ControlId::TxtPttn);
    EXPECT_EQ(form.takeDropDownRequest(), ui::ControlId::CmbPttn);
    EXPECT_EQ(form.focus(), ui::ControlId::CmdSum_1);
    form.click(ui::ControlId::CmdCmb_2);
    EXPECT_EQ(form.takeDropDownRequest(), ui::ControlId::CmbPrice);
    // Taking a request also clears it, so a second take without a new click comes back empty.
    EXPECT_FALSE(form.takeDropDownRequest());

    // Sets the mark directly, with no solve or price change, to test only the image and its click.
    form.calculator().setPriceOutOfDate(true);
    EXPECT_TRUE(form.control(ui::ControlId::ImgRfresh).visible);
    form.click(ui::ControlId::ImgRfresh);
    EXPECT_FALSE(form.control(ui::ControlId::ImgRfresh).visible);
}

TEST_F(PanelLookupTest, priceListStoredAtTheEndIsChosenAtTheNextStart)
{
    EXPECT_EQ(form.priceListIndex(), 0) << "\"General\" selects the first list";
    form.menuClick(ui::MenuItemId{ui::MenuId::MnuCalc_2, 4});
    EXPECT_EQ(form.priceListIndex(), 4);

    // The test stores the index itself, as text, in place of the step that runs at the end of a
    // session.
    ASSERT_TRUE(db.execute("UPDATE Misc SET Last = ?1", {std::to_string(form.priceListIndex())}).ok());
    // A second window on the same database shares no state with the first, so index 4 can reach it
    // only through the Misc row, which it reads in loadDataFile.
    ui::MainForm next(db, dialogs, screen, desk.services(), desk.tools(dataUtilities));
    ASSERT_TRUE(next.loadDataFile().ok());
    EXPECT_EQ(next.priceListIndex(), 4);
    EXPECT_EQ(next.control(ui::ControlId::CmbPrice).selected, 4);
}

// A saved panel opened while the current panel shows a vent of the same size gets its own
// vent counts, not the solid counts of its fresh solve: the vent is applied afresh.
TEST_F(PanelLookupTest, openingASavedPanelAppliesItsVentEvenWhenTheCurrentPanelHasTheSame)
{
    solve("48", "40");
    selectVent("24x16");
    const auto saved = s().layout.vented;
    const auto price = s().ComputedPrice;
    ASSERT_NE(saved, s().layout.solid);
    click(ui::ControlId::CmdList_1);
    const std::string key = s().PanelKey;

    form.click(ui::ControlId::CmdCalc_1);
    solve("32", "24");
    selectVent("24x16");
    auto opened = form.workbench().openSaved(key);
    ASSERT_TRUE(opened.ok());
    ASSERT_TRUE(*opened);
    EXPECT_EQ(s().PanelKey, key);
    EXPECT_EQ(s().layout.vented, saved);
    EXPECT_EQ(s().ComputedPrice, price);
}

} // namespace
} // namespace lumenar::test
