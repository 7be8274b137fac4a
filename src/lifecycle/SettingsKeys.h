// Where the per-user settings live and the keys the program reads and writes there, with
// their defaults. The data file's password is one of them: never log or show it. No Qt.
#pragma once

#include "ports/Settings.h"

#include <string>

namespace lumenar::lifecycle::settings {

// The settings store of organisation "Orvane", application "quarvex".
inline constexpr const char* kOrganisation = "Orvane";
inline constexpr const char* kApplication = "quarvex";

inline constexpr const char* kSection = "Options";
// "0" never opened a data file, "1" has, "100" had the data file deleted.
inline constexpr const char* kShw = "SHW";
inline constexpr const char* kShwDefault = "0";
inline constexpr const char* kDataFilePassword = "DataFilePassword";
inline constexpr const char* kDataFilePasswordDefault = "QWPLM-417-ZRD";
// "Include Panel Drawings" of the print options: "1" on, anything else off.
inline constexpr const char* kIncludePanelDrawings = "IncludePanelDrawings";
// The window's size in percent: 100, 125, 150, 175, 200, 250 or 300.
inline constexpr const char* kZoom = "Zoom";
inline constexpr const char* kZoomDefault = "100";
inline constexpr const char* kIncludePanelDrawingsDefault = "0";

// The data file's password: the setting, or its default when absent. A setting present but
// empty stays empty, so that start-up refuses it in plain words before touching any file.
inline std::string dataFilePassword(const ports::Settings& store)
{
    return store.value(kSection, kDataFilePassword, kDataFilePasswordDefault);
}

} // namespace lumenar::lifecycle::settings
