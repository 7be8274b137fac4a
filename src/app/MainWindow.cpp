#include "app/MainWindow.h"

#include "app/Pictures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace lumenar::app {

namespace {

constexpr int kTwipsPerPixel = 15;
// Outer window size minus the client area: borders and the title bar, in twips.
constexpr int kFrameWidthTwips = 120;
constexpr int kFrameHeightTwips = 465;

int px(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

QColor color(unsigned bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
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

// An image control: its picture is painted at the size and screen scale of the moment, so
// it stays sharp wherever the window goes; it shows no text.
class PictureLabel : public QLabel {
public:
    PictureLabel(QIcon picture, QWidget* parent)
        : QLabel(parent)
        , m_picture(std::move(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QLabel::paintEvent(event);
        QPainter p(this);
        m_picture.paint(&p, contentsRect());
    }

private:
    QIcon m_picture;
};

// The picture of a button fills it inside its one-pixel border; the style draws it from the
// SVG at the screen's scale. The pictures keep a margin of about a quarter of their size on
// every side, so a narrow button may take one a little wider than itself: only that empty
// margin then falls outside, and the drawing grows to a readable size.
QSize iconSizeFor(const QSize& button)
{
    const int inside = std::max(1, std::min(button.width(), button.height()) - 2);
    const int longSide = std::max(button.width(), button.height()) - 2;
    const int side = std::max(inside, std::min(inside * 3 / 2, longSide));
    return {side, side};
}

// Check boxes and option buttons whose state only the window model sets: a click is
// reported, never acted on by the widget itself.
class ModelCheckBox : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};

class ModelOption : public QRadioButton {
public:
    explicit ModelOption(QWidget* parent)
        : QRadioButton(parent)
    {
        setAutoExclusive(false);
    }

protected:
    void nextCheckState() override {}
};

// A chooser whose open list is as wide as its longest entry needs, however narrow the box:
// the type list lies under a cell too narrow for "Estimate".
class ChooserBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    void showPopup() override
    {
        QAbstractItemView* list = view();
        int width = list->sizeHintForColumn(0) + 2 * list->frameWidth();
        if (count() > maxVisibleItems())
            width += list->verticalScrollBar()->sizeHint().width();
        list->setMinimumWidth(width);
        QComboBox::showPopup();
        // Widened, it grows to the left from the box's right edge, so that a box at the
        // window's right edge keeps its list over it and inside the window.
        QWidget* popup = list->window();
        const int right = mapToGlobal(QPoint(this->width(), 0)).x();
        if (popup->width() > this->width() && popup->x() + popup->width() > right) {
            const int screenLeft = screen() ? screen()->availableGeometry().left() : 0;
            popup->move(std::max(screenLeft, right - popup->width()), popup->y());
        }
    }
};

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
    } else if (key == Qt::Key_F1) {
        k.key = ui::Key::F1;
    } else if (key == Qt::Key_F12) {
        k.key = ui::Key::F12;
    } else if (key == Qt::Key_Plus && keypad) {
        k.key = ui::Key::KeypadPlus;
    } else if (key == Qt::Key_Minus && keypad) {
        k.key = ui::Key::KeypadMinus;
    }
    return k;
}

ui::MouseEvent toMouseEvent(Qt::KeyboardModifiers mods)
{
    ui::MouseEvent m;
    m.shift = mods & Qt::ShiftModifier;
    m.ctrl = mods & Qt::ControlModifier;
    m.alt = mods & Qt::AltModifier;
    return m;
}

} // namespace

MainWindow::MainWindow(ui::MainForm& form, QWidget* parent)
    : QWidget(parent,
              Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_form(form)
{
    setObjectName("MainForm");
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color(ui::kWindowColor));
    setPalette(pal);

    // Frames first, each after the frame that holds it, so that every control finds its
    // parent.
    const auto& view = m_form.view();
    auto createFrame = [&](auto& self, const ui::Control& c) -> void {
        if (widgetFor(c.id))
            return;
        if (c.parent && !widgetFor(*c.parent)) {
            auto holder =
                std::find_if(view.begin(), view.end(), [&](const ui::Control& p) { return p.id == *c.parent; });
            if (holder != view.end() && holder->kind == ui::ControlKind::Frame)
                self(self, *holder);
        }
        create(c);
    };
    for (const auto& c : view) {
        if (c.kind == ui::ControlKind::Frame)
            createFrame(createFrame, c);
    }
    for (const auto& c : m_form.view()) {
        if (c.kind != ui::ControlKind::Frame)
            create(c);
    }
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
    for (const auto& m : m_form.menus()) {
        auto* menu = new QMenu(this);
        menu->setObjectName(QString::fromStdString(m.name()));
        m_menus[ui::slot(m.id)] = menu;
    }
    // The model's one timer, at its interval of a millisecond; the window shows every tick.
    m_timer = new QTimer(this);
    m_timer->setInterval(1);
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_form.timerTick();
        afterEvent();
    });
    qApp->installEventFilter(this);
    // A message box shows the window as the model has it at that moment: a refused price
    // stands in its field behind the message.
    m_form.setBeforeModal([this] { refresh(); });
    refresh();
}

