#include "ui/panes/AboutPane.h"

namespace lumenar::ui {

namespace {

using C = ControlId;

} // namespace

AboutPane::AboutPane(ControlSet& controls, WindowServices& window)
    : Pane(controls, window)
{
    const C f10 = C::FrmTool_10;
    add(makeControl(C::ImgLogo_0, ControlKind::Image, f10, 120, 240, 480, 480)).transparent = true;
    for (C id : {C::LblAbout_9, C::LblAbout_0}) {
        const int shift = id == C::LblAbout_9 ? 1 : 0;
        auto& title =
            add(makeControl(id, ControlKind::Label, f10, 660 + 30 * shift, 360 + 20 * shift, 2400, 360, "LUMENAR"));
        title.fontPoints = 12.75, title.bold = true, title.transparent = true;
        title.foreColor = shift ? kButtonColor : kBlack;
    }
    add(makeControl(C::LblAbout_1, ControlKind::Label, f10, 945, 780, 3600, 240,
                    "Copyright \xC2\xA9 2026 Orvane Software"))
        .transparent = true;
    add(makeControl(C::LinAbout_0, ControlKind::Shape, f10, 120, 1110, 4480, 15));
    add(makeControl(C::TxtAbout, ControlKind::TextBox, f10, 120, 1200, 4480, 780,
                    "Lumenar " LUMENAR_VERSION " lays out, prices and invoices glass-block window panels."))
        .locked = true;
    add(makeControl(C::LinAbout_1, ControlKind::Shape, f10, 120, 2070, 4480, 15));
    auto& vellumor = add(makeControl(C::LblAbout_3, ControlKind::Label, f10, 120, 2130, 4480, 240,
                                     "Draw, print and customize your panels with Vellumor."));
    vellumor.italic = true, vellumor.transparent = true;
    add(makeControl(C::LblAbout_4, ControlKind::Label, f10, 120, 2370, 900, 240, "Available at")).transparent = true;
    auto& site = add(makeControl(C::LblAbout_5, ControlKind::Label, f10, 1020, 2370, 2400, 240, "www.orvane.example"));
    site.transparent = true, site.pointingHand = true;
    auto& credits = add(makeControl(C::LblAbout_6, ControlKind::Label, f10, 120, 1200, 4480, 1200));
    credits.visible = false, credits.transparent = true;
    auto& close = add(makeControl(C::CmdOpt_13, ControlKind::Button, f10, 4410, 200, 195, 195));
    close.tooltip = " Close ";
}

bool AboutPane::interceptKey(const KeyEvent& k)
{
    // While the credits run, keys only steer them; Shift alone is let through.
    if (!m_creditsRunning || (k.shift && !k.ctrl && !k.alt))
        return false;
    if (k.key != Key::F12)
        m_creditsRunning = false;
    return true;
}

} // namespace lumenar::ui
