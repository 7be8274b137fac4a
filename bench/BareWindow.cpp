// The yardstick for the launch benchmark: a bare Qt window program built the same way,
// which writes the ready file once its window is shown, and ends on a termination request.
#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(" Lumenar");
    window.resize(313, 278);
    window.show();
    if (const QString ready = qEnvironmentVariable("LUMENAR_READY_FILE"); !ready.isEmpty()) {
        QFile f(ready);
        if (f.open(QIODevice::WriteOnly))
            f.write("ready\n");
    }
    std::signal(SIGTERM, [](int) { std::_Exit(0); });
    return app.exec();
}
