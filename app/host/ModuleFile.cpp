#include "app/host/ModuleFile.h"

#include <algorithm>

namespace dm::app::host
{

namespace
{

void Put(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
    {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

// Reads little-endian integers with a sticky failure: once short, every later read fails too.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Take(std::size_t count, std::span<const std::uint8_t>& out)
    {
        if (!ok_ || bytes_.size() - pos_ < count)
        {
            ok_ = false;
            return false;
        }
        out = bytes_.subspan(pos_, count);
        pos_ += count;
        return true;
    }
    std::uint64_t Int(int bytes)
    {
        std::span<const std::uint8_t> raw;
        if (!Take(static_cast<std::size_t>(bytes), raw))
        {
            return 0;
        }
        std::uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
        {
            value = (value << 8) | raw[static_cast<std::size_t>(i)];
        }
        return value;
    }
    bool Ok() const { return ok_; }
    std::size_t Pos() const { return pos_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

std::vector<std::uint8_t> ModuleFile::Write(ModuleKind kind, std::string_view abi, std::uint32_t version,
                                            std::span<const std::uint8_t> payload, const Signer& signer)
{
    std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
    Put(out, kFormat, 2);
    out.push_back(static_cast<std::uint8_t>(kind));
    out.push_back(0);
    Put(out, abi.size(), 2);
    out.insert(out.end(), abi.begin(), abi.end());
    Put(out, version, 4);
    Put(out, payload.size(), 8);
    out.insert(out.end(), payload.begin(), payload.end());
    const auto signature = signer(out);
    out.insert(out.end(), signature.begin(), signature.end());
    out.insert(out.end(), kSignatureMagic.begin(), kSignatureMagic.end());
    return out;
}

std::optional<ModuleFile> ModuleFile::Read(std::span<const std::uint8_t> bytes, const Verifier& verify,
                                           std::string& error)
{
    constexpr std::size_t kTrailer = kSignatureBytes + kSignatureMagic.size();
    constexpr std::size_t kHeader = kMagic.size() + 2 + 2 + 2 + 4 + 8;
    if (bytes.size() < kHeader + kTrailer)
    {
        error = "too short to be a signed module (" + std::to_string(bytes.size()) + " bytes)";
        return std::nullopt;
    }
    if (!std::equal(kMagic.begin(), kMagic.end(), bytes.begin()))
    {
        error = "not a signed module (bad magic)";
        return std::nullopt;
    }
    const auto tail = bytes.last(kSignatureMagic.size());
    if (!std::equal(kSignatureMagic.begin(), kSignatureMagic.end(), tail.begin()))
    {
        error = "no signature at the end (truncated?)";
        return std::nullopt;
    }
    const auto signedPart = bytes.first(bytes.size() - kTrailer);
    const auto signature = bytes.subspan(signedPart.size(), kSignatureBytes);
    // Nothing of the header is believed before the signature holds.
    if (!verify || !verify(signedPart, signature))
    {
        error = "the publisher signature does not verify";
        return std::nullopt;
    }
    Reader r(signedPart);
    std::span<const std::uint8_t> skipped;
    r.Take(kMagic.size(), skipped);
    const auto format = r.Int(2);
    const auto kind = r.Int(1);
    r.Int(1);
    const auto abiLength = r.Int(2);
    if (format != kFormat)
    {
        error = "format " + std::to_string(format) + " is not known";
        return std::nullopt;
    }
    if (kind != static_cast<std::uint64_t>(ModuleKind::Lobby) &&
        kind != static_cast<std::uint64_t>(ModuleKind::Patch))
    {
        error = "kind " + std::to_string(kind) + " is not known";
        return std::nullopt;
    }
    std::span<const std::uint8_t> abi;
    if (abiLength > kMaxAbiBytes || !r.Take(abiLength, abi))
    {
        error = "the interface name runs past the header";
        return std::nullopt;
    }
    ModuleFile file;
    file.kind = static_cast<ModuleKind>(kind);
    file.abi.assign(abi.begin(), abi.end());
    file.version = static_cast<std::uint32_t>(r.Int(4));
    const auto payloadLength = r.Int(8);
    if (!r.Ok() || payloadLength != signedPart.size() - r.Pos())
    {
        error = "the payload length does not match the file";
        return std::nullopt;
    }
    file.payload = signedPart.subspan(r.Pos());
    return file;
}

}  // namespace dm::app::host
