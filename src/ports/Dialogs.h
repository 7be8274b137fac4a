// Message and input boxes as the core asks for them; the Qt adapter shows real dialogs,
// tests queue answers. No toolkit types here.
#pragma once

#include <optional>
#include <string>

namespace lumenar::ports {

enum class MsgIcon { None, Information, Warning, Question, Critical };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry };

struct Message {
    std::string text; // lines joined with '\n'
    std::string title = "Lumenar";
    MsgIcon icon = MsgIcon::Information;
    MsgButtons buttons = MsgButtons::Ok;
    // The answer whose button has the focus when the box opens; nullopt = the first button.
    std::optional<MsgAnswer> defaultButton;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows a modal message box and returns the button the user pressed. A Yes/No box
    // closed without an answer (Escape, the close box) returns Cancel: the user chose
    // neither, and nothing that hangs on the answer may go ahead.
    virtual MsgAnswer message(const Message& msg) = 0;
    // Shows a modal input box; nullopt when the user cancelled.
    virtual std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                             const std::string& defaultText) = 0;
};

} // namespace lumenar::ports
