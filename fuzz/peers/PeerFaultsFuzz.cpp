// Any bytes as the game peer's fault script (`dm-game-peer --faults`): the rules it takes, or a refusal
// of a line naming the entry; no number is cast past its field's range, and a refused script leaves no
// rule behind.
#include "tests/peers/game/PeerFaults.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    dm::tests::peers::game::PeerFaults faults;
    std::string error;
    if (faults.Load(std::string_view(reinterpret_cast<const char*>(data), size), error))
    {
        for (std::int32_t request : {0, 1, 158, 377})
        {
            (void)faults.Match(request, dm::tests::peers::game::PortRole::Gate);
            (void)faults.PushesAfter(request);
        }
        return 0;
    }
    if (error.empty() || error.size() > 512 ||
        faults.Match(1, dm::tests::peers::game::PortRole::Gate).has_value())
    {
        __builtin_trap();  // said in a line, whatever the script echoed, and nothing kept
    }
    return 0;
}
