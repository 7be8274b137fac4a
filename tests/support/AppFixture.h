// The whole program as main() builds it, in this process, for the window tests and the
// window benchmark: a new data file in fresh data and program folders, scripted dialogs
// (an unscripted question fails the test), settings in memory and a fixed screen that
// measures text in the real fonts, as the real window draws it. The
// first-start notice is already marked as seen, so start() goes straight to the window.
#pragma once

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/QtPorts.h"
#include "support/FakeClock.h"
#include "support/FakeDialogs.h"
#include "support/FakeFileDialog.h"
#include "support/FakePrinter.h"
#include "support/FakeScreen.h"
#include "support/FakeShell.h"
#include "support/FakeStart.h"
#include "support/TestKey.h"
#include "support/Widgets.h"
#include "ui/MainForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>

namespace lumenar::test {

// A screen of fixed size, 15360 x 11520 twips unless told otherwise; text widths from the
// fonts the widgets use.
class FixedScreen : public app::QtScreen {
public:
    ports::ScreenSize screen;
    ports::ScreenSize size() const override { return screen; }
};

class AppFixture {
public:
    FakeDialogs dialogs;
    FixedScreen screen;
    FakeSettings settings;
    FakeStartScreen startScreen;
    // The desktop: nothing a window test does opens a real editor or browser.
    FakeClock clock;
    FakeShell shell;
    // The shell the program uses: the recording one unless a test hands it the real one.
    ports::Shell* shellPort = &shell;
    FakeFileDialog fileDialog;
    // Nothing prints unless a test asks for the system's default printer (null here).
    FakePrinter fakePrinter;
    ports::Printer* printer = &fakePrinter;
    // The real help window, looking beside the test program, unless a test gives another.
    ports::HelpViewer* help = nullptr;

    AppFixture() { usePrivateRuntimeFolder(); }
    ~AppFixture() { stop(); }
    AppFixture(const AppFixture&) = delete;
    AppFixture& operator=(const AppFixture&) = delete;

    // Builds the program in new folders and runs its start-up; WindowShown when the main
    // window is up. Dialogs and settings start afresh (the settings a user chose stay with
    // `keepUserSettings`, as for the same user's next start); the messages of the start-up
    // are forgotten.
    app::Application::Start start(bool keepUserSettings = false)
    {
        stop();
        m_folders = std::make_unique<QTemporaryDir>();
        const std::filesystem::path root = QFile::encodeName(m_folders->path()).toStdString();
        m_startedIn = std::filesystem::current_path();
        dialogs = {};
        startScreen = {};
        shell = {};
        fileDialog = {};
        // The data file opens with a raw key: a real encrypted file, without the password's
        // key derivation at every start.
        if (!keepUserSettings)
            settings.values.clear();
        settings.values["Options/SHW"] = "100";
        settings.values["Options/DataFilePassword"] = kTestKey;
        m_app = std::make_unique<app::Application>(
            lifecycle::DataPaths{root / "data", root / "program", root.string() + "/"},
            app::Services{&dialogs, &screen, &settings, &startScreen, &clock, shellPort, &fileDialog, printer, help});
        const auto started = m_app->start();
        dialogs.messages.clear();
        return started;
    }

    // The clean end, as when the window closes; then back to the folder the test ran in
    // (the program makes its own folder the current one) and the folders are removed.
    void stop()
    {
        if (!m_app)
            return;
        m_app.reset();
        std::error_code ec;
        std::filesystem::current_path(m_startedIn, ec);
        m_folders.reset();
    }

    app::Application& application() const { return *m_app; }
    app::MainWindow* window() const { return m_app ? m_app->window() : nullptr; }
    ui::MainForm* form() const { return m_app ? m_app->form() : nullptr; }
    // The window's widget of control `id`; a missing one fails the running test function
    // only (see findControl).
    template <typename T>
    T* control(ui::ControlId id, std::source_location at = std::source_location::current()) const
    {
        return findControl<T>(window(), id, at);
    }

private:
    // The single-copy lock and socket go to a private folder of this process, not to the
    // user's own, where a running copy of the program could answer.
    static void usePrivateRuntimeFolder()
    {
        static QTemporaryDir runtime;
        static const bool set = [] {
            QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
            return true;
        }();
        (void)set;
    }

    std::unique_ptr<QTemporaryDir> m_folders;
    std::unique_ptr<app::Application> m_app;
    std::filesystem::path m_startedIn;
};

} // namespace lumenar::test