std::optional<ui::ControlId> MainWindow::controlOf(const QObject* widget) const
{
    auto it = m_ids.find(widget);
    if (it == m_ids.end())
        return std::nullopt;
    return it->second;
}

QWidget* MainWindow::create(const ui::Control& c)
{
    QWidget* parent = c.parent ? widgetFor(*c.parent) : static_cast<QWidget*>(this);
    if (!parent)
        parent = this;
    const QString name = QString::fromUtf8(c.name().data(), static_cast<int>(c.name().size()));
    // A control with a picture shows it in place of its caption.
    const QIcon picture = pictureFor(c.id);
    QWidget* w = nullptr;
    switch (c.kind) {
    case ui::ControlKind::Frame: {
        if (!c.text.empty()) {
            // A frame with a caption names the group of options it holds; the caption
            // breaks the frame's top line, so the first option stays clear of it.
            const QColor back = color(c.backColor);
            w = new QGroupBox(parent);
            w->setStyleSheet(QString("QGroupBox { border: 1px solid %1; margin-top: 6px; }"
                                     "QGroupBox::title { subcontrol-origin: margin; left: 6px; padding: 0px 1px;"
                                     " background-color: %2; }")
                                 .arg(back.darker(150).name(), back.name()));
        } else {
            auto* f = new QFrame(parent);
            f->setFrameShape(QFrame::StyledPanel);
            f->setFrameShadow(QFrame::Sunken);
            w = f;
        }
        // Moving over a frame hides the hover clear button, so frames report every move.
        w->setMouseTracking(true);
        break;
    }
    case ui::ControlKind::Button: {
        auto* b = new QPushButton(parent);
        b->setIcon(picture);
        connect(b, &QPushButton::pressed, this, [this, n = c.id] {
            m_form.mouseDown(n, toMouseEvent(QApplication::keyboardModifiers()));
            afterEvent();
        });
        connect(b, &QPushButton::clicked, this, [this, n = c.id] {
            m_form.click(n);
            afterEvent();
        });
        b->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(b, &QPushButton::customContextMenuRequested, this, [this, n = c.id] {
            m_form.rightClick(n);
            afterEvent();
        });
        w = b;
        break;
    }
    case ui::ControlKind::ComboBox: {
        auto* cb = new ChooserBox(parent);
        connect(cb, &QComboBox::activated, this, [this, n = c.id](int index) {
            if (m_refreshing)
                return;
            m_form.comboSelect(n, index);
            afterEvent();
        });
        w = cb;
        break;
    }
    case ui::ControlKind::ListBox: {
        auto* list = new QListWidget(parent);
        // The marks are the model's: the list shows them and reports each click, and its
        // own selecting by mouse or key is off.
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setUniformItemSizes(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto toggled = [this, list, n = c.id](const QModelIndex& index) {
            if (m_refreshing || !index.isValid())
                return;
            m_form.comboSelect(n, index.row());
            m_applied[ui::slot(n)].reset();
            afterEvent();
        };
        if (c.checkable) {
            // A line's check box reports its new mark; a click elsewhere on a line
            // highlights it, a double click opens it.
            connect(list, &QListWidget::itemChanged, this, [this, list, n = c.id](QListWidgetItem* item) {
                if (m_refreshing)
                    return;
                m_form.itemChecked(n, list->row(item), item->checkState() == Qt::Checked);
                m_applied[ui::slot(n)].reset();
                afterEvent();
            });
            connect(list, &QListWidget::clicked, this, [this, n = c.id](const QModelIndex& index) {
                if (m_refreshing || !index.isValid())
                    return;
                m_form.comboSelect(n, index.row());
                m_form.click(n);
                afterEvent();
            });
            // The highlight the list shows is the model's: a press on its empty part that
            // clears it, or Up and Down that move it, are told to the model at once.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, list, n = c.id] {
                if (m_refreshing)
                    return;
                const auto chosen = list->selectedItems();
                m_form.comboSelect(n, chosen.isEmpty() ? -1 : list->row(chosen.first()));
                afterEvent();
            });
            connect(list, &QListWidget::doubleClicked, this, [this, n = c.id](const QModelIndex& index) {
                if (m_refreshing || !index.isValid())
                    return;
                m_form.doubleClick(n);
                afterEvent();
            });
        } else {
            // Every click toggles an entry, the second of a double click too.
            connect(list, &QListWidget::clicked, this, toggled);
            connect(list, &QListWidget::doubleClicked, this, toggled);
        }
        w = list;
        break;
    }
    case ui::ControlKind::CheckBox:
    case ui::ControlKind::Option: {
        QAbstractButton* b = c.kind == ui::ControlKind::CheckBox
            ? static_cast<QAbstractButton*>(new ModelCheckBox(parent))
            : new ModelOption(parent);
        b->setCheckable(true);
        // Close beside its box: the captions fill their width in the substitute fonts.
        b->setStyleSheet("spacing: 2px;");
        connect(b, &QAbstractButton::clicked, this, [this, n = c.id] {
            m_form.click(n);
            afterEvent();
        });
        w = b;
        break;
    }
    case ui::ControlKind::TextBox: {
        auto* e = new QLineEdit(parent);
        // The model keeps the text: every edit is reported, and the model's text comes back
        // at the refresh.
        connect(e, &QLineEdit::textEdited, this, [this, n = c.id](const QString& text) {
            if (m_refreshing)
                return;
            m_form.editText(n, text.toStdString());
            afterEvent();
        });
        w = e;
        break;
    }
    case ui::ControlKind::Shape: {
        auto* f = new QFrame(parent);
        f->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = f;
        break;
    }
    default: {
        auto* l = picture.isNull() ? new QLabel(parent) : new PictureLabel(picture, parent);
        l->setMouseTracking(true);
        w = l;
        break;
    }
    }
    w->setObjectName(name);
    m_pictured[ui::slot(c.id)] = !picture.isNull() && (qobject_cast<QPushButton*>(w) || qobject_cast<QLabel*>(w));
    m_widgets[ui::slot(c.id)] = w;
    m_ids[w] = c.id;
    apply(w, c, nullptr);
    return w;
}

