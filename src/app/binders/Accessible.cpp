/*
 * Tells a screen reader what the window's labels and frames are, and holds the fixed tables that
 * give controls their names. setAccessibleRole() stores a role as a property on the widget, and
 * the factory registered by installAccessibleRoles() makes a ControlAccessible for widgets that
 * carry this property. That object keeps no copy of the role but reads it from the widget at each
 * question. The functions taking a control id are plain lookups without state, and spokenText()
 * cleans a caption for both the name and the value.
 */
#include "app/binders/Accessible.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>

namespace lumenar::app {

namespace {

using ui::ControlId;

// The setter, the factory and ControlAccessible all go by this one key. A widget without the
// property is left to Qt, which is different from one that has it set to NoRole.
constexpr char kRoleProperty[] = "lumenarAccessibleRole";

// A label or frame of the window: the role its binder gave it; a label whose name is not
// its caption (an amount, a size) reads its caption as its value; a clickable one can be
// pressed from the reader.
class ControlAccessible final : public QAccessibleWidget {
public:
    explicit ControlAccessible(QWidget* w)
        : QAccessibleWidget(w)
    {
    }

    QAccessible::Role role() const override
    {
        const auto r = static_cast<QAccessible::Role>(widget()->property(kRoleProperty).toInt());
        // A decoration still needs some role to report, so NoRole becomes Border here; state() is
        // what hides it.
        return r == QAccessible::NoRole ? QAccessible::Border : r;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // Looks at the stored number and not at role(), which never returns NoRole and so would
        // never match.
        if (widget()->property(kRoleProperty).toInt() == QAccessible::NoRole)
            s.invisible = true;
        return s;
    }

