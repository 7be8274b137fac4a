// In-memory settings and a start screen that records what was shown.
#pragma once

#include "ports/Settings.h"
#include "ports/StartScreen.h"

#include <map>
#include <string>

namespace lumenar::test {

// Both fakes keep their state in public members, so a test can seed it before the code under test
// runs and read it afterwards; nothing is written to disk or drawn.
class FakeSettings : public ports::Settings {
public:
    std::map<std::string, std::string> values; // "section/key" -> value

    std::string value(const std::string& section, const std::string& key, const std::string& fallback) const override
    {
        // The fallback answers only for an absent key: a stored empty string comes back as it is,
        // and a lookup adds no entry.
        auto it = values.find(section + "/" + key);
        return it == values.end() ? fallback : it->second;
    }
    void setValue(const std::string& section, const std::string& key, const std::string& value) override
    {
        values[section + "/" + key] = value;
    }
};

class FakeStartScreen : public ports::StartScreen {
public:
    bool start = false;
    bool startMsg = false;
    // Closing the message leaves this count alone, so a message already closed can still be
    // detected.
    int startMsgShownCount = 0;
    double paused = 0;

    void showStart() override { start = true; }
    void hideStart() override { start = false; }
    // Leaves the same state as hideStart(), so a test cannot tell the two apart.
    void closeStart() override { start = false; }
    bool startVisible() const override { return start; }
    void showStartMsg() override
    {
        startMsg = true;
        ++startMsgShownCount;
    }
    void closeStartMsg() override { startMsg = false; }
    bool startMsgShown() const override { return startMsg; }
    void setBusy(bool) override {}
    // Returns at once and adds up the requests: pauses of 1 and 0.5 leave 1.5.
    void pause(double seconds) override { paused += seconds; }
};

} // namespace lumenar::test
