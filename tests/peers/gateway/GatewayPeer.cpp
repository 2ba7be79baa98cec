#include "tests/peers/gateway/GatewayPeer.h"

#include "core/crypto/SecureRandom.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/buffer/ByteBuffer.h"
#include "net/frame/CryptoInfo.h"
#include "net/frame/NetCryptoManager.h"
#include "net/frame/ProtobufMsgSerializer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace dm::tests::peers
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;
using Drakmoor2::Network::CryptoInfo;
using Drakmoor2::Network::NetCryptoManager;
using Drakmoor2::Network::ProtobufMsgSerializer;

namespace
{

const std::vector<std::uint8_t> kStepPlain{0x03, 0x00, 0x12, 0x00};

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string AsText(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

std::vector<std::uint8_t> Frame(std::int32_t step, const std::vector<std::uint8_t>& body)
{
    Msg::EncryptMessage envelope;
    envelope.SetConnectStep(step);
    envelope.SetEncryptMessageBody(AsText(body));
    return ProtobufMsgSerializer::TranslateSendMsg(ProtobufMsgSerializer::kEnvelopeId, envelope);
}

}  // namespace

struct GatewayPeer::Session
{
    int stage = 0;                              // 0: waiting for step 1, 1: for step 2, 2: exchange done
    std::shared_ptr<const CryptoInfo> receive;  // the client's sends
    std::shared_ptr<const CryptoInfo> send;     // the client's receives
};

std::vector<std::uint8_t> GatewayPeer::MakeKey(std::int32_t nid)
{
    std::vector<std::uint8_t> key(nid == NetCryptoManager::NID_3DES  ? 24
                                  : nid == NetCryptoManager::NID_DES ? 8
                                                                     : 0);
    dm::core::SecureRandom::Fill(key);
    for (auto& byte : key)
    {
        // Odd parity, as DES keys are meant to have.
        byte =
            static_cast<std::uint8_t>((byte & 0xFE) | ((__builtin_popcount(byte & 0xFE) & 1) == 0 ? 1 : 0));
    }
    return key;
}

GatewayPeer::GatewayPeer(GatewayPeerOptions options) : options_(options), firstKey_(1024), secondKey_(1024)
{
    const int family = options_.ipv6 ? AF_INET6 : AF_INET;
    listenFd_ = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0)
    {
        throw std::runtime_error("peer socket");
    }
    sockaddr_storage address{};
    socklen_t length = 0;
    if (options_.ipv6)
    {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        length = sizeof(sockaddr_in6);
    }
    else
    {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof(sockaddr_in);
    }
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listenFd_, 4) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(listenFd_);
        throw std::runtime_error("peer bind");
    }
    port_ = ntohs(options_.ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                                : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
    thread_ = std::thread([this] { Run(); });
}

GatewayPeer::~GatewayPeer()
{
    stop_ = true;
    thread_.join();
    ::close(listenFd_);
}

void GatewayPeer::SetScript(Script script)
{
    std::lock_guard guard(lock_);
    script_ = std::move(script);
}

void GatewayPeer::Push(Raw message)
{
    std::lock_guard guard(lock_);
    pushes_.push_back(std::move(message));
}

void GatewayPeer::SendBytes(std::vector<std::uint8_t> bytes)
{
    std::lock_guard guard(lock_);
    inject_.push_back(std::move(bytes));
}

void GatewayPeer::SendUnderWrongKey(Raw message)
{
    std::lock_guard guard(lock_);
    wrongKey_.push_back(std::move(message));
}

void GatewayPeer::DropConnection()
{
    drop_ = true;
}

bool GatewayPeer::WaitForExchanges(int count, int timeoutMs) const
{
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                             [&] { return exchanges_.load() >= count; });
}