void MainWindow::apply(QWidget* w, const ui::Control& c, const ui::Control* before)
{
    auto changed = [&](auto member) { return !before || before->*member != c.*member; };

    if (changed(&ui::Control::left) || changed(&ui::Control::top) || changed(&ui::Control::width)
        || changed(&ui::Control::height)) {
        w->setGeometry(px(c.left), px(c.top), px(c.width), px(c.height));
        // The pattern list is never seen itself, only its drop-down list, which takes the
        // list's width: one point of it stays, behind the drop-down button.
        if (c.id == ui::ControlId::CmbPttn)
            w->setMask(QRegion(std::max(px(c.width) - 1, 0), 0, 1, 1));
        if (auto* b = qobject_cast<QPushButton*>(w); b && !b->icon().isNull())
            b->setIconSize(iconSizeFor(b->size()));
    }
    if (changed(&ui::Control::fontPoints) || changed(&ui::Control::bold) || changed(&ui::Control::italic)
        || changed(&ui::Control::underline) || changed(&ui::Control::fontName)) {
        QFont font(QString::fromStdString(c.fontName));
        font.setPointSizeF(c.fontPoints);
        font.setBold(c.bold);
        font.setItalic(c.italic);
        font.setUnderline(c.underline);
        // A new font re-polishes the widget and its children: only a different one.
        if (w->font() != font)
            w->setFont(font);
    }
    if (changed(&ui::Control::backColor) || changed(&ui::Control::foreColor) || changed(&ui::Control::borderOnly)
        || changed(&ui::Control::transparent)) {
        if (c.kind == ui::ControlKind::Shape) {
            w->setStyleSheet(QString("border: 2px solid %1; background: transparent;").arg(color(c.foreColor).name()));
        } else if (c.kind == ui::ControlKind::Button) {
            // One flat colour, as the window's buttons are drawn everywhere: the style's own
            // shading would paint a gradient over it.
            const QColor back = color(c.backColor);
            const QString sheet =
                QString("QPushButton { background-color: %1; color: %2; border: 1px solid %3; }"
                        "QPushButton:pressed { background-color: %4; }"
                        "QPushButton:focus { border: 1px dotted %2; }"
                        "QPushButton:disabled { color: %3; }")
                    .arg(back.name(), color(c.foreColor).name(), back.darker(160).name(), back.darker(115).name());
            // Setting a style sheet re-polishes the button, which is costly: only a new one.
            if (w->styleSheet() != sheet)
                w->setStyleSheet(sheet);
        } else if (c.kind == ui::ControlKind::ComboBox) {
            // Flat like the buttons. The drop-down button beside every chooser is its arrow,
            // so the box draws none of its own.
            const QColor back = color(c.backColor);
            const QString sheet = QString("QComboBox { background-color: %1; color: %2; border: 1px solid %3;"
                                          " padding: 0px 3px; }"
                                          "QComboBox::drop-down { width: 0px; border: none; }"
                                          "QComboBox::down-arrow { image: none; }")
                                      .arg(back.name(), color(c.foreColor).name(), back.darker(160).name());
            if (w->styleSheet() != sheet)
                w->setStyleSheet(sheet);
        } else if (c.kind == ui::ControlKind::TextBox) {
            // Flat like the buttons and choosers around it.
            const QColor back = color(c.backColor);
            const QString sheet = QString("QLineEdit { background-color: %1; color: %2; border: 1px solid %3;"
                                          " padding: 0px 1px; }")
                                      .arg(back.name(), color(c.foreColor).name(), back.darker(160).name());
            if (w->styleSheet() != sheet)
                w->setStyleSheet(sheet);
        } else {
            QPalette pal = w->palette();
            pal.setColor(QPalette::Window, color(c.backColor));
            pal.setColor(QPalette::Button, color(c.backColor));
            pal.setColor(QPalette::Base, color(c.backColor));
            pal.setColor(QPalette::WindowText, color(c.foreColor));
            pal.setColor(QPalette::ButtonText, color(c.foreColor));
            pal.setColor(QPalette::Text, color(c.foreColor));
            // A disabled label is greyed out, as the tax line is while taxes are deducted.
            const QColor grey = color(c.backColor).darker(175);
            pal.setColor(QPalette::Disabled, QPalette::WindowText, grey);
            pal.setColor(QPalette::Disabled, QPalette::Text, grey);
            // Like a font, a palette is passed down to the children: only a different one.
            if (w->palette() != pal)
                w->setPalette(pal);
            w->setAutoFillBackground(!c.transparent
                                     && (c.kind == ui::ControlKind::Label || c.kind == ui::ControlKind::Frame));
        }
    }
    if (changed(&ui::Control::tooltip))
        w->setToolTip(QString::fromStdString(c.tooltip));
    if (changed(&ui::Control::pointingHand)) {
        if (c.pointingHand)
            w->setCursor(Qt::PointingHandCursor);
        else
            w->unsetCursor();
    }
    if (changed(&ui::Control::raised) && c.raised)
        w->raise();
    if (changed(&ui::Control::enabled))
        w->setEnabled(c.enabled);
    if (changed(&ui::Control::tabStop)) {
        // Buttons, entry fields and choosers take the focus by Tab and by click.
        const bool focusable = c.kind == ui::ControlKind::Button || c.kind == ui::ControlKind::TextBox
            || c.kind == ui::ControlKind::ComboBox || c.kind == ui::ControlKind::CheckBox
            || c.kind == ui::ControlKind::Option || (c.kind == ui::ControlKind::ListBox && c.checkable);
        w->setFocusPolicy(focusable && c.tabStop ? Qt::StrongFocus : Qt::NoFocus);
    }

    const QString text = QString::fromStdString(c.text);
    if (m_pictured[ui::slot(c.id)]) {
        // The caption is the model's stand-in for the picture: not drawn over it.
        // Only a switch loads the picture again: a full refresh leaves the one it has.
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->icon().isNull() == c.pictureShown)
            b->setIcon(c.pictureShown ? pictureFor(c.id) : QIcon());
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        if (changed(&ui::Control::text))
            l->setText(text);
        if (changed(&ui::Control::align))
            l->setAlignment(alignment(c.align));
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (changed(&ui::Control::text))
            b->setText(text);
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (changed(&ui::Control::locked))
            e->setReadOnly(c.locked);
        // The limit is for typing: a longer text the model sets (a refused amount behind
        // its message) stands whole, and the limit comes back with the next shorter text.
        const int limit = c.maxLength > 0 ? c.maxLength : 32767;
        if (e->text() != text) {
            if (text.size() > e->maxLength())
                e->setMaxLength(static_cast<int>(text.size()));
            e->setText(text);
        }
        if (e->maxLength() != std::max(limit, static_cast<int>(text.size())))
            e->setMaxLength(std::max(limit, static_cast<int>(text.size())));
        if (changed(&ui::Control::align))
            e->setAlignment(alignment(c.align));
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (changed(&ui::Control::text))
            b->setText(text);
        // Set every time: the widget never changes its own state, the model decides.
        if (b->isChecked() != c.checked)
            b->setChecked(c.checked);
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
        if (changed(&ui::Control::text))
            group->setTitle(text);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        applyList(list, c, before);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        if (changed(&ui::Control::items)) {
            cb->clear();
            for (const auto& item : c.items)
                cb->addItem(QString::fromStdString(item));
        }
        if (cb->currentIndex() != c.selected)
            cb->setCurrentIndex(c.selected);
    }
    if (changed(&ui::Control::visible))
        w->setVisible(c.visible);
}

