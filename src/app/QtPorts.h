// Qt implementations of the core's ports: real message and input boxes, the real screen.
#pragma once

#include "ports/Dialogs.h"
#include "ports/Screen.h"
#include "ports/Settings.h"

#include <functional>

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

class QtScreen : public ports::Screen {
public:
    ports::ScreenSize size() const override;
    int textWidth(std::string_view text, std::string_view fontName, double points, bool bold) const override;
};

// Per-user settings under the organisation "Orvane", application "quarvex" (on Linux
// ~/.config/Orvane/quarvex.conf). The file is kept 0600: it holds the data file's password.
class QtSettings : public ports::Settings {
public:
    std::string value(const std::string& section, const std::string& key, const std::string& fallback) const override;
    void setValue(const std::string& section, const std::string& key, const std::string& value) override;
};

} // namespace lumenar::app
