// Check boxes and option buttons: their state is the model's alone.
#include "app/binders/ControlBinder.h"

#include "ui/MainForm.h"

#include <QCheckBox>
#include <QRadioButton>

namespace lumenar::app {

namespace {

// A click is reported, never acted on by the widget itself.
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

class CheckBinder final : public ControlBinder {
public:
    using ControlBinder::ControlBinder;

    QWidget* create(const ui::Control& c, QWidget* parent) override
    {
        QAbstractButton* b = c.kind == ui::ControlKind::CheckBox
            ? static_cast<QAbstractButton*>(new ModelCheckBox(parent))
            : new ModelOption(parent);
        b->setCheckable(true);
        // Close beside its box: the captions fill their width in the substitute fonts.
        b->setStyleSheet("spacing: 2px;");
        BinderHost& h = host();
        QObject::connect(b, &QAbstractButton::clicked, b, [&h, n = c.id] {
            h.form().click(n);
            h.afterEvent();
        });
        return b;
    }

    // The box reports its clicks itself.
    bool mouse(QWidget*, ui::ControlId, const QMouseEvent*) override { return false; }

protected:
    bool takesFocus(const ui::Control&) const override { return true; }

    void showContent(QWidget* w, const ui::Control& c, const ui::Control* before) override
    {
        auto* b = static_cast<QAbstractButton*>(w);
        if (changed(c, before, &ui::Control::text))
            b->setText(QString::fromStdString(c.text));
        // Set every time: the widget never changes its own state, the model decides.
        if (b->isChecked() != c.checked)
            b->setChecked(c.checked);
    }
};

} // namespace

std::unique_ptr<ControlBinder> makeCheckBinder(BinderHost& host)
{
    return std::make_unique<CheckBinder>(host);
}

} // namespace lumenar::app
