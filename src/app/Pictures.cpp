#include "app/Pictures.h"

#include <QHash>

// Outside any namespace, as Q_INIT_RESOURCE requires. The resource lives in a static
// library, whose unreferenced registration code the linker would otherwise drop.
static void initPictureResources()
{
    Q_INIT_RESOURCE(pictures);
}

namespace lumenar::app {

namespace {

// Control name -> picture file in the "pictures" resource.
const QHash<QString, QString>& pictureFiles()
{
    static const QHash<QString, QString> files = [] {
        initPictureResources();
        return QHash<QString, QString>{
            // Calculator
            {"CmdCmb(0)", "drop-down"},
            {"CmdCmb(1)", "drop-down"},
            {"CmdCmb(2)", "drop-down"},
            {"CmdCalc(7)", "clear"},
            {"CmdCalc(8)", "breakdown"},
            {"CmdCalc(10)", "select-all"},
            {"CmdCalc(11)", "unselect-all"},
            {"ImgRfresh", "refresh"},
            {"ImgVent(0)", "vent"},
            {"ImgLogo(0)", "logo"},
            {"ImgLogo(1)", "logo"},
            // Tool bar and the About pane's close button
            {"CmdOpt(0)", "menu-arrow"},
            {"CmdOpt(1)", "patterns"},
            {"CmdOpt(2)", "update-patterns"},
            {"CmdOpt(3)", "data-utilities"},
            {"CmdOpt(4)", "data-backup"},
            {"CmdOpt(5)", "exit"},
            {"CmdOpt(6)", "menu-arrow"},
            {"CmdOpt(7)", "calculator"},
            {"CmdOpt(8)", "vellumor"},
            {"CmdOpt(9)", "web"},
            {"CmdOpt(10)", "help"},
            {"CmdOpt(11)", "about"},
            {"CmdOpt(12)", "close-tools"},
            {"CmdOpt(13)", "close"},
            // Invoice tool bar; the tax button shows its picture only while taxes are included
            {"CmdInv(0)", "open-panel"},
            {"CmdInv(1)", "delete-panel"},
            {"CmdInv(2)", "clear-list"},
            {"CmdInv(3)", "move-up"},
            {"CmdInv(4)", "move-down"},
            {"CmdInv(5)", "select-all"},
            {"CmdInv(6)", "unselect-all"},
            {"CmdInv(7)", "invoice-menu"},
            {"CmdInv(8)", "new-invoice"},
            {"CmdInv(9)", "print"},
            {"CmdInv(10)", "text-file"},
            {"CmdInv(11)", "comments"},
            {"CmdInv(12)", "update-totals"},
            {"CmdInv(13)", "taxes"},
            {"CmdInv(14)", "expand"},
            {"CmdInv(15)", "breakdown"},
        };
    }();
    return files;
}

} // namespace

QIcon pictureFor(const QString& objectName)
{
    const auto& files = pictureFiles();
    const auto it = files.constFind(objectName);
    if (it == files.constEnd())
        return QIcon();
    // QIcon hands an .svg file to Qt's SVG icon engine, which draws it at the size asked for.
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(*it));
}

bool hasPicture(const QString& objectName)
{
    return pictureFiles().contains(objectName);
}

} // namespace lumenar::app
