// Scripted Dialogs port: queued answers, recorded messages. A dialog nobody scripted
// fails the test and names its text.
#pragma once

#include "ports/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace lumenar::test {

class FakeDialogs : public ports::Dialogs {
public:
    std::vector<ports::Message> messages;
    std::deque<ports::MsgAnswer> answers;
    std::deque<std::optional<std::string>> inputs;
    std::vector<std::string> prompts;

    ports::MsgAnswer message(const ports::Message& msg) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;

    // Text of the last message shown, "" when none.
    std::string lastText() const { return messages.empty() ? std::string() : messages.back().text; }
};

} // namespace lumenar::test
