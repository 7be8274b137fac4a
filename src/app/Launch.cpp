#include "app/Launch.h"

#include "app/MainWindow.h"
#include "app/QtPorts.h"
#include "app/SingleInstance.h"
#include "app/StartWindows.h"
#include "lifecycle/Startup.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStyleFactory>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace lumenar::app {

namespace {

constexpr const char* kDefaultPassword = "QWPLM-417-ZRD";

QString option(const QStringList& args, const QString& name, const char* env)
{
    QCommandLineParser parser;
    parser.addOption({"data-folder", "Folder of the data file and its backup copy.", "dir"});
    parser.addOption({"program-folder", "Folder of the patterns, comments and text files.", "dir"});
    parser.parse(args);
    if (parser.isSet(name))
        return parser.value(name);
    return qEnvironmentVariable(env);
}

int g_signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &byte, 1);
}

// A termination request (logout, system shut-down, kill) ends the program the clean way,
// so the data file is closed and the backup copy refreshed. The handler only writes to a
// pipe; the event loop does the rest.
void quitCleanlyOnSignals(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        notifier->setEnabled(false);
        char byte;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &byte, 1);
        app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

} // namespace

lifecycle::DataPaths resolvePaths(const QStringList& args)
{
    const QString home = QDir::homePath();
    const QString fallback = QDir(home).filePath("Lumenar");
    QString data = option(args, "data-folder", "LUMENAR_DATA_FOLDER");
    QString program = option(args, "program-folder", "LUMENAR_PROGRAM_FOLDER");
    if (data.isEmpty())
        data = fallback;
    if (program.isEmpty()) {
        const QString exeDir = QCoreApplication::applicationDirPath();
        program = QFileInfo(exeDir).isWritable() ? exeDir : fallback;
    }
    lifecycle::DataPaths paths;
    paths.dataFolder = QDir(data).absolutePath().toStdString();
    paths.programFolder = QDir(program).absolutePath().toStdString();
    paths.driveRoot = (home.endsWith('/') ? home : home + '/').toStdString();
    return paths;
}

int runLumenar(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("Lumenar");
    QApplication::setApplicationVersion(LUMENAR_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    QCommandLineParser parser;
    parser.setApplicationDescription("Glass-block panel estimating and invoicing.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({"data-folder", "Folder of the data file and its backup copy (default ~/Lumenar).", "dir"});
    parser.addOption({"program-folder", "Folder of the patterns, comments and text files.", "dir"});
    parser.process(app);

    const lifecycle::DataPaths paths = resolvePaths(app.arguments());
    SingleInstance single(QString::fromStdString(paths.dataFolder.string()));
    if (single.raiseRunningCopy())
        return 0;
    single.listen();

    QtSettings settings;
    QtDialogs dialogs;
    StartWindows startWindows;
    QtScreen screen;
    const std::string password = settings.value("Options", "DataFilePassword", kDefaultPassword);

    lifecycle::Startup startup(paths, password, LUMENAR_VERSION, dialogs, settings, startWindows);
    if (startup.run() == lifecycle::StartOutcome::Exit)
        return 0;
    store::Database db = std::move(startup.database());
    (void)lifecycle::markRunning(db);

    ui::MainForm form(dialogs, screen);
    if (auto r = form.attachDataFile(db); !r) {
        startWindows.hideStart();
        startWindows.setBusy(false);
        dialogs.message({std::to_string(r.error().number) + " " + r.error().message
                             + "\n\nAn Unexpected Error has occured while loading.",
                         "Lumenar", ports::MsgIcon::Warning});
        return 0;
    }
    MainWindow window(form);
    dialogs.setParent([&window] { return &window; });
    dialogs.setBeforeShow([&window] { window.refresh(); });
    QObject::connect(&single, &SingleInstance::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
        if (const QString log = qEnvironmentVariable("LUMENAR_RAISE_LOG"); !log.isEmpty()) {
            QFile f(log);
            if (f.open(QIODevice::Append))
                f.write("raised\n");
        }
    });
    form.show();
    window.refresh();
    window.show();
    startWindows.setBusy(false);
    startWindows.closeStart();
    quitCleanlyOnSignals(app);
    // Lets tests and scripts know the window is up.
    if (const QString ready = qEnvironmentVariable("LUMENAR_READY_FILE"); !ready.isEmpty()) {
        QFile f(ready);
        if (f.open(QIODevice::WriteOnly))
            f.write("ready\n");
    }

    const int rc = app.exec();
    // A failure while ending leaves the running flag set; the next start then offers recovery.
    (void)lifecycle::ShutDown(db, paths, form.priceListIndex());
    return rc;
}

} // namespace lumenar::app
