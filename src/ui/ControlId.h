// Every control and pop-up menu of the main window as a typed id, with the one table that
// spells their names ("CmdNum(4)", "MnuCalc(3)"). The Qt objectName, the tests and the
// window model all take names from here, so a misspelt control fails to compile.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lumenar::ui {

// C(name) is a control without index, I(base, index) one of an indexed family; members of
// a family are listed in index order so that indexed() can step through them. The table is
// laid out by hand, a family to a line; the formatter would run it into one block.
// clang-format off
#define LUMENAR_CONTROLS(C, I)                                                                                       \
    I(FrmTool, 0) I(FrmTool, 1) I(FrmTool, 2) I(FrmTool, 3) I(FrmTool, 4) I(FrmTool, 5) I(FrmTool, 6) I(FrmTool, 7)               \
    I(FrmTool, 8) I(FrmTool, 9) I(FrmTool, 10)                                                                       \
    I(LblSize, 0) I(LblSize, 1) I(LblFoot, 0) I(LblFoot, 1)                                                          \
    I(LblCalc, 0) I(LblCalc, 1) I(LblCalc, 2) I(LblCalc, 3) I(LblCalc, 4) I(LblCalc, 5)                             \
    I(ShpRect, 0) I(ShpRect, 1) I(ShpBox, 4) C(LblVentLoc) C(CmbVent) C(CmbPttn)                         \
    I(Label1, 0) I(Label1, 1) I(Label1, 2) I(Label1, 3) I(Label1, 4) I(Label1, 17) I(Label1, 19) C(TxtPttn)            \
    I(CmdCmb, 0) I(CmdCmb, 1) I(CmdCmb, 2)                                                                           \
    C(TxtPanel) C(LblQty) C(LblTax) C(LblTotal) C(ImgRfresh)                                                         \
    I(CmdNum, 0) I(CmdNum, 1) I(CmdNum, 2) I(CmdNum, 3) I(CmdNum, 4) I(CmdNum, 5) I(CmdNum, 6) I(CmdNum, 7)         \
    I(CmdNum, 8) I(CmdNum, 9) I(CmdNum, 10) I(CmdNum, 11)                                                            \
    I(CmdSum, 0) I(CmdSum, 1)                                                                                        \
    I(CmdCalc, 0) I(CmdCalc, 1) I(CmdCalc, 2) I(CmdCalc, 3) I(CmdCalc, 4) I(CmdCalc, 5) I(CmdCalc, 6)               \
    I(CmdCalc, 7) I(CmdCalc, 8) I(CmdCalc, 9) I(CmdCalc, 10) I(CmdCalc, 11)                                          \
    I(CmdList, 0) I(CmdList, 1) I(CmdList, 2) I(CmdList, 3) I(CmdList, 4)                                            \
    C(CmbPrice)                                                                                                      \
    I(LblBlk, 0) I(LblBlk, 1) I(LblBlk, 2) I(LblBlk, 3) I(LblBlk, 4)                                                 \
    I(LblAt, 0) I(LblAt, 1) I(LblAt, 2) I(LblAt, 3)                                                                  \
    I(LblHead, 0) I(LblHead, 1) I(LblHead, 2) I(LblHead, 3) I(LblHead, 4) I(LblHead, 5)                             \
    I(TxtPrice, 0) I(TxtPrice, 1) I(TxtPrice, 2) I(TxtPrice, 3) I(TxtPrice, 4) C(TxtTax) C(TxtLabor)                 \
    C(ChkVentInc) I(ImgVent, 0) C(ShpIcon)                                                                           \
    I(OptVent, 0) I(OptVent, 1) I(OptVent, 2) I(OptVent, 3) I(OptVent, 4) I(OptVent, 5) I(OptVent, 6)               \
    I(OptVent, 7) I(OptVent, 8) C(List1) C(TxtVPrice) C(LblVentP)                                                    \
    I(ImgLogo, 0) I(ImgLogo, 1)                                                                                      \
    I(LblAbout, 0) I(LblAbout, 1) I(LblAbout, 3) I(LblAbout, 4) I(LblAbout, 5) I(LblAbout, 6) I(LblAbout, 7)       \
    I(LblAbout, 8) I(LblAbout, 9) C(TxtAbout) I(LinAbout, 0) I(LinAbout, 1)                                       \
    I(CmdOpt, 0) I(CmdOpt, 1) I(CmdOpt, 2) I(CmdOpt, 3) I(CmdOpt, 4) I(CmdOpt, 5) I(CmdOpt, 6) I(CmdOpt, 7)       \
    I(CmdOpt, 8) I(CmdOpt, 9) I(CmdOpt, 10) I(CmdOpt, 11) I(CmdOpt, 12) I(CmdOpt, 13)                             \
    I(CmdInv, 0) I(CmdInv, 1) I(CmdInv, 2) I(CmdInv, 3) I(CmdInv, 4) I(CmdInv, 5) I(CmdInv, 6)                                 \
    I(CmdInv, 7) I(CmdInv, 8) I(CmdInv, 9) I(CmdInv, 10) I(CmdInv, 11)                                              \
    I(CmdInv, 12) I(CmdInv, 13) I(CmdInv, 14) I(CmdInv, 15)                                                          \
    I(LblInv, 0) I(LblInv, 1) I(LblInv, 2) I(LblInv, 3) I(LblInv, 4) I(LblInv, 5)                                  \
    I(LblInv, 6) I(LblInv, 7) I(LblInv, 8) I(LblInv, 9) I(LblInv, 10) I(LblInv, 11) I(LblInv, 12)                   \
    I(LblAmt, 0) I(LblAmt, 1) I(LblAmt, 2) I(LblAmt, 3) C(LblAmtx) C(TxtLbr) C(TxtDeposit) C(SList)                 \
    I(TxtInfo, 0) I(TxtInfo, 1) I(TxtInfo, 2) I(TxtInfo, 3) I(TxtInfo, 4) I(TxtInfo, 5) I(TxtInfo, 6)              \
    I(TxtInfo, 7) I(TxtDes, 0) I(TxtDes, 1) I(LblDes, 0) I(LblDes, 1) C(CmbInfo)                                    \
    C(FrmDate) I(LblDate, 0) I(LblDate, 1) I(LblDate, 2) I(LblDate, 3) C(LblWeek)                                   \
    I(CmdDate, 0) I(CmdDate, 1) I(CmdDate, 2)                                                                        \
    I(LblDay, 1) I(LblDay, 2) I(LblDay, 3) I(LblDay, 4) I(LblDay, 5) I(LblDay, 6) I(LblDay, 7) I(LblDay, 8)          \
    I(LblDay, 9) I(LblDay, 10) I(LblDay, 11) I(LblDay, 12) I(LblDay, 13) I(LblDay, 14) I(LblDay, 15) I(LblDay, 16) \
    I(LblDay, 17) I(LblDay, 18) I(LblDay, 19) I(LblDay, 20) I(LblDay, 21) I(LblDay, 22) I(LblDay, 23) I(LblDay, 24) \
    I(LblDay, 25) I(LblDay, 26) I(LblDay, 27) I(LblDay, 28) I(LblDay, 29) I(LblDay, 30) I(LblDay, 31) I(LblDay, 32) \
    I(LblDay, 33) I(LblDay, 34) I(LblDay, 35) I(LblDay, 36) I(LblDay, 37) I(LblDay, 38) \
    I(Text1, 0) I(Text1, 1) I(Text1, 2) I(Text1, 3)
