#include "app/MainWindow.h"

#include "app/PanelDrawingWindow.h"
#include "app/binders/Accessible.h"
#include "app/binders/MenuBinder.h"
#include "app/binders/TimerBinder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <utility>

namespace lumenar::app {

namespace {

// Outer window size minus the client area: borders and the title bar, in twips.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 465;

ui::KeyEvent toKeyEvent(const QKeyEvent* e)
{
    ui::KeyEvent k;
    const auto mods = e->modifiers();
    k.shift = mods & Qt::ShiftModifier;
    k.ctrl = mods & Qt::ControlModifier;
    k.alt = mods & Qt::AltModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    const int key = e->key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        k.key = ui::Key::Letter;
        k.ch = static_cast<char>('A' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        k.key = ui::Key::Digit;
        k.ch = static_cast<char>('0' + (key - Qt::Key_0));
    } else if (key == Qt::Key_Backspace) {
        k.key = ui::Key::Backspace;
    } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        k.key = ui::Key::Enter;
    } else if (key == Qt::Key_Escape) {
        k.key = ui::Key::Escape;
    } else if (key == Qt::Key_Delete) {
        k.key = ui::Key::Delete;
    } else if (key == Qt::Key_Tab) {
        k.key = ui::Key::Tab;
    } else if (key == Qt::Key_Up) {
        k.key = ui::Key::Up;
    } else if (key == Qt::Key_Down) {
        k.key = ui::Key::Down;
    } else if (key == Qt::Key_Left) {
        k.key = ui::Key::Left;
    } else if (key == Qt::Key_Right) {
        k.key = ui::Key::Right;
    } else if (key == Qt::Key_PageUp) {
        k.key = ui::Key::PageUp;
    } else if (key == Qt::Key_PageDown) {
        k.key = ui::Key::PageDown;
    } else if (key == Qt::Key_F1) {
        k.key = ui::Key::F1;
    } else if (key == Qt::Key_F3) {
        k.key = ui::Key::F3;
    } else if (key == Qt::Key_F12) {
        k.key = ui::Key::F12;
    } else if (key == Qt::Key_Plus && keypad) {
        k.key = ui::Key::KeypadPlus;
    } else if (key == Qt::Key_Minus && keypad) {
        k.key = ui::Key::KeypadMinus;
    } else if (key == Qt::Key_Equal || key == Qt::Key_Plus) {
        k.key = ui::Key::Equals;
    } else if (key == Qt::Key_Minus) {
        k.key = ui::Key::Minus;
    }
    return k;
}

} // namespace

MainWindow::MainWindow(ui::MainForm& form, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_form(form)
    , m_binders(*this)
{
    setObjectName("MainForm");
    installAccessibleRoles();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color(ui::kWindowColor));
    setPalette(pal);

    // One window a process: the widgets are made at the size the model starts with.
    useZoom(m_form.zoomPercent());
    createControls();
    stackControls();
    BinderHost& host = *this;
    m_menus = std::make_unique<MenuBinder>(host, this);
    m_timer = std::make_unique<TimerBinder>(host, this);
    qApp->installEventFilter(this);
    // A message box shows the window as the model has it at that moment: a refused price
    // stands in its field behind the message.
    m_form.setBeforeModal([this] { refresh(); });
    refresh();
}

MainWindow::~MainWindow()
{
    m_form.setBeforeModal({});
}

QMenu* MainWindow::menuFor(ui::MenuId id) const
{
    return m_menus->menuFor(id);
}

void MainWindow::createControls()
{
    for (const auto& c : m_form.view()) {
        if (c.kind == ui::ControlKind::Frame)
            createFrame(c);
    }
    for (const auto& c : m_form.view()) {
        if (c.kind != ui::ControlKind::Frame)
            create(c);
    }
}

