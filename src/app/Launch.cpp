#include "app/Launch.h"

#include "app/Application.h"
#include "lifecycle/DataPaths.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStyleFactory>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace lumenar::app {

namespace fs = std::filesystem;

void disableCoreDumps()
{
    const struct rlimit none = {0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

namespace {

// The raw bytes of the arguments and variables the folders come from, and what the system
// says about home, the executable and the current folder.
lifecycle::PathSources pathSources(int argc, char** argv)
{
    lifecycle::PathSources s;
    for (int i = 1; i < argc; ++i)
        s.arguments.emplace_back(argv[i]);
    auto variable = [](const char* name) -> std::optional<std::string> {
        if (const char* v = ::getenv(name))
            return std::string(v);
        return std::nullopt;
    };
    s.dataFolderEnv = variable(lifecycle::kDataFolderEnv);
    s.programFolderEnv = variable(lifecycle::kProgramFolderEnv);
    if (const char* home = ::getenv("HOME"); home && *home)
        s.home = home;
    else
        s.home = QFile::encodeName(QDir::homePath()).toStdString();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    s.executableFolder =
        ec ? fs::path(QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString()) : exe.parent_path();
    s.executableFolderWritable = ::access(s.executableFolder.c_str(), W_OK) == 0;
    s.installedCopy = fs::is_directory(s.executableFolder / ".." / "share" / "lumenar", ec);
    s.currentFolder = fs::current_path(ec);
    return s;
}

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription("Glass-block panel estimating and invoicing.");
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({QString::fromLatin1(lifecycle::kDataFolderOption.data()),
                      QString("Folder of the data file and its backup copy (or %1; default ~/Lumenar).")
                          .arg(lifecycle::kDataFolderEnv),
                      "dir"});
    parser.addOption(
        {QString::fromLatin1(lifecycle::kProgramFolderOption.data()),
         QString("Folder of the patterns, comments and text-file invoices (or %1).").arg(lifecycle::kProgramFolderEnv),
         "dir"});
}

// --help and --version answered on the terminal before any display is opened, so they
// work from a text console, over ssh and for tools that read them. Anything the parser
// refuses (a typo, Qt's own options) goes on to the full parse, which says what is wrong.
std::optional<int> answerWithoutWindow(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    addOptions(parser);
    if (!parser.parse(arguments))
        return std::nullopt;
    if (parser.isSet("help")) {
        const QString program = argc > 0 ? QFileInfo(arguments.first()).fileName() : QString("lumenar");
        std::fputs(parser.helpText().replace("<executable_name>", program).toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (parser.isSet("version")) {
        std::fputs("Lumenar " LUMENAR_VERSION "\n", stdout);
        return 0;
    }
    return std::nullopt;
}

} // namespace

int runLumenar(int argc, char** argv)
{
    if (const auto answered = answerWithoutWindow(argc, argv))
        return *answered;

    // Before the first window: a termination request at any later moment ends cleanly.
    Application::watchTerminationSignals();

    QApplication qt(argc, argv);
    QApplication::setApplicationName("Lumenar");
    QApplication::setApplicationVersion(LUMENAR_VERSION);
    QApplication::setStyle(QStyleFactory::create("Fusion"));

    QCommandLineParser parser;
    addOptions(parser);
    parser.process(qt);

    // The folders from the bytes given, not from the decoded text: a name that is not
    // valid UTF-8 would not survive decoding. QApplication has taken its own options out.
    Application app(lifecycle::resolveDataPaths(pathSources(argc, argv)));
    switch (app.start()) {
    case Application::Start::WindowShown:
        return app.exec();
    case Application::Start::NoAnswer:
        return 1;
    case Application::Start::HandedOver:
    case Application::Start::Ended:
        break;
    }
    return 0;
}

} // namespace lumenar::app
