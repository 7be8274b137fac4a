// What the desktop does for the program: open a document or a web address in the user's
// application for it, start another program. No toolkit types here.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumenar::ports {

// Whether the desktop can start a mail to send a file.
enum class MailClient {
    Ready,         // a mail program is set up for mailto: addresses
    NotSetUp,      // the desktop has none
    HelperMissing, // the desktop's helpers (xdg-email, xdg-mime: package xdg-utils) are missing
};

class Shell {
public:
    virtual ~Shell() = default;
    // Opens `file` with the desktop's application for its type (the user's text editor for
    // "Comments.txt"). Returns once that is under way, not when the application ends; false
    // when the file does not exist or the desktop could not hand it on.
    [[nodiscard]] virtual bool openFile(const std::filesystem::path& file) = 0;
    // Opens a web address ("https://www.orvane.example/") in the user's browser; false when
    // the desktop could not hand it on.
    [[nodiscard]] virtual bool openAddress(const std::string& address) = 0;
    // Starts `program` with `arguments` (each passed as one argument, blanks and all),
    // detached: it is not waited for and outlives this program. A bare name is looked up
    // on the PATH. False when it could not be started (missing, not executable).
    [[nodiscard]] virtual bool startDetached(const std::filesystem::path& program,
                                             const std::vector<std::string>& arguments) = 0;
    // Asks the desktop, without starting anything, whether it has a mail program.
    virtual MailClient mailClient() = 0;
};

} // namespace lumenar::ports