void MainWindow::createFrame(const ui::Control& c)
{
    if (widgetFor(c.id))
        return;
    if (c.parent && !widgetFor(*c.parent)) {
        const auto& view = m_form.view();
        auto holder = std::find_if(view.begin(), view.end(), [&](const ui::Control& p) { return p.id == *c.parent; });
        if (holder != view.end() && holder->kind == ui::ControlKind::Frame)
            createFrame(*holder);
    }
    create(c);
}

QWidget* MainWindow::create(const ui::Control& c)
{
    QWidget* parent = c.parent ? widgetFor(*c.parent) : static_cast<QWidget*>(this);
    if (!parent)
        parent = this;
    ControlBinder& binder = m_binders.of(c.kind);
    QWidget* w = binder.create(c, parent);
    w->setObjectName(QString::fromUtf8(c.name().data(), static_cast<int>(c.name().size())));
    m_widgets[ui::slot(c.id)] = w;
    m_binderOf[ui::slot(c.id)] = &binder;
    m_ids[w] = c.id;
    binder.apply(w, c, nullptr);
    return w;
}

void MainWindow::stackControls()
{
    // Controls stack in creation order; the hidden focus button sits behind "=".
    using ui::ControlId;
    if (auto* patterns = widgetFor(ControlId::CmbPttn))
        patterns->lower();
    if (auto* eq = widgetFor(ControlId::CmdSum_0))
        eq->raise();
    for (ControlId id :
         {ControlId::ShpRect_0, ControlId::ShpRect_1, ControlId::ShpBox_4, ControlId::CmdCalc_7, ControlId::TxtPttn}) {
        if (auto* w = widgetFor(id))
            w->raise();
    }
}

std::optional<ui::ControlId> MainWindow::controlOf(const QObject* widget) const
{
    auto it = m_ids.find(widget);
    if (it == m_ids.end())
        return std::nullopt;
    return it->second;
}

void MainWindow::useZoom(int percent)
{
    m_zoomApplied = percent;
    setZoomFactor(percent / 100.0);
    // The hints are read at the window's size too.
    QToolTip::setFont(zoomedFont());
}

void MainWindow::invalidate()
{
    m_applied.fill(std::nullopt);
    m_menus->invalidate();
}

void MainWindow::refresh()
{
    m_refreshing = true;
    if (const int zoom = m_form.zoomPercent(); zoom != m_zoomApplied) {
        // Every widget is given its geometry and font again at the new size.
        useZoom(zoom);
        invalidate();
    }
    placeWindow();
    for (const auto& c : m_form.view()) {
        QWidget* w = widgetFor(c.id);
        if (!w)
            continue;
        auto& applied = m_applied[ui::slot(c.id)];
        if (applied && *applied == c)
            continue;
        m_binderOf[ui::slot(c.id)]->apply(w, c, applied ? &*applied : nullptr);
        applied = c;
    }
    m_menus->refresh();
    applyTabOrder();
    syncFocus();
    m_refreshing = false;
}

void MainWindow::placeWindow()
{
    const auto& g = m_form.geometry();
    const QSize client(px(g.width - kFrameWidthTwips), px(g.height - kFrameHeightTwips));
    if (size() != client)
        setFixedSize(client);
    const QPoint target(px(g.left), px(g.top));
    if (pos() != target) {
        m_pendingMoves.push_back(target);
        move(target);
    }
    setWindowTitle(QString::fromStdString(m_form.title()));
}

void MainWindow::windowMoved()
{
    // Moves the model asked for come back here, possibly late; only a move by the user or
    // the window manager is news to the model. The model keeps its own twips as long as
    // the window stands where they round to.
    const QPoint at = pos();
    auto own = std::find(m_pendingMoves.begin(), m_pendingMoves.end(), at);
    if (own != m_pendingMoves.end()) {
        m_pendingMoves.erase(m_pendingMoves.begin(), own + 1);
        return;
    }
    const auto& g = m_form.geometry();
    if (at != QPoint(px(g.left), px(g.top)))
        m_form.windowMoved(twipsOf(at.x()), twipsOf(at.y()));
}

