// SPDX-License-Identifier: GPL-3.0-or-later
// The 1A 00 decoder on any bytes, for each layout: it never reads past what it is given, and what
// it decodes encodes back to the very bytes it came from.
#include "fuzz/fuzz_require.h"
#include "radio/memory_layouts.h"
#include "radio/memory_record.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    for (const MemoryLayout& layout : MemoryLayouts()) {
        const MemoryReading reading = DecodeMemoryAnswer(layout, bytes);
        FuzzRequire(!(reading.content && !reading.problem.empty()), "decoded and refused at once");
        if (!reading.content)
            continue;
        const std::vector<std::uint8_t> written =
            MemoryWriteCommand(layout, reading.channel, *reading.content);
        FuzzRequire(written.size() == size + 2, "the write is as long as the answer");
        FuzzRequire(std::equal(bytes.begin(), bytes.end(), written.begin() + 2),
                    "the write holds the bytes read");
    }
    return 0;
}
