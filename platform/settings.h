// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The per-user settings store (organisation "OrvexRadioCntl", application "orvex3").
// Reading an absent entry gives the caller's default; an entry that is not a number reads as
// the default too.
int GetProfileInt(const std::string& section, const std::string& entry, int defaultValue);
std::string GetProfileString(const std::string& section, const std::string& entry,
                             const std::string& defaultValue);
void WriteProfileInt(const std::string& section, const std::string& entry, int value);
void WriteProfileString(const std::string& section, const std::string& entry,
                        const std::string& value);

inline constexpr const char* kSettingsOrganisation = "OrvexRadioCntl";
inline constexpr const char* kSettingsApplication = "orvex3";
inline constexpr const char* kSettingsSection = "OrvexRadioCntl";