void MainWindow::syncFocus()
{
    // The model's focus is the one that counts; the widgets follow it.
    QWidget* target = widgetFor(m_form.focus());
    if (!target || !target->isVisibleTo(this) || !target->isEnabled() || target->hasFocus())
        return;
    m_syncingFocus = true;
    target->setFocus(Qt::OtherFocusReason);
    m_syncingFocus = false;
}

void MainWindow::applyTabOrder()
{
    // Left to Qt, Tab would follow the order the widgets were made in: the tool bar before
    // the calculator, the invoice buttons before its header.
    auto order = m_form.tabOrder();
    if (order == m_tabOrder)
        return;
    QWidget* before = nullptr;
    for (const ui::ControlId id : order) {
        QWidget* w = widgetFor(id);
        if (!w)
            continue;
        if (before)
            QWidget::setTabOrder(before, w);
        before = w;
    }
    m_tabOrder = std::move(order);
}

void MainWindow::syncDrawing()
{
    const bool asked = m_form.takeDrawingRequest();
    if (asked && !m_drawing) {
        m_drawing = new PanelDrawingWindow(this);
        m_drawing->setSaveAction([this] {
            m_form.saveDrawing();
            afterEvent();
        });
    }
    if (!m_drawing || (!asked && !m_drawing->isVisible()))
        return;
    m_drawing->setView(ui::drawingView(m_form.state(), m_form.calculator().buildPanelKey()));
    if (asked)
        m_drawing->openOrRaise();
}

void MainWindow::afterEvent()
{
    refresh();
    m_timer->sync();
    if (endIfRequested())
        return;
    syncDrawing();
    if (auto request = m_form.takeMenuRequest())
        m_menus->popUp(*request);
    selectRequested();
    if (auto combo = m_form.takeDropDownRequest())
        m_dropDownDue = combo;
    // Opened at the press, a list would take that press's release as a click beside it
    // and close again: it opens once the button is up.
    if (m_dropDownDue && QApplication::mouseButtons() == Qt::NoButton) {
        if (auto* box = qobject_cast<QComboBox*>(widgetFor(*std::exchange(m_dropDownDue, std::nullopt))))
            box->showPopup();
    }
}

void MainWindow::selectRequested()
{
    for (const auto& select : m_form.takeSelectRequests()) {
        if (auto* e = qobject_cast<QLineEdit*>(widgetFor(select.field))) {
            e->setSelection(select.start, select.length);
            // A click into the field places the cursor after the focus arrived; the
            // selection is made again once the press is over.
            if (QApplication::mouseButtons() != Qt::NoButton) {
                QTimer::singleShot(
                    0, e, [e, start = select.start, length = select.length] { e->setSelection(start, length); });
            }
        }
    }
}

bool MainWindow::handleKey(QKeyEvent* e)
{
    // A button's access key (Alt+letter) never gets here: Qt runs it as a shortcut and
    // drops the key press.
    const ui::KeyEvent k = toKeyEvent(e);
    bool used = m_form.keyDown(k);
    const QString text = e->text();
    // Space and Enter press the button that has the focus, as everywhere; the window model
    // has no use for a typed blank.
    const bool typed = text.size() == 1 && text[0].unicode() > 0x20 && text[0].unicode() < 0x7F;
    if (!used && (typed || text == " ") && !k.ctrl && !k.alt) {
        // The field's text up to where the character goes, for fields that type another
        // character in its place (a capital at the start of a word).
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        std::string beforeCaret;
        if (edit && edit->window() == this) {
            const int caret = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            beforeCaret = edit->text().left(caret).toStdString();
        }
        used = m_form.keyPress(static_cast<char>(text[0].unicode()), beforeCaret);
        if (const auto replacement = m_form.takeTypedReplacement(); replacement && edit)
            edit->insert(QString(QChar(*replacement)));
    }
    if (!used && k.key == ui::Key::Enter) {
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (button && button->window() == this) {
            button->click();
            used = true;
        }
    }
    afterEvent();
    return used;
}

