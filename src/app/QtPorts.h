// Qt implementations of the core's ports: real message, input and file boxes, the real
// screen and clock, the desktop's shell, text measured for the screen or a printer.
#pragma once

#include "ports/Clock.h"
#include "ports/Dialogs.h"
#include "ports/FileDialog.h"
#include "ports/Screen.h"
#include "ports/Settings.h"
#include "ports/Shell.h"
#include "ports/TextMetrics.h"

#include <QElapsedTimer>
#include <QFontMetricsF>

#include <array>
#include <functional>
#include <optional>

class QPaintDevice;
class QWidget;

namespace lumenar::app {

class QtDialogs : public ports::Dialogs {
public:
    // beforeShow runs before every dialog, so the window shows what the core holds.
    explicit QtDialogs(std::function<QWidget*()> parent = {}, std::function<void()> beforeShow = {});
    void setParent(std::function<QWidget*()> parent) { m_parent = std::move(parent); }
    void setBeforeShow(std::function<void()> beforeShow) { m_beforeShow = std::move(beforeShow); }

    ports::MsgAnswer message(const ports::Message& msg) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;

private:
    std::function<QWidget*()> m_parent;
    std::function<void()> m_beforeShow;
};

// Text measured for the screen, or for a printer or PDF writer at its resolution, so the
// same layout code serves both. On the screen 15 twips are one device-independent pixel,
// as in the window's layout; on a device a pixel is 1440 / its dots per inch.
class QtTextMetrics : public ports::TextMetrics {
public:
    // `device` (null: the screen) must outlive this object.
    explicit QtTextMetrics(const QPaintDevice* device = nullptr)
        : m_device(device)
    {
    }

    int textWidth(std::string_view text, const ports::Font& font) const override;
    int lineHeight(const ports::Font& font) const override;

private:
    // The metrics of the last font asked for: a document measures many texts in one font,
    // and building the metrics costs more than measuring a line.
    const QFontMetricsF& metrics(const ports::Font& font) const;

    const QPaintDevice* m_device;
    mutable std::optional<ports::Font> m_font;
    mutable std::optional<QFontMetricsF> m_metrics;
    // The advance of each character up to U+00FF in that font, measured once (negative:
    // not yet): a text of these characters is as wide as their advances together.
    mutable std::array<qreal, 256> m_advances{};
};

class QtScreen : public ports::Screen {
public:
    ports::ScreenSize size() const override;
    int textWidth(std::string_view text, std::string_view fontName, double points, bool bold) const override;
    void beep() override;

private:
    QtTextMetrics m_metrics;
};

class QtClock : public ports::Clock {
public:
    QtClock() { m_started.start(); }
    ports::DateTime now() const override;
    std::chrono::milliseconds monotonic() const override;

private:
    QElapsedTimer m_started;
};

// The desktop's open and save dialogs (Qt's own where the platform has none).
class QtFileDialog : public ports::FileDialog {
public:
    // beforeShow runs before every dialog, so the window shows what the core holds.
    explicit QtFileDialog(std::function<QWidget*()> parent = {}, std::function<void()> beforeShow = {});

    std::optional<std::filesystem::path> openFile(const ports::FileRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const ports::FileRequest& request) override;

private:
    std::optional<std::filesystem::path> run(const ports::FileRequest& request, bool save);

    std::function<QWidget*()> m_parent;
    std::function<void()> m_beforeShow;
};

// Documents and addresses through QDesktopServices, programs through QProcess.
class QtShell : public ports::Shell {
public:
    bool openFile(const std::filesystem::path& file) override;
    bool openAddress(const std::string& address) override;
    bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) override;
    ports::MailClient mailClient() override;
};

// Per-user settings under the organisation "Orvane", application "quarvex" (on Linux
// ~/.config/Orvane/quarvex.conf). The file is kept 0600: it holds the data file's password.
class QtSettings : public ports::Settings {
public:
    std::string value(const std::string& section, const std::string& key, const std::string& fallback) const override;
    void setValue(const std::string& section, const std::string& key, const std::string& value) override;
};

} // namespace lumenar::app
