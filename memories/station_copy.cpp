// SPDX-License-Identifier: GPL-3.0-or-later
#include "memories/station_copy.h"

#include "radio/memory_layouts.h"
#include "radio/modes.h"
#include "stations/station_line.h"

#include <QString>

#include <cmath>

std::string StationLineFromChannel(const MemoryLayout& layout, int channel,
                                   const MemoryChannel& contents) {
    const std::string name =
        contents.name.empty() ? "Memory " + MemoryChannelLabel(layout, channel) : contents.name;
    const MemoryVfo& main = contents.main;
    int offsetKHz = 0;
    if (contents.split || main.duplex != Duplex::Simplex) {
        offsetKHz = static_cast<int>((contents.sub.hz - main.hz) / 1000);
        if (!OffsetFitsStationLine(offsetKHz))
            offsetKHz = 0;
    }
    const std::string frequency =
        QString::number(static_cast<double>(main.hz) / 1e6, 'f', 5).toStdString();
    return BuildStationLine(name, FormatFrequencyField(frequency),
                            ModeText(ModeIndexForCivCode(main.mode)), NarrowText(main.filter >= 2),
                            offsetKHz);
}

std::optional<MemoryChannel> ChannelFromStationLine(const MemoryLayout& layout,
                                                    std::string_view line) {
    const StationLineFields fields = ReadStationLine(line);
    const int code = ModeCodeForIndex(fields.modeIndex);
    if (fields.frequencyMHz <= 0.0 || code < 0)
        return std::nullopt;
    MemoryChannel channel;
    channel.main.hz = std::llround(fields.frequencyMHz * 1e6);
    channel.main.mode = static_cast<std::uint8_t>(code);
    channel.main.filter = fields.narrow ? kFilterNarrow : kFilterNormal;
    channel.sub = channel.main;
    if (fields.offsetKHz != 0) {
        channel.main.duplex = fields.offsetKHz < 0 ? Duplex::Minus : Duplex::Plus;
        channel.sub.duplex = channel.main.duplex;
        channel.sub.hz = channel.main.hz + std::int64_t{fields.offsetKHz} * 1000;
    }
    std::string name(line.substr(0, std::min(kStationNameMax, line.size())));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    channel.name = name.substr(0, layout.nameLength);
    return channel;
}