void MainWindow::applyList(QListWidget* list, const ui::Control& c, const ui::Control* before)
{
    const QSignalBlocker quiet(list);
    if (!before || before->items != c.items || before->align != c.align) {
        list->clear();
        for (const auto& entry : c.items) {
            auto* item = new QListWidgetItem(QString::fromStdString(entry), list);
            item->setTextAlignment(alignment(c.align));
            if (c.checkable)
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        }
    }
    // Whole rows only, the list ending just below its last full row rather than cutting
    // one in half.
    if (list->count() > 0) {
        const int frame = 2 * list->frameWidth();
        const int row = std::max(1, list->sizeHintForRow(0));
        const int rows = std::max(1, (px(c.height) - frame) / row);
        list->resize(px(c.width), std::min(px(c.height), frame + rows * row));
    }
    if (c.checkable) {
        // The check boxes show the marks; the highlight is the one selected line.
        for (int i = 0; i < list->count(); ++i) {
            const bool on = i < static_cast<int>(c.marked.size()) && c.marked[i];
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        }
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        if (c.selected >= 0 && c.selected < list->count())
            list->setCurrentRow(c.selected, QItemSelectionModel::ClearAndSelect);
        else
            list->clearSelection();
        return;
    }
    QItemSelectionModel* marks = list->selectionModel();
    QItemSelection shown;
    for (int i = 0; i < list->count(); ++i) {
        if (i < static_cast<int>(c.marked.size()) && c.marked[i]) {
            const QModelIndex at = list->model()->index(i, 0);
            shown.select(at, at);
        }
    }
    marks->select(shown, QItemSelectionModel::ClearAndSelect);
    if (c.selected >= 0 && c.selected < list->count()) {
        const QModelIndex at = list->model()->index(c.selected, 0);
        marks->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        list->scrollTo(at);
    } else {
        marks->clearCurrentIndex();
    }
}

