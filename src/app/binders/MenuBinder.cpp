#include "app/binders/MenuBinder.h"

#include "ui/MainForm.h"

#include <QMenu>

namespace lumenar::app {

MenuBinder::MenuBinder(BinderHost& host, QWidget* window)
    : m_host(host)
    , m_window(window)
{
    for (const auto& m : m_host.form().menus()) {
        auto* menu = new QMenu(window);
        menu->setObjectName(QString::fromStdString(m.name()));
        m_menus[ui::slot(m.id)] = menu;
    }
}

void MenuBinder::refresh()
{
    for (const auto& m : m_host.form().menus()) {
        QMenu* menu = menuFor(m.id);
        auto& applied = m_applied[ui::slot(m.id)];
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

void MenuBinder::popUp(const ui::MenuRequest& request)
{
    QMenu* menu = menuFor(request.menu);
    if (!menu)
        return;
    refresh();
    // The menus' text is drawn at the window's size.
    const QFont font = zoomedFont();
    if (menu->font() != font)
        menu->setFont(font);
    // Modal like the pop-ups of the model: the chosen line acts before the next event.
    QAction* chosen = menu->exec(m_window->mapToGlobal(QPoint(px(request.x), px(request.y))));
    ui::MainForm& form = m_host.form();
    if (chosen)
        form.menuClick({request.menu, chosen->data().toInt()});
    // Closing may open the next menu (the print options follow the invoice menu).
    form.menuClosed(request.menu);
    m_host.afterEvent();
}

} // namespace lumenar::app
