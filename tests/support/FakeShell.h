// A Shell port that records what it was asked to open or start and starts nothing.
#pragma once

#include "ports/Shell.h"

#include <filesystem>
#include <string>
#include <vector>

namespace lumenar::test {

class FakeShell : public ports::Shell {
public:
    struct Started {
        std::filesystem::path program;
        std::vector<std::string> arguments;
    };

    std::vector<std::filesystem::path> openedFiles;
    std::vector<std::string> openedAddresses;
    std::vector<Started> started;
    // What every request answers; false plays a desktop that cannot do it.
    bool succeed = true;

    // Like the desktop's, a file that does not exist fails (and is still recorded).
    bool openFile(const std::filesystem::path& file) override
    {
        openedFiles.push_back(file);
        std::error_code ec;
        return succeed && std::filesystem::exists(file, ec);
    }
    bool openAddress(const std::string& address) override
    {
        openedAddresses.push_back(address);
        return succeed;
    }
    bool startDetached(const std::filesystem::path& program, const std::vector<std::string>& arguments) override
    {
        started.push_back({program, arguments});
        return succeed;
    }
    // What the desktop says of its mail program.
    ports::MailClient mail = ports::MailClient::Ready;
    ports::MailClient mailClient() override { return mail; }
};

} // namespace lumenar::test