void MainWindow::invalidate()
{
    m_applied.fill(std::nullopt);
    m_appliedMenus.fill(std::nullopt);
}

void MainWindow::refresh()
{
    m_refreshing = true;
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
    for (const auto& c : m_form.view()) {
        QWidget* w = widgetFor(c.id);
        if (!w)
            continue;
        auto& applied = m_applied[ui::slot(c.id)];
        if (applied && *applied == c)
            continue;
        apply(w, c, applied ? &*applied : nullptr);
        applied = c;
    }
    refreshMenus();
    syncFocus();
    m_refreshing = false;
}

void MainWindow::refreshMenus()
{
    for (const auto& m : m_form.menus()) {
        QMenu* menu = menuFor(m.id);
        auto& applied = m_appliedMenus[ui::slot(m.id)];
        if (!menu || (applied && *applied == m))
            continue;
        // Menus are a few lines long and change rarely: rebuilding is simpler than patching.
        menu->clear();
        for (const auto& item : m.items) {
            const QString caption = QString::fromStdString(item.caption);
            QAction* a = item.separator() ? menu->addSeparator() : menu->addAction(caption);
            a->setObjectName(QString::fromStdString(item.name()));
            a->setData(item.id.index);
            a->setVisible(item.visible);
            a->setEnabled(item.enabled);
            a->setCheckable(item.checked);
            a->setChecked(item.checked);
        }
        applied = m;
    }
}

