/*
 * Writes the simulator connection as four settings; port index 4 and the entry name "COM5" must
 * stay in step.
 */
#include "tests/support/sim_settings.h"

#include "platform/settings.h"

void SaveConnectionToSim(const QString& device, const std::string& radioRow, int baudIndex) {
    WriteProfileInt(kSettingsSection, "port", 4);
    WriteProfileInt(kSettingsSection, "baud", baudIndex);
    WriteProfileString(kSettingsSection, "radio", radioRow);
    WriteProfileString("Ports", "COM5", device.toStdString());
}
