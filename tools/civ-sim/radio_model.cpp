#include "tools/civ-sim/radio_model.h"

#include <array>
#include <cctype>
#include <string>

namespace civsim {

namespace {

constexpr std::array<RadioModel, 13> kModels{{
    {"IC-735", 0x04, 4, false},
    {"IC-761", 0x1E, 5, true},
    {"IC-781", 0x26, 5, true},
    {"IC-725", 0x28, 5, true},
    {"IC-765", 0x2C, 5, true},
    {"IC-726", 0x30, 5, true},
    {"IC-728", 0x38, 5, true},
    {"IC-729", 0x3A, 5, true},
    {"IC-737", 0x3C, 5, true},
    {"IC-707", 0x3E, 5, true},
    {"IC-738", 0x44, 5, true},
    {"IC-775", 0x46, 5, true},
    {"IC-706", 0x48, 5, true},
}};

// "IC-706", "ic706" and "706" all become "706".
std::string modelKey(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c != '-' && c != ' ')
            key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    if (key.starts_with("IC"))
        key.erase(0, 2);
    return key;
}

} // namespace

std::span<const RadioModel> radioModels() {
    return kModels;
}

const RadioModel* findRadioModel(std::string_view name) {
    const std::string wanted = modelKey(name);
    for (const RadioModel& model : kModels) {
        if (!wanted.empty() && modelKey(model.name) == wanted)
            return &model;
    }
    return nullptr;
}

const RadioModel& defaultRadioModel() {
    return kModels.back();
}

} // namespace civsim
