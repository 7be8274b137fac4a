// Scripted FileDialog port: queued choices, recorded requests. A dialog that nobody
// scripted fails the running test and names its title, as FakeDialogs does.
#pragma once

#include "ports/FileDialog.h"
#include "support/FakeDialogs.h"

#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

namespace lumenar::test {

class FakeFileDialog : public ports::FileDialog {
public:
    struct Shown {
        bool save = false;
        ports::FileRequest request;
    };

    // Open and save dialogs take their answers from one queue, in the order they open.
    std::deque<std::optional<std::filesystem::path>> answers; // nullopt = the user cancels
    std::vector<Shown> shown;

    std::optional<std::filesystem::path> openFile(const ports::FileRequest& request) override
    {
        return answer(false, request);
    }
    std::optional<std::filesystem::path> saveFile(const ports::FileRequest& request) override
    {
        return answer(true, request);
    }

private:
    std::optional<std::filesystem::path> answer(bool save, const ports::FileRequest& request)
    {
        shown.push_back({save, request});
        if (answers.empty()) {
            FakeDialogs::fail(std::string("unscripted ") + (save ? "save" : "open") + " dialog: \"" + request.title
                              + "\"");
            return std::nullopt;
        }
        auto chosen = answers.front();
        answers.pop_front();
        return chosen;
    }
};

} // namespace lumenar::test
