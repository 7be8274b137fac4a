#include "support/FakeDialogs.h"

#include <gtest/gtest.h>

namespace lumenar::test {

ports::MsgAnswer FakeDialogs::message(const ports::Message& msg)
{
    messages.push_back(msg);
    if (msg.buttons == ports::MsgButtons::Ok)
        return ports::MsgAnswer::Ok;
    if (answers.empty()) {
        ADD_FAILURE() << "unscripted message box: " << msg.text;
        return ports::MsgAnswer::Cancel;
    }
    auto a = answers.front();
    answers.pop_front();
    return a;
}

std::optional<std::string> FakeDialogs::input(const std::string& prompt, const std::string&, const std::string&)
{
    prompts.push_back(prompt);
    if (inputs.empty()) {
        ADD_FAILURE() << "unscripted input box: " << prompt;
        return std::nullopt;
    }
    auto a = inputs.front();
    inputs.pop_front();
    return a;
}

} // namespace lumenar::test