void MainWindow::popUp(const ui::MenuRequest& request)
{
    QMenu* menu = menuFor(request.menu);
    if (!menu)
        return;
    refreshMenus();
    // Modal like the pop-ups of the model: the chosen line acts before the next event.
    QAction* chosen = menu->exec(mapToGlobal(QPoint(px(request.x), px(request.y))));
    if (chosen)
        m_form.menuClick({request.menu, chosen->data().toInt()});
    // Closing may open the next menu (the print options follow the invoice menu).
    m_form.menuClosed(request.menu);
    afterEvent();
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
        m_form.windowMoved(at.x() * kTwipsPerPixel, at.y() * kTwipsPerPixel);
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

void MainWindow::syncTimer()
{
    if (m_form.timerRunning() && !m_timer->isActive())
        m_timer->start();
    else if (!m_form.timerRunning() && m_timer->isActive())
        m_timer->stop();
}

void MainWindow::afterEvent()
{
    refresh();
    syncTimer();
    if (endIfRequested())
        return;
    if (auto request = m_form.takeMenuRequest())
        popUp(*request);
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
    if (auto combo = m_form.takeDropDownRequest())
        m_dropDownDue = combo;
    // Opened at the press, a list would take that press's release as a click beside it
    // and close again: it opens once the button is up.
    if (m_dropDownDue && QApplication::mouseButtons() == Qt::NoButton) {
        if (auto* box = qobject_cast<QComboBox*>(widgetFor(*std::exchange(m_dropDownDue, std::nullopt))))
            box->showPopup();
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
        // Tab, Shift+Tab or a click moved the focus: the model runs its lost- and
        // got-focus steps. A button given the focus by a press is left to that press
        // (pressTakesFocus): moving the model's focus twice would let a refused price
        // field accept its restored text on the second try and let the click through.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason && qobject_cast<QAbstractButton*>(w))
            break;
        if (!m_syncingFocus && !m_refreshing) {
            if (const auto id = controlOf(w)) {
                m_form.setFocus(*id);
                afterEvent();
            }
        }
        break;
    case QEvent::KeyPress:
        // The window sees every key before its controls.
        if (handleKey(static_cast<QKeyEvent*>(event)))
            return true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            if (event->type() == QEvent::MouseButtonPress && pressTakesFocus(button))
                return true;
            // Buttons, check boxes and options report their clicks themselves.
            break;
        }
        if (auto* list = qobject_cast<QListWidget*>(w->parentWidget()); list && w == list->viewport()) {
            // A click on the list's empty part is a click on the list: its reaction brings
            // back the current panel's line. It runs once the list has cleared its highlight
            // on this release (which the model hears as a selection change). Clicks on lines
            // come as the list's signals.
            const auto listId = controlOf(list);
            if (listId && event->type() == QEvent::MouseButtonRelease
                && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton
                && !list->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid()) {
                QTimer::singleShot(0, this, [this, id = *listId] {
                    m_form.click(id);
                    afterEvent();
                });
            }
            break;
        }
        const auto id = controlOf(w);
        if (!id)
            break;
        if (qobject_cast<QComboBox*>(w)) {
            // The combo boxes take no keyboard focus of their own; a press on one is its
            // focus arriving, as far as the window model is concerned.
            if (event->type() == QEvent::MouseButtonPress) {
                m_form.setFocus(*id);
                afterEvent();
            }
            break;
        }
        const ui::ControlId name = *id;
        if (event->type() == QEvent::MouseButtonPress) {
            if (const auto* press = static_cast<QMouseEvent*>(event); press->button() == Qt::LeftButton) {
                m_form.mouseDown(name, toMouseEvent(press->modifiers()));
                m_form.click(name);
                afterEvent();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_form.mouseUp(name);
                afterEvent();
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            m_form.doubleClick(name);
            afterEvent();
        } else {
            m_form.mouseMove(name);
            afterEvent();
        }
        // A label or frame does nothing with the mouse itself, so Qt would pass the event
        // on to the frame below, which would then see a click or move of its own.
        if (!qobject_cast<QLineEdit*>(w))
            return true;
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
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
