// Dialogs without a test framework, for the window tests and the benchmarks: they record
// every message and answer OK, or the next queued answer.
#pragma once

#include "ports/Dialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace lumenar::test {

class QuietDialogs : public ports::Dialogs {
public:
    std::vector<ports::Message> messages;
    std::deque<ports::MsgAnswer> answers;

    ports::MsgAnswer message(const ports::Message& msg) override
    {
        messages.push_back(msg);
        if (msg.buttons == ports::MsgButtons::Ok || answers.empty())
            return msg.buttons == ports::MsgButtons::Ok ? ports::MsgAnswer::Ok : ports::MsgAnswer::Cancel;
        auto a = answers.front();
        answers.pop_front();
        return a;
    }
    std::optional<std::string> input(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

} // namespace lumenar::test
