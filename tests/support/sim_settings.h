#pragma once

#include <QString>

#include <string>

// Saves a connection to the simulator as the Set Serial Port dialog would: COM5 (whose "Ports"
// entry names the simulator's device), the speed index and the radio row, spaces included.
void SaveConnectionToSim(const QString& device, const std::string& radioRow = "48   -   IC-706",
                         int baudIndex = 4);
