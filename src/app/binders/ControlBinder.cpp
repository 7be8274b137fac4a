/*
 * Brings a widget into line with the model's control and carries mouse events the other way.
 * apply() compares the control with the state last given and passes on the differences, leaving
 * what varies by kind to the hooks placed(), paint() and showContent(). mouse() reports to the
 * form, and the host's afterEvent() follows each report. Positions and fonts share one zoom factor
 * that belongs to no control, so a new factor alone is no difference apply() can see: existing
 * widgets need a pass with `before` null to take it on.
 */
#include "app/binders/ControlBinder.h"

#include "app/binders/Accessible.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

namespace lumenar::app {

namespace {

double g_zoom = 1.0;

} // namespace

double zoomFactor()
{
    return g_zoom;
}

void setZoomFactor(double factor)
{
    // Zero, a negative factor or NaN falls back to 1, because twipsOf() divides by this value.
    g_zoom = factor > 0 ? factor : 1.0;
}

QFont zoomedFont()
{
    QFont font = QApplication::font();
    // A font sized in pixels reports -1 points; it is left as it is, since there is no point size
    // to scale.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * g_zoom);
    return font;
}

Qt::Alignment alignment(ui::Align a)
{
    switch (a) {
    case ui::Align::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case ui::Align::Center:
        return Qt::AlignCenter;
    case ui::Align::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

ui::MouseEvent toMouseEvent(Qt::KeyboardModifiers mods)
{
    ui::MouseEvent m;
    m.shift = mods & Qt::ShiftModifier;
    m.ctrl = mods & Qt::ControlModifier;
    m.alt = mods & Qt::AltModifier;
    return m;
}

void ControlBinder::apply(QWidget* w, const ui::Control& c, const ui::Control* before)
{
    using C = ui::Control;
    // One changed side sets all four, each rounded by itself: at zoom 1 a left of 100 twips and a
    // width of 100 both become 7 pixels, so the right edge lies at 14, though 200 twips alone
    // would round to 13. placed() comes after the move because a button sizes its icon from the
    // widget's new size.
    if (changed(c, before, &C::left) || changed(c, before, &C::top) || changed(c, before, &C::width)
        || changed(c, before, &C::height)) {
        w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
        placed(w, c);
    }
    if (changed(c, before, &C::fontPoints) || changed(c, before, &C::bold) || changed(c, before, &C::italic)
        || changed(c, before, &C::underline) || changed(c, before, &C::fontName))
        applyFont(w, c);
    if (changed(c, before, &C::backColor) || changed(c, before, &C::foreColor) || changed(c, before, &C::borderOnly)
        || changed(c, before, &C::transparent))
        paint(w, c);
    if (changed(c, before, &C::tooltip))
        w->setToolTip(QString::fromStdString(c.tooltip));
    if (changed(c, before, &C::pointingHand)) {
        if (c.pointingHand)
            w->setCursor(Qt::PointingHandCursor);
        else
            w->unsetCursor();
    }
    // Works one way: clearing `raised` does not lower the widget again.
    if (changed(c, before, &C::raised) && c.raised)
        w->raise();
    if (changed(c, before, &C::enabled))
        w->setEnabled(c.enabled);
    // Without a tab stop the widget loses focus by click as well as by Tab.
    if (changed(c, before, &C::tabStop))
        w->setFocusPolicy(takesFocus(c) && c.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    // Called even when no property changed: entry fields and check boxes compare the widget itself
    // with the model, so an edit the model refused is taken back here.
    showContent(w, c, before);
    if (changed(c, before, &C::text) || changed(c, before, &C::tooltip))
        applyName(w, c, before);
    // Comes last, so that a widget being shown already has its place, colours and content.
    if (changed(c, before, &C::visible))
        w->setVisible(c.visible);
}

namespace {

// Each set announces a change to a running reader: only a different text.
void setName(QWidget* w, const QString& name)
{
    if (w->accessibleName() != name)
        w->setAccessibleName(name);
}

void setDescription(QWidget* w, const QString& description)
{
    if (w->accessibleDescription() != description)
        w->setAccessibleDescription(description);
}

} // namespace

void ControlBinder::applyName(QWidget* w, const ui::Control& c, const ui::Control* before)
{
    // A caption that names a field elsewhere names it again when it changes.
    if (const auto field = fieldNamedBy(c.id); field && changed(c, before, &ui::Control::text)) {
        // A field without a widget yet is skipped; where namingLabel() gives this label for it,
        // its own first pass reads the caption.
        if (QWidget* named = host().widgetOf(*field))
            setName(named, spokenText(c.text));
    }
    NameSource& from = m_namedFrom[ui::slot(c.id)];
    // The caption's wording is not compared, since only its being empty affects the name made
    // below. `made` is needed because a fresh entry would otherwise match a control with a caption
    // and no tooltip, and its name would never be set.
    if (from.made && from.captionEmpty == c.text.empty() && from.hint == c.tooltip)
        return;
    from = {true, c.text.empty(), c.tooltip};
    const QString hint = c.tooltip.empty() ? QString() : spokenText(c.tooltip);
    // A caption names the control by itself (Qt reads it); a picture, an amount or an
    // empty caption needs a name of its own.
    QString name;
    // The order decides: a label beside the control wins, then the fixed name unless a picture is
    // shown, then the tooltip for a picture or an empty caption. Otherwise the name stays empty
    // and Qt reads the caption.
    if (const auto label = namingLabel(c.id)) {
        if (auto* beside = qobject_cast<QLabel*>(host().widgetOf(*label)))
            name = spokenText(beside->text().toStdString());
    } else if (const char* fixed = descriptiveName(c.id); fixed && !pictured(c)) {
        name = QLatin1String(fixed);
    } else if (pictured(c) || c.text.empty()) {
        // `fixed` can be set here only for a pictured control, where it serves when there is no
        // tooltip.
        name = hint.isEmpty() && fixed ? QLatin1String(fixed) : hint;
    }
    setName(w, name);
    // A tooltip already used as the name is not repeated as the description.
    setDescription(w, name == hint ? QString() : hint);
}

void ControlBinder::applyFont(QWidget* w, const ui::Control& c)
{
    QFont font(QString::fromStdString(c.fontName));
    font.setPointSizeF(c.fontPoints * zoomFactor());
    font.setBold(c.bold);
    font.setItalic(c.italic);
    font.setUnderline(c.underline);
    // A new font re-polishes the widget and its children: only a different one.
    if (w->font() != font)
        w->setFont(font);
}

void ControlBinder::usePalette(QWidget* w, const ui::Control& c, bool fillBackground)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color(c.backColor));
    pal.setColor(QPalette::Button, color(c.backColor));
    pal.setColor(QPalette::Base, color(c.backColor));
    pal.setColor(QPalette::WindowText, color(c.foreColor));
    pal.setColor(QPalette::ButtonText, color(c.foreColor));
    pal.setColor(QPalette::Text, color(c.foreColor));
    // A disabled label is greyed out, as the tax line is while taxes are deducted.
    const QColor grey = color(c.backColor).darker(175);
    // Must follow the calls above: setColor() without a group sets the disabled colours too and
    // would overwrite the grey.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    pal.setColor(QPalette::Disabled, QPalette::Text, grey);
    // Like a font, a palette is passed down to the children: only a different one.
    if (w->palette() != pal)
        w->setPalette(pal);
    w->setAutoFillBackground(fillBackground);
}

void ControlBinder::useSheet(QWidget* w, const QString& sheet)
{
    if (w->styleSheet() != sheet)
        w->setStyleSheet(sheet);
}

bool ControlBinder::mouse(QWidget*, ui::ControlId id, const QMouseEvent* e)
{
    ui::MainForm& form = m_host.form();
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (e->button() != Qt::LeftButton)
            break;
        // The click is told at the press, not the release, and one afterEvent() serves both calls.
        // Other buttons are not reported, yet their events are still used up by the final return.
        form.mouseDown(id, toMouseEvent(e->modifiers()));
        form.click(id);
        m_host.afterEvent();
        break;
    case QEvent::MouseButtonRelease:
        if (e->button() != Qt::LeftButton)
            break;
        form.mouseUp(id);
        m_host.afterEvent();
        break;
    case QEvent::MouseButtonDblClick:
        // Qt sends this in place of the second press, so a left double click reaches the form as
        // mouseDown, click, mouseUp, doubleClick, mouseUp.
        form.doubleClick(id);
        m_host.afterEvent();
        break;
    default:
        form.mouseMove(id);
        m_host.afterEvent();
        break;
    }
    // A label or frame does nothing with the mouse itself, so Qt would pass the event on to
    // the frame below, which would then see a click or move of its own.
    return true;
}

// Each binder keeps a reference to the host, which must therefore outlive the set.
BinderSet::BinderSet(BinderHost& host)
    : m_frames(makeFrameBinder(host))
    , m_shapes(makeShapeBinder(host))
    , m_labels(makeLabelBinder(host))
    , m_buttons(makeButtonBinder(host))
    , m_edits(makeLineEditBinder(host))
    , m_choosers(makeChooserBinder(host))
    , m_checks(makeCheckBinder(host))
    , m_lists(makeListBinder(host))
{
}

ControlBinder& BinderSet::of(ui::ControlKind kind) const
{
    switch (kind) {
    case ui::ControlKind::Frame:
        return *m_frames;
    case ui::ControlKind::Shape:
        return *m_shapes;
    case ui::ControlKind::Button:
        return *m_buttons;
    case ui::ControlKind::TextBox:
        return *m_edits;
    case ui::ControlKind::ComboBox:
        return *m_choosers;
    case ui::ControlKind::ListBox:
        return *m_lists;
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::Option:
        return *m_checks;
    case ui::ControlKind::Label:
    case ui::ControlKind::Image:
        break;
    }
    // Labels and images share this binder, which also serves a kind outside the listed ones, so a
    // reference is returned in every case.
    return *m_labels;
}

} // namespace lumenar::app
