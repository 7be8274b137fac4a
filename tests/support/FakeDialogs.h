// Scripted Dialogs port for the core tests, the window tests and the benchmarks: queued
// answers, recorded messages. A question or input box that nobody scripted fails the
// running test and names its text. No test framework is included here: each kind of test
// program installs its own way of failing (support/TestSupport.cpp for GoogleTest,
// support/QtTestDialogs.cpp for QtTest); a program without one stops, as a benchmark should.
#pragma once

#include "ports/Dialogs.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumenar::test {

class FakeDialogs : public ports::Dialogs {
public:
    // Called with a description of the fault; it may return, and the dialog then answers
    // Cancel (or cancels the input box).
    using FailureHandler = void (*)(const std::string& what);
    static void setFailureHandler(FailureHandler handler) { handlerSlot() = handler; }

    std::vector<ports::Message> messages;
    std::deque<ports::MsgAnswer> answers;
    std::deque<std::optional<std::string>> inputs; // nullopt = the user cancels
    std::vector<std::string> prompts;
    std::vector<std::string> proposals; // each input box's proposed answer
    // Runs as each message box opens, to look at what stands behind it.
    std::function<void(const ports::Message&)> onMessage;

    // An Ok-only box answers Ok by itself; any other takes the next queued answer, which
    // must be one of its buttons.
    ports::MsgAnswer message(const ports::Message& msg) override
    {
        messages.push_back(msg);
        if (onMessage)
            onMessage(msg);
        if (msg.buttons == ports::MsgButtons::Ok)
            return ports::MsgAnswer::Ok;
        if (answers.empty()) {
            fail("unscripted question: \"" + msg.text + "\"");
            return ports::MsgAnswer::Cancel;
        }
        const auto answer = answers.front();
        answers.pop_front();
        if (!offers(msg.buttons, answer)) {
            fail("scripted answer is not a button of the question \"" + msg.text + "\"");
            return ports::MsgAnswer::Cancel;
        }
        return answer;
    }

    std::optional<std::string> input(const std::string& prompt, const std::string&,
                                     const std::string& proposed) override
    {
        prompts.push_back(prompt);
        proposals.push_back(proposed);
        if (inputs.empty()) {
            fail("unscripted input box: \"" + prompt + "\"");
            return std::nullopt;
        }
        auto answer = inputs.front();
        inputs.pop_front();
        return answer;
    }

    // Text of the last message shown, "" when none.
    std::string lastText() const { return messages.empty() ? std::string() : messages.back().text; }

    // Reports a fault of the test's script through the installed handler; the other
    // scripted dialogs (FakeFileDialog) report theirs here too.
    static void fail(const std::string& what) { handlerSlot()(what); }

private:
    static bool offers(ports::MsgButtons buttons, ports::MsgAnswer a)
    {
        using ports::MsgAnswer;
        switch (buttons) {
        case ports::MsgButtons::Ok:
            return a == MsgAnswer::Ok;
        case ports::MsgButtons::OkCancel:
            return a == MsgAnswer::Ok || a == MsgAnswer::Cancel;
        case ports::MsgButtons::YesNo: // Cancel: the box closed without an answer
            return a == MsgAnswer::Yes || a == MsgAnswer::No || a == MsgAnswer::Cancel;
        case ports::MsgButtons::YesNoCancel:
            return a == MsgAnswer::Yes || a == MsgAnswer::No || a == MsgAnswer::Cancel;
        case ports::MsgButtons::RetryCancel:
            return a == MsgAnswer::Retry || a == MsgAnswer::Cancel;
        }
        return false;
    }

    static void stopProgram(const std::string& what)
    {
        std::fprintf(stderr, "FakeDialogs: %s\n", what.c_str());
        std::abort();
    }

    static FailureHandler& handlerSlot()
    {
        static FailureHandler handler = &stopProgram;
        return handler;
    }
};

} // namespace lumenar::test
