#include "app/MainWindow.h"
#include "app/QtPorts.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setApplicationName("Lumenar");

    lumenar::app::QtScreen screen;
    lumenar::app::QtDialogs dialogs;
    lumenar::ui::MainForm form(dialogs, screen);
    lumenar::app::MainWindow window(form);
    dialogs.setParent([&window] { return &window; });
    dialogs.setBeforeShow([&window] { window.refresh(); });
    form.show();
    window.refresh();
    window.show();
    return app.exec();
}