QComboBox* MainWindow::openListOf(const QWidget* w) const
{
    // An open list is a window of its own, held by its chooser.
    const QWidget* popup = w->window();
    auto* combo = popup && popup != this ? qobject_cast<QComboBox*>(popup->parentWidget()) : nullptr;
    return combo && combo->window() == this ? combo : nullptr;
}

bool MainWindow::leaveList(QComboBox* combo, const QKeyEvent* e)
{
    const bool forward = e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier);
    if (!forward && e->key() != Qt::Key_Backtab && e->key() != Qt::Key_Tab)
        return false;
    combo->hidePopup();
    // The pattern list stands for the name box; moving on from the hidden chooser itself
    // would land on the name box and open the list again.
    QWidget* from = combo;
    if (combo == widgetFor(ui::ControlId::CmbPttn))
        from = widgetFor(ui::ControlId::TxtPttn);
    QWidget* next = from;
    do {
        next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
    } while (next != from
             && !(next->window() == this && next->isVisibleTo(this) && next->isEnabled()
                  && (next->focusPolicy() & Qt::TabFocus)));
    if (next != from)
        next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    // An open list would keep Tab for ever: Tab and Shift+Tab close it and go on, as from
    // its chooser.
    if (w && event->type() == QEvent::KeyPress && w->window() != this) {
        if (QComboBox* combo = openListOf(w); combo && leaveList(combo, static_cast<QKeyEvent*>(event)))
            return true;
    }
    if (!w || w->window() != this)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowActivate:
        if (w == this) {
            m_form.activate();
            refresh();
        }
        break;
    case QEvent::Move:
        if (w == this)
            windowMoved();
        break;
    case QEvent::FocusIn:
        focusArrived(w, static_cast<QFocusEvent*>(event));
        break;
    case QEvent::KeyPress:
        // The window sees every key before its controls.
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        if (routeMouse(w, static_cast<QMouseEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::focusArrived(QWidget* w, const QFocusEvent* e)
{
    // The model runs its lost- and got-focus steps. A button given the focus by a press is
    // left to that press (pressTakesFocus): moving the model's focus twice would let a
    // refused price field accept its restored text on the second try and let the click
    // through.
    if (e->reason() == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(w))
        return;
    if (m_syncingFocus || m_refreshing)
        return;
    if (const auto id = controlOf(w)) {
        m_form.setFocus(*id);
        afterEvent();
    }
}

bool MainWindow::routeMouse(QWidget* w, const QMouseEvent* e)
{
    if (auto* button = qobject_cast<QAbstractButton*>(w);
        button && e->type() == QEvent::MouseButtonPress && pressTakesFocus(button))
        return true;
    // The lines of a list lie on its viewport, a widget of its own: its events go to the
    // list's binder.
    const QWidget* control = w;
    if (auto* list = qobject_cast<QListWidget*>(w->parentWidget()); list && w == list->viewport())
        control = list;
    const auto id = controlOf(control);
    return id && m_binderOf[ui::slot(*id)]->mouse(w, *id, e);
}

bool MainWindow::pressTakesFocus(QAbstractButton* button)
{
    const auto id = controlOf(button);
    if (!id)
        return false;
    // A press takes the focus before the click (the focus a real press gave the button is
    // left to this step); leaving a price field checks its value.
    if (m_form.focus() != *id && (button->focusPolicy() & Qt::ClickFocus) && button->isEnabled()) {
        m_form.setFocus(*id);
        afterEvent();
    }
    // The field refused its value and took the focus back: this click is the one the
    // refusal swallows. The model hears of it and does nothing; the button never goes down.
    if (m_form.state().BlockNextClick) {
        m_form.click(*id);
        afterEvent();
        return true;
    }
    return false;
}

bool MainWindow::endIfRequested()
{
    if (!m_form.endRequested())
        return false;
    // Closing runs the clean end, as when the user closes the window.
    if (isVisible())
        close();
    return true;
}

} // namespace lumenar::app
