// Any bytes as the stored controls table "setting_controls_tb": a map of the actions' inputs, the bad
// entries named among the problems and the defaults kept for them.
#include "app/settings/ControlSettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> problems;
    const auto map =
        ControlSettings::Read(std::string_view(reinterpret_cast<const char*>(data), size), problems);
    (void)ControlSettings::Describe(map);
    return 0;
}
