// A binder stands between the window model and the widgets of one kind of control: it
// creates a control's widget, sets the model's properties on it and tells the model what
// the user did with it. The window composes them and routes the events.
#pragma once

#include "ui/Control.h"
#include "ui/Keys.h"

#include <QColor>
#include <QFont>
#include <QObject>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

class QMouseEvent;
class QWidget;

namespace lumenar::ui {
class MainForm;
}

namespace lumenar::app {

inline constexpr int kTwipsPerPixel = 15;

// The window's size factor, 1 at its usual size: every twip and every font of the window is
// drawn that much larger (on top of the desktop's own scale).
double zoomFactor();
void setZoomFactor(double factor);

// The desktop's font at the window's size: the text of menus, hints and the program's other
// windows.
QFont zoomedFont();

// Twips of the window to the nearest pixel, at the window's size.
inline int px(int twips)
{
    return static_cast<int>(std::lround(twips * zoomFactor() / kTwipsPerPixel));
}

// Pixels back to the window's twips.
inline int twipsOf(int pixels)
{
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / zoomFactor()));
}

// The model keeps colours as 0x00BBGGRR.
inline QColor color(unsigned bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

Qt::Alignment alignment(ui::Align a);
ui::MouseEvent toMouseEvent(Qt::KeyboardModifiers mods);

// A property of the control that differs from what the widget was last given (all of them
// when it was given nothing yet).
template <typename T>
bool changed(const ui::Control& c, const ui::Control* before, T ui::Control::*member)
{
    return !before || before->*member != c.*member;
}

// The window as its binders see it.
class BinderHost {
public:
    virtual ui::MainForm& form() = 0;
    // True while the window sets its widgets from the model: a signal then is the echo of
    // the model's own change, not the user's.
    virtual bool refreshing() const = 0;
    // What follows every event the model heard: the refresh, then what the model asked for.
    virtual void afterEvent() = 0;
    // The widget changed itself: the next refresh gives it every property again.
    virtual void forget(ui::ControlId id) = 0;
    // The widget of another control, nullptr while it has none.
    virtual QWidget* widgetOf(ui::ControlId id) const = 0;

protected:
    ~BinderHost() = default;
};

class ControlBinder {
public:
    explicit ControlBinder(BinderHost& host)
        : m_host(host)
        , m_namedFrom(ui::kControlCount)
    {
    }
    virtual ~ControlBinder() = default;
    ControlBinder(const ControlBinder&) = delete;
    ControlBinder& operator=(const ControlBinder&) = delete;

    // The control's widget inside `parent`, its signals wired to the model.
    virtual QWidget* create(const ui::Control& c, QWidget* parent) = 0;
    // Gives the widget what changed since `before`; everything when `before` is nullptr.
    void apply(QWidget* w, const ui::Control& c, const ui::Control* before);
    // A mouse event on the control's widget `w` (or on a part of it), once the window has
    // done its focus steps. True when it is used up.
    virtual bool mouse(QWidget* w, ui::ControlId id, const QMouseEvent* e);

protected:
    BinderHost& host() const { return m_host; }
    // The widget has been moved or resized.
    virtual void placed(QWidget*, const ui::Control&) {}
    // The control's colours; by default through the palette, with no background of its own.
    virtual void paint(QWidget* w, const ui::Control& c) { usePalette(w, c, false); }
    // Whether Tab and a click give it the focus, while it is a tab stop.
    virtual bool takesFocus(const ui::Control&) const { return false; }
    // Whether the control shows a picture in place of its caption.
    virtual bool pictured(const ui::Control&) const { return false; }
    // What only this kind shows: a caption, entries, marks.
    virtual void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) = 0;

    static void usePalette(QWidget* w, const ui::Control& c, bool fillBackground);
    // A flat style sheet: setting one re-polishes the widget, which is costly, so only a new one.
    static void useSheet(QWidget* w, const QString& sheet);

private:
    void applyFont(QWidget* w, const ui::Control& c);
    // The name and description a screen reader reads, where the widget's own would be
    // empty or wrong.
    void applyName(QWidget* w, const ui::Control& c, const ui::Control* before);
    BinderHost& m_host;
    // What each control's name was made from, kept across a full refresh, which then finds
    // the name the same without making it again.
    struct NameSource {
        bool made = false;
        bool captionEmpty = false;
        std::string hint;
    };
    std::vector<NameSource> m_namedFrom;
};

// The binder of each kind of control, one of each per window.
class BinderSet {
public:
    explicit BinderSet(BinderHost& host);
    ControlBinder& of(ui::ControlKind kind) const;

private:
    std::unique_ptr<ControlBinder> m_frames, m_shapes, m_labels, m_buttons, m_edits, m_choosers, m_checks, m_lists;
};

std::unique_ptr<ControlBinder> makeFrameBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeShapeBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeLabelBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeButtonBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeLineEditBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeChooserBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeCheckBinder(BinderHost& host);
std::unique_ptr<ControlBinder> makeListBinder(BinderHost& host);

} // namespace lumenar::app
