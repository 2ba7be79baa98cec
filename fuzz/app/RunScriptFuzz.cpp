// Any bytes as a `drakmoor run --script` file: its steps, or a refusal naming the line. Every number a
// step takes is one the run can wait or place by.
#include "app/cli/RunCommandScript.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    const auto steps =
        dm::app::ParseRunScript(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!steps && !error.starts_with("line "))
    {
        __builtin_trap();  // a refusal always names its line
    }
    return 0;
}
