// The one composition root: builds the whole program for main() and for the window tests
// alike: the ports, the single running copy, the start-up, the window model and its
// window, the handling of termination requests and the clean end.
#pragma once

#include "app/HelpWindow.h"
#include "app/QtDrawingRaster.h"
#include "app/QtPorts.h"
#include "app/QtPrinter.h"
#include "app/StartWindows.h"
#include "base/Result.h"
#include "lifecycle/DataPaths.h"
#include "lifecycle/DataUtilities.h"

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace lumenar::lifecycle {
class Startup;
}
namespace lumenar::ui {
class MainForm;
}

namespace lumenar::app {

class MainWindow;
class SingleInstance;

// Ports the program reaches the user and the system through; a null pointer means the
// real Qt one. Tests pass fakes; the objects must outlive the Application.
struct Services {
    ports::Dialogs* dialogs = nullptr;
    ports::Screen* screen = nullptr;
    ports::Settings* settings = nullptr;
    ports::StartScreen* startScreen = nullptr;
    const ports::Clock* clock = nullptr;
    ports::Shell* shell = nullptr;
    ports::FileDialog* fileDialog = nullptr;
    ports::Printer* printer = nullptr;
    ports::HelpViewer* help = nullptr;
};

class Application : public QObject {
    Q_OBJECT
public:
    enum class Start {
        WindowShown, // the main window is up; exec() or the test takes over
        HandedOver,  // another copy runs for this data folder and was asked to come forward
        NoAnswer,    // another copy holds the data folder but never answered
        Ended,       // start-up ended the program (its messages shown) or was asked to end
    };

    // Needs a QApplication. Nothing runs before start().
    explicit Application(lifecycle::DataPaths paths, Services services = {}, QObject* parent = nullptr);
    // Runs the clean end when the window was shown and it has not run yet.
    ~Application() override;

    // The start-up from the single-copy check to the shown main window.
    Start start();
    // The event loop until the window closes or the program is asked to end, then the
    // clean end. Returns the exit code.
    int exec();
    // The clean end (price list and clean-end flag stored, data file closed, backup copy
    // refreshed), once. Failures end it silently: the next start then offers recovery.
    void shutDown();

    // A termination request: during start-up every open or later question gets its most
    // cautious answer, nothing more is written and the data file is closed without the
    // clean end; once the window runs, it ends the clean way.
    void requestEnd();
    bool endRequested() const { return m_endRequested; }

    MainWindow* window() const { return m_window.get(); }
    ui::MainForm* form() const { return m_form.get(); }
    const lifecycle::DataPaths& paths() const { return m_paths; }

    // Process-wide, called before the QApplication exists: from here on SIGTERM, SIGINT
    // and SIGHUP are only noted; the Application acts on them at a safe point.
    static void watchTerminationSignals();

private:
    enum class Phase { Idle, StartingUp, Running, Ended };
    class CautiousDialogs;

    base::Result<void> enterProgramFolder();
    base::Result<void> buildWindow();
    void endStartUp();
    void showWindow();
    void raiseWindow();
    bool terminationSignalled();

    lifecycle::DataPaths m_paths;
    QtDialogs m_qtDialogs;
    QtScreen m_qtScreen;
    QtSettings m_qtSettings;
    QtClock m_qtClock;
    QtShell m_qtShell;
    QtFileDialog m_qtFileDialog;
    QtPrinter m_qtPrinter;
    QtDrawingRaster m_drawingRaster;
    HelpWindow m_helpWindow;
    QtTextMetrics m_screenText;
    StartWindows m_startWindows;
    ports::Screen& m_screen;
    const ports::Clock& m_clock;
    ports::Shell& m_shell;
    ports::FileDialog& m_fileDialog;
    ports::Printer& m_printer;
    ports::HelpViewer& m_help;
    ports::Settings& m_settings;
    ports::StartScreen& m_startScreen;
    std::unique_ptr<CautiousDialogs> m_dialogs;
    bool m_usesQtDialogs;

    std::unique_ptr<SingleInstance> m_single;
    std::unique_ptr<lifecycle::Startup> m_startup;
    std::unique_ptr<lifecycle::DataUtilities> m_dataUtilities;
    std::unique_ptr<ui::MainForm> m_form;
    std::unique_ptr<MainWindow> m_window;
    QSocketNotifier* m_signals = nullptr;
    Phase m_phase = Phase::Idle;
    bool m_endRequested = false;
    bool m_raisePending = false;
};

} // namespace lumenar::app