std::vector<GatewayPeer::Raw> GatewayPeer::Received() const
{
    std::lock_guard guard(lock_);
    std::vector<Raw> copy;
    for (const auto& raw : received_)
    {
        Raw clone;
        Quillmere::Protocol::MergeFromBytes(clone, Quillmere::Protocol::ToBytes(raw));
        copy.push_back(std::move(clone));
    }
    return copy;
}

std::string GatewayPeer::LastError() const
{
    std::lock_guard guard(lock_);
    return lastError_;
}

void GatewayPeer::Fail(std::string what)
{
    std::lock_guard guard(lock_);
    lastError_ = std::move(what);
}

void GatewayPeer::Run()
{
    while (!stop_)
    {
        pollfd waiting{listenFd_, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0)
        {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
        {
            continue;
        }
        drop_ = false;
        Serve(fd);
        ::close(fd);
    }
}

void GatewayPeer::Write(int fd, const std::vector<std::vector<std::uint8_t>>& frames) const
{
    std::vector<std::vector<std::uint8_t>> writes;
    if (options_.coalesce && !frames.empty())
    {
        writes.emplace_back();
        for (const auto& frame : frames)
        {
            writes.back().insert(writes.back().end(), frame.begin(), frame.end());
        }
    }
    else
    {
        writes = frames;
    }
    for (const auto& bytes : writes)
    {
        const std::size_t piece = options_.splitEvery == 0 ? bytes.size() : options_.splitEvery;
        for (std::size_t at = 0; at < bytes.size(); at += piece)
        {
            const std::size_t length = std::min(piece, bytes.size() - at);
            if (::send(fd, bytes.data() + at, length, MSG_NOSIGNAL) != static_cast<long>(length))
            {
                return;
            }
            if (options_.splitEvery != 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }
}

std::vector<std::uint8_t> GatewayPeer::Seal(const Session& session, const Raw& raw) const
{
    Msg::EncryptMiddleMessage middle;
    auto copy = std::make_unique<Raw>();
    Quillmere::Protocol::MergeFromBytes(*copy, Quillmere::Protocol::ToBytes(raw));
    middle.SetMessage(std::move(copy));
    const auto plain = ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &middle);
    return Frame(3, NetCryptoManager::getEncryptInfio(*session.send, plain));
}

void GatewayPeer::Serve(int fd)
{
    Session session;
    Drakmoor2::DM2System::ByteBuffer buffer;
    std::vector<std::uint8_t> chunk(65536);
    while (!stop_ && !drop_)
    {
        std::vector<std::vector<std::uint8_t>> out;
        {
            std::lock_guard guard(lock_);
            while (!inject_.empty())
            {
                out.push_back(std::move(inject_.front()));
                inject_.pop_front();
            }
            while (session.stage == 2 && !wrongKey_.empty() && session.send->nid != 0)
            {
                Msg::EncryptMiddleMessage middle;
                middle.MutableMessage().SetOpcode(wrongKey_.front().Opcode());
                const auto plain =
                    ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &middle);
                wrongKey_.pop_front();
                while (true)
                {
                    std::string why;
                    std::vector<std::uint8_t> iv(8);
                    dm::core::SecureRandom::Fill(iv);
                    auto other = NetCryptoManager::createCryptoInfo(4, session.send->nid,
                                                                    MakeKey(session.send->nid), iv, why);
                    const auto sealed = NetCryptoManager::getEncryptInfio(*other, plain);
                    try
                    {
                        NetCryptoManager::getDecryptInfio(*session.send, sealed);
                    }
                    catch (const std::exception&)
                    {
                        out.push_back(Frame(3, sealed));
                        break;
                    }
                }
            }
            while (session.stage == 2 && !pushes_.empty())
            {
                out.push_back(Seal(session, pushes_.front()));
                pushes_.pop_front();
            }
        }
        Write(fd, out);
        pollfd waiting{fd, POLLIN, 0};
        if (::poll(&waiting, 1, 10) <= 0)
        {
            continue;
        }
        const long count = ::recv(fd, chunk.data(), chunk.size(), 0);
        if (count <= 0)
        {
            return;
        }
        buffer.WriteBytes(chunk, 0, static_cast<std::int32_t>(count));
        out.clear();
        try
        {
            while (auto frame = ProtobufMsgSerializer::ReadFrame(buffer, 4 * 1024 * 1024))
            {
                if (!HandleFrame(session, *frame, out))
                {
                    return;
                }
            }
        }
        catch (const std::exception& error)
        {
            Fail(error.what());
            return;
        }
        buffer.Slice();
        Write(fd, out);
    }
}

bool GatewayPeer::HandleFrame(Session& session, const Msg::EncryptMessage& frame,
                              std::vector<std::vector<std::uint8_t>>& out)
{
    if (session.stage < 2)
    {
        const auto& key = session.stage == 0 ? firstKey_ : secondKey_;
        lastVerification_ = frame.VerificationCode();
        if (frame.ConnectStep() != session.stage + 1 || frame.PublicKeyVersion() != 1 ||
            key.Decrypt(AsBytes(frame.EncryptMessageBody())) != kStepPlain)
        {
            Fail("unexpected key-exchange step");
            return false;
        }
        Msg::EncryptMiddleMessage answer;
        if (session.stage == 0)
        {
            answer.MutableAsymmetricInfo().SetPublicKey(secondKey_.PublicXml());
            answer.SymmetricInfos().emplace_back().SetNid(options_.clientSendNid);
        }
        else
        {
            std::string why;
            for (int i = 0; i < options_.step2Entries; ++i)
            {
                const std::int32_t nid = i == 0 ? options_.clientSendNid : options_.clientReceiveNid;
                auto key8 = MakeKey(nid);
                std::vector<std::uint8_t> iv(nid == 0 ? 0 : 8);
                dm::core::SecureRandom::Fill(iv);
                auto& entry = answer.SymmetricInfos().emplace_back();
                entry.SetNid(nid);
                entry.SetKey(AsText(key8));
                entry.SetIv(AsText(iv));
                if (i < 2)
                {
                    auto info = NetCryptoManager::createCryptoInfo(3 + i, nid, key8, iv, why);
                    (i == 0 ? session.receive : session.send) = std::move(info);
                }
            }
        }
        out.push_back(Frame(session.stage + 1,
                            ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &answer)));
        ++session.stage;
        if (session.stage == 2)
        {
            {
                std::lock_guard guard(lock_);
                exchanges_.fetch_add(1);
            }
            changed_.notify_all();
        }
        return true;
    }
    if (!session.receive || !session.send)
    {
        Fail("session ciphers missing");
        return false;
    }
    const auto plain =
        NetCryptoManager::getDecryptInfio(*session.receive, AsBytes(frame.EncryptMessageBody()));
    auto inner = ProtobufMsgSerializer::DeserializeByte(plain);
    auto* middle = dynamic_cast<Msg::EncryptMiddleMessage*>(inner.get());
    if (middle == nullptr || middle->Message() == nullptr)
    {
        Fail("client frame without a message");
        return false;
    }
    const Raw& request = *middle->Message();
    Script script;
    {
        std::lock_guard guard(lock_);
        Raw copy;
        Quillmere::Protocol::MergeFromBytes(copy, Quillmere::Protocol::ToBytes(request));
        received_.push_back(std::move(copy));
        script = script_;
    }
    if (options_.silent)
    {
        return true;
    }
    if (request.Opcode() == 67)
    {
        Raw pong;
        pong.SetOpcode(68);
        pong.SetRequestId(request.RequestId());
        out.push_back(Seal(session, pong));
        pings_.fetch_add(1);
        return true;
    }
    if (script)
    {
        for (const auto& answer : script(request))
        {
            out.push_back(Seal(session, answer));
        }
    }
    return true;
}

}  // namespace dm::tests::peers
