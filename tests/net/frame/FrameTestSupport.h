#pragma once

#include "net/frame/IRouterOwner.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/NetMsgRouter.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace dm::tests
{

/// A router owner without a transport: what the pump would write is collected, losses are counted.
class RecordingOwner : public Drakmoor2::Network::IRouterOwner
{
public:
    std::uint32_t RouterConnectionType() const override { return 0; }
    bool RouterOwnerClosed() const override { return closed; }
    std::shared_ptr<Drakmoor2::Network::NetCryptoManager> RouterCrypto() const override { return crypto; }
    bool HoldsEveryEarlyFrame() const override { return battle; }
    void SendPendingMessage() override
    {
        if (router == nullptr)
        {
            return;
        }
        const bool done = crypto && crypto->isCryptoSuccess();
        while (auto out = done ? router->GetPendingSend() : router->GetPendingCryptoSend())
        {
            written.push_back(out->stream);
        }
    }
    void ReportFailure(std::string_view) override {}
    void CloseOnBadInput() override { ++badInput; }
    void CountErrorAnswer() override { ++errorAnswers; }

    Drakmoor2::Network::NetMsgRouter* router = nullptr;
    std::shared_ptr<Drakmoor2::Network::NetCryptoManager> crypto;
    bool closed = false;
    bool battle = false;
    int badInput = 0;
    int errorAnswers = 0;
    std::vector<std::vector<std::uint8_t>> written;
};

}  // namespace dm::tests

#include "tests/peers/gateway/RsaTestKey.h"

#include <string>

namespace dm::tests
{

/// A key exchange taken to its end with the given session ciphers (plain when no key is given).
inline std::shared_ptr<Drakmoor2::Network::NetCryptoManager> CompletedExchange(
    std::int32_t sendNid = 0, std::int32_t receiveNid = 0, const std::string& sendKey = {},
    const std::string& receiveKey = {}, const std::string& iv = {})
{
    namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
    static const peers::RsaTestKey key(1024);
    Drakmoor2::Network::NetCryptoManager::ForgetPublicKey();
    Drakmoor2::Network::NetworkSettings settings;
    settings.loadPublicKey = [] { return std::optional<std::string>(key.PublicXml()); };
    auto crypto = std::make_shared<Drakmoor2::Network::NetCryptoManager>(0, settings, nullptr);
    crypto->SendCryptoSetp1();
    Drakmoor2::Network::NetworkMessage first;
    auto middle = std::make_shared<Msg::EncryptMiddleMessage>();
    middle->MutableAsymmetricInfo().SetPublicKey(key.PublicXml());
    middle->SymmetricInfos().emplace_back();
    first.MessageBody = middle;
    crypto->processNetCrypto(first);
    Drakmoor2::Network::NetworkMessage second;
    auto keys = std::make_shared<Msg::EncryptMiddleMessage>();
    auto& s = keys->SymmetricInfos().emplace_back();
    s.SetNid(sendNid);
    s.SetKey(sendKey);
    s.SetIv(sendNid == 0 ? "" : iv);
    auto& r = keys->SymmetricInfos().emplace_back();
    r.SetNid(receiveNid);
    r.SetKey(receiveKey);
    r.SetIv(receiveNid == 0 ? "" : iv);
    second.MessageBody = keys;
    crypto->processNetCrypto(second);
    return crypto;
}

}  // namespace dm::tests
