#include "app/Pictures.h"

#include <QString>

#include <array>
#include <utility>

// Outside any namespace, as Q_INIT_RESOURCE requires. The resource lives in a static
// library, whose unreferenced registration code the linker would otherwise drop.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace lumenar::app {

namespace {

using C = ui::ControlId;

// Control -> picture file in the "pictures" resource.
constexpr std::pair<C, const char*> kPictures[] = {
    // Calculator
    {C::CmdCmb_0, "drop-down"},
    {C::CmdCmb_1, "drop-down"},
    {C::CmdCmb_2, "drop-down"},
    {C::CmdCalc_7, "clear"},
    {C::CmdCalc_8, "breakdown"},
    {C::CmdCalc_10, "select-all"},
    {C::CmdCalc_11, "unselect-all"},
    {C::ImgRfresh, "refresh"},
    {C::ImgVent_0, "vent"},
    {C::ImgLogo_1, "logo"},
    // Tool bar and About
    {C::CmdOpt_0, "menu-arrow"},
    {C::CmdOpt_1, "patterns"},
    {C::CmdOpt_2, "update-patterns"},
    {C::CmdOpt_3, "data-utilities"},
    {C::CmdOpt_4, "data-backup"},
    {C::CmdOpt_5, "exit"},
    {C::CmdOpt_6, "menu-arrow"},
    {C::CmdOpt_7, "calculator"},
    {C::CmdOpt_8, "vellumor"},
    {C::CmdOpt_9, "web"},
    {C::CmdOpt_10, "help"},
    {C::CmdOpt_11, "about"},
    {C::CmdOpt_12, "close-tools"},
    {C::CmdOpt_13, "close"},
    {C::ImgLogo_0, "logo"},
    // Invoice tool bar; the tax button shows its picture only while taxes are included
    {C::CmdInv_0, "open-panel"},
    {C::CmdInv_1, "delete-panel"},
    {C::CmdInv_2, "clear-list"},
    {C::CmdInv_3, "move-up"},
    {C::CmdInv_4, "move-down"},
    {C::CmdInv_5, "select-all"},
    {C::CmdInv_6, "unselect-all"},
    {C::CmdInv_7, "invoice-menu"},
    {C::CmdInv_8, "new-invoice"},
    {C::CmdInv_9, "print"},
    {C::CmdInv_10, "text-file"},
    {C::CmdInv_11, "comments"},
    {C::CmdInv_12, "update-totals"},
    {C::CmdInv_13, "taxes"},
    {C::CmdInv_14, "expand"},
    {C::CmdInv_15, "breakdown"},
};

const char* pictureFile(ui::ControlId id)
{
    static const auto files = [] {
        initPictureResources();
        std::array<const char*, ui::kControlCount> byControl{};
        for (const auto& [control, file] : kPictures)
            byControl[ui::slot(control)] = file;
        return byControl;
    }();
    return files[ui::slot(id)];
}

} // namespace

QIcon pictureFor(ui::ControlId id)
{
    const char* file = pictureFile(id);
    if (!file)
        return QIcon();
    // QIcon hands an .svg file to Qt's SVG icon engine, which draws it at the size asked for.
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(file)));
}

bool hasPicture(ui::ControlId id)
{
    return pictureFile(id) != nullptr;
}

} // namespace lumenar::app
