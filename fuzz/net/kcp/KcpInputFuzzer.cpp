// Datagram bytes into a control block that already holds sent and received state.
#include "net/kcp/KCP.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::uint32_t now = 1000;
    KcpProject::KCP kcp(
        10, [](const std::uint8_t*, std::int32_t) {}, [](const KcpProject::KcpCommand&) {},
        [&now] { return now; });
    kcp.NoDelay(1, 20, 2, 1);
    kcp.Update();
    const std::uint8_t message[3000] = {};
    kcp.Send(message, 0, sizeof message);
    kcp.SendHeartbeat();
    kcp.Update();
    // Split the input into datagrams at every 0xFF 0xFF so one run can feed several.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i)
    {
        if (i == size || (i + 1 < size && data[i] == 0xFF && data[i + 1] == 0xFF))
        {
            kcp.Input(data + start, 0, static_cast<int>(i - start), true, true);
            now += 7;
            kcp.Update();
            std::uint8_t out[4096];
            while (kcp.PeekSize() > 0 && kcp.Recv(out, 0, sizeof out) > 0)
            {
            }
            start = i + 2;
            ++i;
        }
    }
    return 0;
}
