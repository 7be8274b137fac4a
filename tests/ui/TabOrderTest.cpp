// The Tab order worked out from where the controls stand, on small made-up panes: the
// layouts of the real window in miniature.
#include "ui/TabOrder.h"

#include <gtest/gtest.h>

namespace lumenar::ui {
namespace {

using C = ControlId;

class TabOrderTest : public ::testing::Test {
protected:
    ControlSet controls;
    const int owner = 0;

    Control& add(C id, ControlKind kind, std::optional<C> parent, int left, int top, int width, int height)
    {
        Control c;
        c.id = id;
        c.kind = kind;
        c.parent = parent;
        c.left = left;
        c.top = top;
        c.width = width;
        c.height = height;
        return controls.add(&owner, c);
    }

    Control& field(C id, C pane, int left, int top) { return add(id, ControlKind::TextBox, pane, left, top, 300, 100); }
    Control& pane(C id, int left, int top) { return add(id, ControlKind::Frame, std::nullopt, left, top, 1000, 1000); }
};

TEST_F(TabOrderTest, panesComeColumnByColumnAndEachReadsAsItIsLaidOut)
{
    // Added out of order on purpose: the order comes from the places alone.
    pane(C::FrmTool_8, 1000, 0);
    pane(C::FrmTool_3, 0, 500);
    pane(C::FrmTool_0, 0, 0);
    // Right pane: two address columns stacked edge to edge, read down one, then the other;
    // a row of buttons below them, read across.
    field(C::TxtInfo_4, C::FrmTool_8, 400, 0);
    field(C::TxtInfo_5, C::FrmTool_8, 400, 100);
    field(C::TxtInfo_0, C::FrmTool_8, 0, 0);
    field(C::TxtInfo_1, C::FrmTool_8, 0, 100);
    add(C::CmdInv_1, ControlKind::Button, C::FrmTool_8, 200, 300, 100, 100);
    add(C::CmdInv_0, ControlKind::Button, C::FrmTool_8, 0, 300, 100, 100);
    // Left top pane: a 2 x 2 grid of keys with even gaps, read row by row; a label and a
    // key that is not a tab stop are passed over.
    add(C::CmdNum_3, ControlKind::Button, C::FrmTool_0, 150, 150, 100, 100);
    add(C::CmdNum_1, ControlKind::Button, C::FrmTool_0, 0, 0, 100, 100);
    add(C::CmdNum_2, ControlKind::Button, C::FrmTool_0, 150, 0, 100, 100);
    add(C::CmdNum_0, ControlKind::Button, C::FrmTool_0, 0, 150, 100, 100);
    add(C::LblQty, ControlKind::Label, C::FrmTool_0, 0, 300, 100, 100);
    add(C::CmdSum_1, ControlKind::Button, C::FrmTool_0, 0, 400, 100, 100).tabStop = false;
    // Left bottom pane: a framed group is visited whole before what stands beside it.
    add(C::FrmTool_4, ControlKind::Frame, C::FrmTool_3, 0, 0, 300, 600);
    add(C::OptVent_1, ControlKind::Option, C::FrmTool_4, 0, 0, 200, 100);
    add(C::OptVent_2, ControlKind::Option, C::FrmTool_4, 0, 200, 200, 100);
    field(C::TxtVPrice, C::FrmTool_3, 400, 0);

    const std::vector<C> all{C::CmdNum_1,  C::CmdNum_2,  C::CmdNum_0,  C::CmdNum_3,  C::OptVent_1,
                             C::OptVent_2, C::TxtVPrice, C::TxtInfo_0, C::TxtInfo_1, C::TxtInfo_4,
                             C::TxtInfo_5, C::CmdInv_0,  C::CmdInv_1};
    EXPECT_EQ(tabOrder(controls), all);

    // A hidden pane, a hidden control and a hidden group drop out; the rest keep their order.
    controls.write(&owner, C::FrmTool_8).visible = false;
    controls.write(&owner, C::CmdNum_2).visible = false;
    controls.write(&owner, C::FrmTool_4).visible = false;
    const std::vector<C> shown{C::CmdNum_1, C::CmdNum_0, C::CmdNum_3, C::TxtVPrice};
    EXPECT_EQ(tabOrder(controls), shown);
}

} // namespace
} // namespace lumenar::ui
