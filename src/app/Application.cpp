#include "app/Application.h"

#include "app/MainWindow.h"
#include "app/SingleInstance.h"
#include "lifecycle/SettingsKeys.h"
#include "lifecycle/ShutDown.h"
#include "lifecycle/Startup.h"
#include "ui/MainForm.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFont>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace lumenar::app {

namespace fs = std::filesystem;
using ports::MsgAnswer;
using ports::MsgButtons;

namespace {

// Test builds only: files through which the process tests see what the program does.
// A product build compiles these to nothing, so the variables have no effect there.
#ifdef LUMENAR_TEST_HOOKS
void testHook(const char* variable, const std::string& line)
{
    const QString file = qEnvironmentVariable(variable);
    if (file.isEmpty())
        return;
    QFile f(file);
    if (f.open(QIODevice::Append))
        f.write(QByteArray::fromStdString(line + "\n"));
}
#else
void testHook(const char*, const std::string&) {}
#endif

// Written by the signal handler, read by the event loop or at the safe points of start-up.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &byte, 1);
}

MsgAnswer cautiousAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return MsgAnswer::Ok;
    case MsgButtons::YesNo:
        return MsgAnswer::No;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
    case MsgButtons::RetryCancel:
        break;
    }
    return MsgAnswer::Cancel;
}

} // namespace

// Once the program is asked to end there is nobody to answer: every box, open or still to
// come, gets its most cautious answer (Cancel, No, OK), so the code waiting on it runs to
// a stop that writes nothing it was not already writing.
class Application::CautiousDialogs : public ports::Dialogs {
public:
    CautiousDialogs(ports::Dialogs& inner, const bool& ending)
        : m_inner(inner)
        , m_ending(ending)
    {
    }

    // The unclean-end question (the start-up's only Retry/Cancel box) was asked.
    bool uncleanEndAsked = false;

    MsgAnswer message(const ports::Message& msg) override
    {
        if (msg.buttons == MsgButtons::RetryCancel)
            uncleanEndAsked = true;
        if (!m_ending) {
            testHook("LUMENAR_DIALOG_LOG", msg.text.substr(0, msg.text.find('\n')));
            const MsgAnswer answer = m_inner.message(msg);
            if (!m_ending)
                return answer;
        }
        return cautiousAnswer(msg.buttons);
    }

    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override
    {
        if (m_ending)
            return std::nullopt;
        auto text = m_inner.input(prompt, title, defaultText);
        return m_ending ? std::nullopt : text;
    }

private:
    ports::Dialogs& m_inner;
    const bool& m_ending;
};

void Application::watchTerminationSignals()
{
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction sa = {};
    sa.sa_handler = onTerminationSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

Application::Application(lifecycle::DataPaths paths, Services services, QObject* parent)
    : QObject(parent)
    , m_paths(std::move(paths))
    , m_qtFileDialog([this] { return m_window.get(); },
                     [this] {
                         if (m_window)
                             m_window->refresh();
                     })
    , m_helpWindow([this] { return m_window.get(); })
    , m_screen(services.screen ? *services.screen : m_qtScreen)
    , m_clock(services.clock ? *services.clock : m_qtClock)
    , m_shell(services.shell ? *services.shell : m_qtShell)
    , m_fileDialog(services.fileDialog ? *services.fileDialog : m_qtFileDialog)
    , m_printer(services.printer ? *services.printer : m_qtPrinter)
    , m_help(services.help ? *services.help : m_helpWindow)
    , m_settings(services.settings ? *services.settings : m_qtSettings)
    , m_startScreen(services.startScreen ? *services.startScreen : m_startWindows)
    , m_dialogs(std::make_unique<CautiousDialogs>(services.dialogs ? *services.dialogs : m_qtDialogs, m_endRequested))
    , m_usesQtDialogs(services.dialogs == nullptr)
{
    if (g_signalPipe[0] >= 0) {
        m_signals = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
        connect(m_signals, &QSocketNotifier::activated, this, [this] { (void)terminationSignalled(); });
    }
}

Application::~Application()
{
    shutDown();
}

bool Application::terminationSignalled()
{
    bool any = false;
    char bytes[16];
    while (g_signalPipe[0] >= 0 && ::read(g_signalPipe[0], bytes, sizeof bytes) > 0)
        any = true;
    if (any)
        requestEnd();
    return m_endRequested;
}

void Application::requestEnd()
{
    if (m_endRequested)
        return;
    m_endRequested = true;
    // Closes the boxes waiting for an answer; CautiousDialogs answers in their place.
    for (int open = 0; open < 16; ++open) {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!box)
            break;
        box->reject();
    }
    if (m_phase == Phase::Running)
        QCoreApplication::quit();
}

