// The per-user settings store (outside the data file): texts by section and key.
#pragma once

#include <string>

namespace lumenar::ports {

class Settings {
public:
    virtual ~Settings() = default;
    // The stored text, or fallback when the key is absent.
    virtual std::string value(const std::string& section, const std::string& key,
                              const std::string& fallback) const = 0;
    virtual void setValue(const std::string& section, const std::string& key, const std::string& value) = 0;
};

} // namespace lumenar::ports
