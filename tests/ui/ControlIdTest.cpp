// Control ids and their one spelling, and the rule that only a control's owner writes it.
#include "support/FormFixture.h"
#include "ui/ControlSet.h"

#include <set>

namespace lumenar::test {
namespace {

using ui::ControlId;

// Checks how control ids map to spelled names and family indexes, then who may write a control,
// first on a bare ControlSet and then over the controls of the built window. Menu items are
// spelled with a family name of their own, so item 19 of MnuCalc(2) is MnuPrice(19).
TEST(ControlIdTest, namesAreSpelledAsTheWindowNamesItsControls)
{
    const std::pair<ControlId, const char*> cases[] = {
        {ControlId::CmdNum_4, "CmdNum(4)"},   {ControlId::FrmTool_10, "FrmTool(10)"},
        {ControlId::Label1_19, "Label1(19)"}, {ControlId::CmdCmb_2, "CmdCmb(2)"},
        {ControlId::CmbVent, "CmbVent"},      {ControlId::LblAbout_8, "LblAbout(8)"},
    };
    for (const auto& [id, spelled] : cases)
        EXPECT_EQ(ui::name(id), spelled);
    EXPECT_EQ(ui::name(ui::MenuId::MnuCalc_7), "MnuCalc(7)");
    EXPECT_EQ(ui::name(ui::MenuItemId{ui::MenuId::MnuCalc_2, 19}), "MnuPrice(19)");
    EXPECT_EQ(ui::name(ui::MenuItemId{ui::MenuId::MnuCalc_4, 0}), "MnuLTotal(0)");
}

TEST(ControlIdTest, indexedStepsThroughAFamilyOnly)
{
    EXPECT_EQ(ui::indexed(ControlId::CmdNum_0, 11), ControlId::CmdNum_11);
    EXPECT_EQ(ui::indexed(ControlId::FrmTool_0, 5), ControlId::FrmTool_5);
    EXPECT_EQ(ui::indexOf(ControlId::CmdCalc_9), 9);
    EXPECT_EQ(ui::indexOf(ControlId::CmbVent), -1);
    EXPECT_EQ(ui::indexed(ControlId::Label1_0, 17), ControlId::Label1_17);
    // A family may have gaps: Label1(17) exists though Label1(5) does not, so an index is looked
    // up and not just added to the first id.
    EXPECT_THROW(ui::indexed(ControlId::Label1_0, 5), std::out_of_range) << "there is no Label1(5)";
    EXPECT_THROW(ui::indexed(ControlId::CmdNum_0, 12), std::out_of_range) << "no step into CmdSum";
}

TEST(ControlIdTest, onlyTheOwnerWritesAControl)
{
    ui::ControlSet set;
    // The two ints serve only as distinct addresses: an owner is known by its pointer.
    int paneA = 0, paneB = 0;
    ui::Control c;
    c.id = ControlId::LblQty;
    set.add(&paneA, c);
    set.write(&paneA, ControlId::LblQty).text = "5";
    EXPECT_EQ(set.at(ControlId::LblQty).text, "5");
    EXPECT_THROW(set.write(&paneB, ControlId::LblQty), std::logic_error);
    // The id already belongs to paneA, so a second owner cannot take it over by adding it again.
    EXPECT_THROW(set.add(&paneB, c), std::logic_error);
    EXPECT_THROW(set.at(ControlId::LblTax), std::out_of_range);
}

class WindowControlsTest : public FormFixture {};

TEST_F(WindowControlsTest, everyControlIsBuiltOnceInsideAFrame)
{
    std::set<ControlId> seen;
    for (const auto& c : form.view()) {
        SCOPED_TRACE(c.name());
        // A repeated id fails here, so the count at the end cannot be reached by duplicates making
        // up for absent controls.
        EXPECT_TRUE(seen.insert(c.id).second);
        // The vent-size frame and the calendar lie inside other frames.
        if (c.kind == ui::ControlKind::Frame && c.id != ControlId::FrmTool_4 && c.id != ControlId::FrmDate) {
            EXPECT_FALSE(c.parent.has_value());
        } else {
            ASSERT_TRUE(c.parent.has_value());
            EXPECT_EQ(form.control(*c.parent).kind, ui::ControlKind::Frame);
        }
    }
    EXPECT_EQ(seen.size(), ui::kControlCount) << "every id names a control of the window";
}

} // namespace
} // namespace lumenar::test