Application::Start Application::start()
{
    m_single = std::make_unique<SingleInstance>(m_paths.dataFolder);
    switch (m_single->claim()) {
    case SingleInstance::Claim::HandedOver:
        m_phase = Phase::Ended;
        return Start::HandedOver;
    case SingleInstance::Claim::NoAnswer:
        m_phase = Phase::Ended;
        return Start::NoAnswer;
    case SingleInstance::Claim::First:
        break;
    }
    connect(m_single.get(), &SingleInstance::raiseRequested, this, &Application::raiseWindow);

    m_phase = Phase::StartingUp;
    if (terminationSignalled()) {
        endStartUp();
        return Start::Ended;
    }
    m_startup = std::make_unique<lifecycle::Startup>(m_paths, lifecycle::settings::dataFilePassword(m_settings),
                                                     LUMENAR_VERSION, *m_dialogs, m_settings, m_startScreen);
    lifecycle::StartOutcome outcome = m_startup->run();
    for (;;) {
        if (terminationSignalled()) {
            endStartUp();
            return Start::Ended;
        }
        if (outcome == lifecycle::StartOutcome::Exit) {
            m_startup.reset();
            m_startScreen.setBusy(false);
            m_startScreen.closeStart();
            m_phase = Phase::Ended;
            return Start::Ended;
        }
        auto built = enterProgramFolder();
        if (built)
            built = buildWindow();
        if (built)
            break;
        // An error while the window is built is a start-up error like any other.
        m_window.reset();
        m_form.reset();
        outcome = m_startup->windowFailed(built.error());
    }
    showWindow();
    return Start::WindowShown;
}

base::Result<void> Application::enterProgramFolder()
{
    // The program folder is the current folder while the program runs (the help file and
    // the other files beside the program are found there).
    std::error_code ec = lifecycle::makePrivateFolders(m_paths.programFolder);
    if (!ec)
        fs::current_path(m_paths.programFolder, ec);
    if (ec)
        return base::fileError(ec, "Cannot use the program folder " + m_paths.programFolder.string());
    return {};
}

base::Result<void> Application::buildWindow()
{
    // The window's text font is the desktop's own: the text invoice measures descriptions
    // in it.
    const QFont font = QApplication::font();
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 9.0;
    const ports::Font windowFont{font.family().toStdString(), points, font.bold(), font.italic()};
    store::Database& db = m_startup->database();
    m_dataUtilities =
        std::make_unique<lifecycle::DataUtilities>(db, m_paths, lifecycle::settings::dataFilePassword(m_settings));
    m_dataUtilities->setBusyPointer([this](bool busy) { m_startScreen.setBusy(busy); });
    m_form = std::make_unique<ui::MainForm>(db, *m_dialogs, m_screen,
                                            documents::DocumentServices{m_clock, m_screenText, windowFont, m_shell,
                                                                        m_fileDialog, m_printer, m_paths.programFolder,
                                                                        &m_drawingRaster},
                                            ui::ToolServices{m_shell, m_help, *m_dataUtilities}, &m_settings);
    if (auto r = lifecycle::markRunning(db, m_paths); !r)
        return r;
    if (auto r = m_form->loadDataFile(); !r)
        return r;
    m_window = std::make_unique<MainWindow>(*m_form);
    return {};
}

void Application::endStartUp()
{
    // The user never finished answering the unclean-end question, whose flag start-up had
    // already cleared: put it back so the next start asks again.
    if (m_startup && m_dialogs->uncleanEndAsked && m_startup->database().isOpen())
        (void)lifecycle::markRunning(m_startup->database(), m_paths);
    m_startup.reset(); // closes the data file; the clean end is for a window that ran
    m_startScreen.setBusy(false);
    m_startScreen.closeStart();
    m_phase = Phase::Ended;
}

void Application::showWindow()
{
    if (m_usesQtDialogs) {
        m_qtDialogs.setParent([this] { return m_window.get(); });
        m_qtDialogs.setBeforeShow([this] {
            if (m_window)
                m_window->refresh();
        });
    }
    m_form->show();
    m_window->refresh();
    m_window->show();
    m_startScreen.setBusy(false);
    m_startScreen.closeStart();
    m_phase = Phase::Running;
    testHook("LUMENAR_READY_FILE", "ready");
    if (m_raisePending)
        raiseWindow();
    // A data-file failure while the window was built asks for the end: the clean one, as
    // the window now runs.
    if (m_form->endRequested())
        requestEnd();
}

void Application::raiseWindow()
{
    if (m_phase != Phase::Running) {
        // Asked during start-up: the window comes forward when it is shown anyway.
        m_raisePending = true;
        return;
    }
    m_raisePending = false;
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
    testHook("LUMENAR_RAISE_LOG", "raised");
}

int Application::exec()
{
    if (m_phase != Phase::Running)
        return 0;
    if (!terminationSignalled())
        QApplication::exec();
    shutDown();
    return 0;
}

void Application::shutDown()
{
    if (m_phase != Phase::Running)
        return;
    m_phase = Phase::Ended;
    if (m_usesQtDialogs) {
        m_qtDialogs.setParent({});
        m_qtDialogs.setBeforeShow({});
    }
    // Later copies wait for the lock until the backup copy is written.
    m_single->stopAnswering();
    const int priceList = m_form->priceListIndex();
    m_window.reset();
    (void)lifecycle::ShutDown(m_startup->database(), m_paths, priceList);
    m_form.reset();
    m_startup.reset();
}

} // namespace lumenar::app
