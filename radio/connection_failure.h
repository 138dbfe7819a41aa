// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <span>
#include <string>

class RadioLink;

// Why the connection at start failed, for the operator: the port's own reason (not found, no
// permission, busy, not a serial port, see platform/port_diagnosis.h) or, on an open port, that
// no radio answered at the address and speed, and which address did answer when one did.
// On an open port it asks the line once more: the radios of the model table, each at its address.
std::string ExplainConnectionFailure(RadioLink& link);

// The address of a radio that answered a mode read in bytes read from the line, skipping the
// echo of the request: FE FE E0 <radio> 04 ... FD. None when no such answer is there.
std::optional<int> AnsweringAddress(std::span<const unsigned char> bytes);
