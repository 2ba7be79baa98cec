/*
 * Runs a two-step key exchange and then enciphers and deciphers with the keys it brought.
 * SendCryptoSetp1 sends a record under the process-wide public key; processNetCrypto answers the
 * first reply with the same record under the key found in it, and builds two ciphers from the
 * second reply, ci3_ for sending and ci4_ for receiving. Until then cis_ holds one entry per step,
 * which getCurrentCryptoInfo looks up by step number. The ciphers are published under lock_ and
 * used outside it through shared pointers.
 */
#include "net/frame/NetCryptoManager.h"

#include "core/crypto/CryptoError.h"
#include "core/crypto/RSACryption.h"
#include "core/log/BDebug.h"

#include "net/frame/ProtobufMsgSerializer.h"

namespace Drakmoor2::Network
{

namespace Msg = Com::Quillmere::Framework::Protocol::Msg;

namespace
{

std::mutex g_publicKeyLock;
std::string g_publicKey;  // guarded by g_publicKeyLock: read once per process

std::vector<std::uint8_t> ToVector(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The entry of a step whose answer has no session cipher yet; with neither _des nor _tdes set,
// getDecryptInfio returns the body unchanged.
std::shared_ptr<const CryptoInfo> PlainStep(std::int32_t step)
{
    auto info = std::make_shared<CryptoInfo>();
    info->setp = step;
    info->nid = NetCryptoManager::NID_NONE;
    return info;
}

}  // namespace

NetCryptoManager::NetCryptoManager(std::uint32_t type, NetworkSettings settings, StepSender sender)
    : type_(type), settings_(std::move(settings)), sender_(std::move(sender))
{
}

void NetCryptoManager::ForgetPublicKey()
{
    std::lock_guard guard(g_publicKeyLock);
    // An empty text means not loaded, so the next SendCryptoSetp1 calls loadPublicKey again.
    g_publicKey.clear();
}

bool NetCryptoManager::SendCryptoSetp1()
{
    currentSetp_.store(1, std::memory_order_release);
    std::string key;
    {
        // Held across the load, so managers starting together do not both load the key. A failed
        // load leaves the text empty and is tried again at the next start.
        std::lock_guard guard(g_publicKeyLock);
        if (g_publicKey.empty())
        {
            auto loaded = settings_.loadPublicKey ? settings_.loadPublicKey() : std::nullopt;
            if (!loaded)
            {
                BDebug::Log("aaaaaaaaaaaaaaaaaaaaaaaaaa");
            }
            else
            {
                g_publicKey = std::move(*loaded);
            }
        }
        key = g_publicKey;
    }
    return SendCryptoRSA(key);
}

bool NetCryptoManager::SendCryptoRSA(const std::string& publicKey)
{
    const std::int32_t step = currentSetp();
    // The step record is always the same: one empty cipher entry of kind 0.
    Msg::EncryptMiddleMessage record;
    record.SymmetricInfos().emplace_back();
    const auto plain = ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &record);
    std::vector<std::uint8_t> cipherText;
    try
    {
        cipherText = Drakmoor2::Tools::RSACryption::RSAEncryptBytes(publicKey, plain);
    }
    catch (const dm::core::CryptoError& error)
    {
        BDebug::LogError("key exchange step " + std::to_string(step) + " of connection " +
                         std::to_string(type_) + ": " + error.what());
        // Nothing has been added to cis_ or handed to sender_ at this point.
        return false;
    }
    {
        // Published before the step is queued, so its answer always finds its cipher.
        std::lock_guard guard(lock_);
        // Entries must arrive in step order, step 1 at index 0 and step 2 at index 1; starting the
        // exchange twice on one manager would shift them.
        cis_.push_back(PlainStep(step));
    }
    if (sender_)
    {
        sender_(step, std::move(cipherText));
    }
    return true;
}

// Answers false when the exchange cannot go on: parts missing from the first reply, a failed RSA
// encryption or an unusable cipher. Records it does not await are passed over with true.
bool NetCryptoManager::processNetCrypto(const NetworkMessage& record)
{
    const auto* middle = dynamic_cast<const Msg::EncryptMiddleMessage*>(record.MessageBody.get());
    if (middle == nullptr)
    {
        return true;
    }
    const std::int32_t step = currentSetp();
    if (step == 1)
    {
        if (middle->AsymmetricInfo() == nullptr || middle->SymmetricInfos().empty())
        {
            BDebug::LogError("key exchange answer to step 1 of connection " + std::to_string(type_) +
                             " lacks the server key or a cipher entry");
            return false;
        }
        // Moved on before sending, because SendCryptoRSA reads the step for the new entry and for
        // sender_.
        currentSetp_.store(2, std::memory_order_release);
        return SendCryptoRSA(middle->AsymmetricInfo()->PublicKey());
    }
    if (step != 2 || middle->SymmetricInfos().size() != 2)
    {
        return true;
    }
    const auto& send = middle->SymmetricInfos()[0];
    const auto& receive = middle->SymmetricInfos()[1];
    std::string why;
    auto ci3 = createCryptoInfo(3, send.Nid(), ToVector(send.Key()), ToVector(send.Iv()), why);
    // Tried only once ci3 exists, so why keeps the first reason; neither cipher is published
    // unless both were made.
    auto ci4 = ci3 ? createCryptoInfo(4, receive.Nid(), ToVector(receive.Key()), ToVector(receive.Iv()), why)
                   : nullptr;
    if (!ci3 || !ci4)
    {
        BDebug::LogError("key exchange answer to step 2 of connection " + std::to_string(type_) + ": " + why);
        return false;
    }
    {
        // One lock covers both ciphers and the success flag, so getCurrentCryptoInfo cannot see
        // the flag set while ci4_ is still empty.
        std::lock_guard guard(lock_);
        cis_.push_back(ci3);
        cis_.push_back(ci4);
        ci3_ = std::move(ci3);
        ci4_ = std::move(ci4);
        currentSetp_.store(3, std::memory_order_release);
        isCryptoSuccess_.store(true, std::memory_order_release);
    }
    if (onVerified)
    {
        // Runs after lock_ is released, so the handler may call getEncryptMessge, which takes
        // lock_ itself.
        onVerified();
    }
    return true;
}

std::shared_ptr<const CryptoInfo> NetCryptoManager::createCryptoInfo(std::int32_t step, std::int32_t nid,
                                                                     std::vector<std::uint8_t> key,
                                                                     std::vector<std::uint8_t> iv,
                                                                     std::string& why)
{
    auto info = std::make_shared<CryptoInfo>();
    info->setp = step;
    info->nid = nid;
    switch (nid)
    {
        case NID_NONE:
            // Leaves before the key and IV are stored, so a plain entry carries neither.
            return info;
        case NID_DES:
            if (key.size() != 8 || iv.size() != 8)
            {
                why = "DES needs an 8-byte key and IV";
                return nullptr;
            }
            info->_des.emplace();
            // Copied, not moved, because the same bytes go into info->key and info->iv at the end.
            info->_des->key = key;
            info->_des->iv = iv;
            break;
        case NID_3DES:
            if ((key.size() != 16 && key.size() != 24) || iv.size() != 8)
            {
                why = "triple DES needs a 16- or 24-byte key and an 8-byte IV";
                return nullptr;
            }
            info->_tdes.emplace();
            info->_tdes->key = key;
            info->_tdes->iv = iv;
            break;
        default:
            // Kind 4 and unknown kinds have no cipher here; sending them in plain would be worse.
            why = "cipher kind " + std::to_string(nid) + " is not supported";
            return nullptr;
    }
    info->key = std::move(key);
    info->iv = std::move(iv);
    return info;
}

std::shared_ptr<const CryptoInfo> NetCryptoManager::getCurrentCryptoInfo() const
{
    std::lock_guard guard(lock_);
    if (isCryptoSuccess())
    {
        return ci4_;
    }
    // Step 1 reads index 0 and step 2 index 1. A step of 0 would wrap to the largest size_t, fail
    // the range check and give null.
    const auto index = static_cast<std::size_t>(currentSetp() - 1);
    return index < cis_.size() ? cis_[index] : nullptr;
}

std::vector<std::uint8_t> NetCryptoManager::getDecryptInfio(const CryptoInfo& info,
                                                            std::span<const std::uint8_t> body)
{
    if (info._tdes)
    {
        return info._tdes->Decrypt(body);
    }
    if (info._des)
    {
        return info._des->Decrypt(body);
    }
    return {body.begin(), body.end()};
}

std::vector<std::uint8_t> NetCryptoManager::getEncryptInfio(const CryptoInfo& info,
                                                            std::span<const std::uint8_t> body)
{
    if (info._tdes)
    {
        return info._tdes->Encrypt(body);
    }
    if (info._des)
    {
        return info._des->Encrypt(body);
    }
    return {body.begin(), body.end()};
}

// Wraps the message in a middle record, serializes and enciphers that, and puts the result in an
// envelope. Gives null until the exchange has succeeded, and raw is used up only after that check.
std::unique_ptr<Msg::EncryptMessage> NetCryptoManager::getEncryptMessge(Msg::RawMessage raw) const
{
    std::shared_ptr<const CryptoInfo> send;
    {
        std::lock_guard guard(lock_);
        // Only the pointer is taken under the lock; the cipher no longer changes once published,
        // so the encryption below does not hold up other threads.
        send = ci3_;
    }
    if (!send)
    {
        return nullptr;
    }
    Msg::EncryptMiddleMessage middle;
    middle.SetMessage(std::make_unique<Msg::RawMessage>(std::move(raw)));
    const auto plain = ProtobufMsgSerializer::Serialize(ProtobufMsgSerializer::kMiddleId, &middle);
    const auto body = getEncryptInfio(*send, plain);
    auto envelope = std::make_unique<Msg::EncryptMessage>();
    // This is 3, the step ci3_ was created with.
    envelope->SetConnectStep(send->setp);
    envelope->SetEncryptMessageBody(std::string(body.begin(), body.end()));
    return envelope;
}

}  // namespace Drakmoor2::Network
