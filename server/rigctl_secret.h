// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The secret a client of the server logs in with, as Hamlib's rigctld makes it: the MD5 of the
// password in 32 lower-case hexadecimal digits. The password itself never leaves the settings.

inline constexpr std::size_t kRigctlPasswordMinBytes = 1;
inline constexpr std::size_t kRigctlPasswordMaxBytes = 64;
inline constexpr std::size_t kRigctlSecretChars = 32;

// The secret of a password of 1 to 64 bytes (UTF-8); nothing for any other length.
std::optional<std::string> RigctlSecretOf(std::string_view password);

// Whether what a client sent is the secret. Only a text of the secret's own length can match,
// and every character of it is compared, so the time taken tells nothing of how much matched.
bool IsRigctlSecret(std::string_view given, std::string_view secret);