// clang-format on

#define LUMENAR_CONTROL_ID(name) name,
#define LUMENAR_INDEXED_ID(base, index) base##_##index,
enum class ControlId { LUMENAR_CONTROLS(LUMENAR_CONTROL_ID, LUMENAR_INDEXED_ID) };
#undef LUMENAR_CONTROL_ID
#undef LUMENAR_INDEXED_ID

#define LUMENAR_COUNT(...) +1
inline constexpr std::size_t kControlCount = 0 LUMENAR_CONTROLS(LUMENAR_COUNT, LUMENAR_COUNT);
#undef LUMENAR_COUNT

// "CmdNum(4)" for ControlId::CmdNum_4: the control's name as the window spells it.
std::string_view name(ControlId id);
// The member `index` of the family that `first` starts: indexed(ControlId::CmdNum_0, 4) is
// CmdNum_4. Throws std::out_of_range when the family has no such member.
ControlId indexed(ControlId first, int index);
// The index of an indexed control ("CmdNum(4)" -> 4), -1 for one without.
int indexOf(ControlId id);
inline std::size_t slot(ControlId id)
{
    return static_cast<std::size_t>(id);
}

// The eight pop-up menus; each names its lines with its own item family ("MnuTotal(3)").
enum class MenuId { MnuCalc_0, MnuCalc_1, MnuCalc_2, MnuCalc_3, MnuCalc_4, MnuCalc_5, MnuCalc_6, MnuCalc_7 };
inline constexpr std::size_t kMenuCount = 8;

struct MenuItemId {
    MenuId menu = MenuId::MnuCalc_0;
    int index = 0;
    bool operator==(const MenuItemId&) const = default;
};

// "MnuCalc(3)".
std::string name(MenuId id);
// "MnuTotal(3)" for the fourth line of MnuCalc(3).
std::string name(MenuItemId item);
inline std::size_t slot(MenuId id)
{
    return static_cast<std::size_t>(id);
}

} // namespace lumenar::ui
