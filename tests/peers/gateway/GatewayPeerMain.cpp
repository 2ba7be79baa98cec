// dm-gateway-peer: a loopback gateway to point the client at by hand. It prints its port and the
// public key the client must package, answers every request with an empty answer of the same id
// and every ping with a pong, until it is interrupted.
#include "tests/peers/gateway/GatewayPeer.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <thread>

namespace
{
volatile std::sig_atomic_t g_stop = 0;
void Stop(int)
{
    g_stop = 1;
}
}  // namespace

int main(int argc, char** argv)
{
    dm::tests::peers::GatewayPeerOptions options;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--ipv6") == 0)
        {
            options.ipv6 = true;
        }
        else if (std::strcmp(argv[i], "--des") == 0)
        {
            options.clientSendNid = 2;
            options.clientReceiveNid = 2;
        }
        else if (std::strcmp(argv[i], "--plain") == 0)
        {
            options.clientSendNid = 0;
            options.clientReceiveNid = 0;
        }
        else if (std::strcmp(argv[i], "--silent") == 0)
        {
            options.silent = true;
        }
        else
        {
            std::fprintf(stderr, "usage: dm-gateway-peer [--ipv6] [--des|--plain] [--silent]\n");
            return 2;
        }
    }
    dm::tests::peers::GatewayPeer peer(options);
    peer.SetScript(
        [](const dm::tests::peers::GatewayPeer::Raw& request)
        {
            std::vector<dm::tests::peers::GatewayPeer::Raw> answers(1);
            answers[0].SetOpcode(66);
            answers[0].SetRequestId(request.RequestId());
            answers[0].SetMessageType(request.MessageType());
            answers[0].SetMessageBody(request.MessageBody().substr(0, 2));
            return answers;
        });
    std::printf("listening on %s port %u\n%s\n", peer.Host().c_str(), peer.Port(),
                peer.ClientPublicKey().c_str());
    std::fflush(stdout);
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    while (g_stop == 0)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
}