    // Splits what a label shows into name and value so that nothing is read twice. A label named
    // "Width" showing "48" gives the name "Width" and the value "48". Without a name of its own,
    // the caption becomes the name and the value stays empty, as it does when name and caption are
    // the same. A frame is no QLabel, so its shown text is empty.
    QString text(QAccessible::Text t) const override
    {
        auto* label = qobject_cast<QLabel*>(widget());
        const QString shown = label ? spokenText(label->text().toStdString()) : QString();
        switch (t) {
        case QAccessible::Name: {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? shown : name;
        }
        case QAccessible::Value:
            return widget()->accessibleName().isEmpty() || shown == widget()->accessibleName() ? QString() : shown;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        // Only an enabled button or link offers the press; doAction() makes the same test again,
        // since the widget may have been disabled after the reader asked.
        if (pressable())
            return {pressAction()};
        return QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override
    {
        if (!pressable() || action != pressAction())
            return QAccessibleWidget::doAction(action);
        // The window hears it as the mouse: press and release in the middle.
        QWidget* w = widget();
        const QPointF at = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(at);
        // sendEvent() delivers at once and does not take ownership, so the event can live on the
        // stack. The buttons argument is the state after the event: left held after the press,
        // none after the release.
        for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
    }

private:
    bool pressable() const
    {
        const QAccessible::Role r = role();
        return (r == QAccessible::Button || r == QAccessible::Link) && widget()->isEnabled();
    }
};

// Qt asks this for objects of every kind, and null means "not mine", which lets it fall back on
// its other factories. The class name it passes is not used, because the property decides. Qt owns
// the interface returned.
QAccessibleInterface* controlAccessible(const QString&, QObject* o)
{
    if (!o || !o->isWidgetType())
        return nullptr;
    // Tests that the property exists, not its value: NoRole is stored as a valid 0 and must still
    // get a ControlAccessible, or the decoration would not be hidden.
    if (!o->property(kRoleProperty).isValid())
        return nullptr;
    return new ControlAccessible(static_cast<QWidget*>(o));
}

} // namespace

// The strings are literals that last as long as the program, so callers must not free them.
// Controls that belong together can share a name, as the four "Bill to" lines do. A control
// missing from the table gives nullptr, so a caller has to test the result before making a string
// of it.
const char* descriptiveName(ControlId id)
{
    switch (id) {
    // The panes.
    case ControlId::FrmTool_0:
        return "Panel size";
    case ControlId::FrmTool_1:
        return "Panel price";
    case ControlId::FrmTool_2:
        return "Keypad";
    case ControlId::FrmTool_3:
        return "Tool bar";
    case ControlId::FrmTool_5:
        return "Vent prices";
    case ControlId::FrmTool_6:
        return "Block prices";
    case ControlId::FrmTool_7:
        return "Banner";
    case ControlId::FrmTool_8:
        return "Invoice";
    case ControlId::FrmTool_10:
        return "About";
    case ControlId::FrmDate:
        return "Due date calendar";
    // The calculator.
    case ControlId::LblSize_0:
        return "Width";
    case ControlId::LblSize_1:
        return "Height";
    case ControlId::LblFoot_0:
        return "Width in feet";
    case ControlId::LblFoot_1:
        return "Height in feet";
    case ControlId::LblQty:
        return "Quantity";
    case ControlId::LblVentLoc:
        return "Vent location";
    case ControlId::CmbVent:
        return "Vent size";
    case ControlId::CmbPttn:
    case ControlId::TxtPttn:
        return "Pattern";
    case ControlId::CmdCmb_0:
        return "Choose vent size";
    case ControlId::CmdCmb_1:
        return "Choose pattern";
    case ControlId::CmdCmb_2:
        return "Choose price list";
    case ControlId::TxtPanel:
        return "Panel price";
    case ControlId::LblTax:
        return "Tax";
    case ControlId::LblTotal:
        return "Total";
    case ControlId::CmdNum_10:
        return "Point";
    case ControlId::CmdNum_11:
        return "Next field";
    // The keypad's neutral button holds the focus while sizes are typed.
    case ControlId::CmdSum_1:
        return "Size entry";
    // The prices pane.
    case ControlId::List1:
        return "Vent sizes";
    case ControlId::TxtVPrice:
        return "Price of the selected vent sizes";
    case ControlId::Label1_17:
        return "Vent sizes selected";
    case ControlId::LblBlk_0:
        return "8x8 blocks";
    case ControlId::LblBlk_1:
        return "6x8 blocks";
    case ControlId::LblBlk_2:
        return "6x6 blocks";
    case ControlId::LblBlk_3:
        return "4x8 blocks";
    case ControlId::LblBlk_4:
        return "Vent";
    case ControlId::TxtPrice_0:
        return "8x8 block price";
    case ControlId::TxtPrice_1:
        return "6x8 block price";
    case ControlId::TxtPrice_2:
        return "6x6 block price";
    case ControlId::TxtPrice_3:
        return "4x8 block price";
    case ControlId::TxtPrice_4:
        return "Vent price";
    case ControlId::ImgVent_0:
        return "Vent";
    case ControlId::CmbPrice:
        return "Price list";
    case ControlId::TxtTax:
        return "Tax rate";
    case ControlId::TxtLabor:
        return "Labor per panel";
    // The invoice pane.
    case ControlId::SList:
        return "Invoice list";
    // LblAmt_1 is left out between these two because its name comes from the caption of a label,
    // through namingLabel().
    case ControlId::LblAmt_0:
        return "Material";
    case ControlId::LblAmt_2:
        return "Total";
    case ControlId::TxtInfo_0:
    case ControlId::TxtInfo_1:
    case ControlId::TxtInfo_2:
    case ControlId::TxtInfo_3:
        return "Bill to";
    case ControlId::TxtInfo_4:
    case ControlId::TxtInfo_5:
    case ControlId::TxtInfo_6:
    case ControlId::TxtInfo_7:
        return "Customer";
    case ControlId::TxtDes_0:
        return "Invoice number";
    case ControlId::TxtDes_1:
        return "P.O. number";
    case ControlId::LblDes_0:
        return "Due date";
    case ControlId::CmbInfo:
        return "Invoice type";
    case ControlId::Text1_0:
        return "Company name";
    case ControlId::Text1_1:
    case ControlId::Text1_2:
    case ControlId::Text1_3:
        return "Company heading line";
    // The About pane and banner.
    case ControlId::ImgLogo_0:
    case ControlId::ImgLogo_1:
        return "Lumenar";
    case ControlId::TxtAbout:
        return "About Lumenar";
    default:
        return nullptr;
    }
}

// Returns the label's id and not its text, so the caller reads the caption as it stands at that
// moment. The pairs here and in fieldNamedBy() are written out twice and must be changed together:
// TxtDeposit gives LblInv_10, and LblInv_10 has to give TxtDeposit back.
std::optional<ControlId> namingLabel(ControlId field)
{
    switch (field) {
    case ControlId::TxtLbr:
        return ControlId::LblInv_9;
    case ControlId::TxtDeposit:
        return ControlId::LblInv_10;
    case ControlId::LblAmt_1:
        return ControlId::LblInv_7;
    case ControlId::LblAmtx:
        return ControlId::LblInv_11;
    default:
        return std::nullopt;
    }
}

// Starts from the label, for instance one whose caption has just changed, and finds the field
// whose name depends on it. Labels that name no field give nullopt.
std::optional<ControlId> fieldNamedBy(ControlId label)
{
    switch (label) {
    case ControlId::LblInv_9:
        return ControlId::TxtLbr;
    case ControlId::LblInv_10:
        return ControlId::TxtDeposit;
    case ControlId::LblInv_7:
        return ControlId::LblAmt_1;
    case ControlId::LblInv_11:
        return ControlId::LblAmtx;
    default:
        return std::nullopt;
    }
}

// Only answers the question; hiding the control takes a call of setAccessibleRole() with NoRole.
// None of these ids has an entry in descriptiveName(), since a name for a hidden control would not
// be heard.
bool decorative(ControlId id)
{
    switch (id) {
    case ControlId::ShpRect_0:
    case ControlId::ShpRect_1:
    case ControlId::ShpBox_4:
    case ControlId::ShpIcon:
    case ControlId::LinAbout_0:
    case ControlId::LinAbout_1:
    case ControlId::LblCalc_0:
    case ControlId::LblCalc_1:
    case ControlId::LblAt_0:
    case ControlId::LblAt_1:
    case ControlId::LblAt_2:
    case ControlId::LblAt_3:
    // The frame behind the pattern's name; its hidden text is not for reading.
    case ControlId::Label1_19:
        return true;
    default:
        return false;
    }
}

bool clickableLabel(ControlId id)
{
    return id == ControlId::LblVentLoc || id == ControlId::ImgRfresh;
}

// "&Print" becomes "Print" and "Nuts && Bolts" becomes "Nuts & Bolts". The bytes are taken as
// UTF-8.
QString spokenText(const std::string& caption)
{
    QString s = QString::fromStdString(caption);
    // "&&" stands for a drawn '&'; a single one only marks the access key.
    if (s.contains('&')) {
        QString out;
        out.reserve(s.size());
        for (qsizetype i = 0; i < s.size(); ++i) {
            // Steps over the marker and copies the character after it unseen, so the second '&' of
            // a pair is kept and not taken for a new marker. A lone '&' at the very end has
            // nothing to mark and stays.
            if (s[i] == '&' && i + 1 < s.size())
                ++i;
            out += s[i];
        }
        s = out;
    }
    // Also turns line breaks and runs of blanks inside the caption into single blanks, so a
    // caption of several lines is read as one.
    return s.simplified();
}

// Stored as a plain int because the readers above fetch it with toInt(). Calling it again replaces
// the role, and the widget must not be null.
void setAccessibleRole(QWidget* w, QAccessible::Role role)
{
    w->setProperty(kRoleProperty, static_cast<int>(role));
}

void installAccessibleRoles()
{
    // The initializer of a function's static runs on the first call only, so further calls
    // register nothing.
    static const bool installed = [] {
        QAccessible::installFactory(controlAccessible);
        return true;
    }();
    (void)installed;
}

} // namespace lumenar::app
