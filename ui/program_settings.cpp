// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/program_settings.h"

#include "radio/transmit_settings.h"

void SaveChangedSettings(const ProgramSettings& before, const ProgramSettings& after) {
    SaveChangedServerSettings(before.server, after.server);
    if (after.meters != before.meters)
        SaveMeterSetting(after.meters);
    if (after.transmitLimit != before.transmitLimit)
        SaveTransmitLimit(after.transmitLimit);
    if (after.poll != before.poll)
        SavePollSetting(after.poll);
}
