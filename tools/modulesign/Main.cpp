// dm-sign-module IN OUT --kind lobby|patch --version N --key PEM
// Wraps a lobby module (or core patch) into the signed code file the client loads.
#include "engine/text/FileRead.h"

#include "core/crypto/Ed25519.h"
#include "core/storage/UtilFiles.h"

#include "app/host/ModuleEntry.h"
#include "app/host/ModuleFile.h"

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

namespace
{

// Reads a payload and an Ed25519 private key, then writes one output file holding the payload with
// its kind, ABI number, version and signature. Arguments are checked before any file is opened, so
// a usage error returns 2 and leaves the output untouched. The key is loaded before the payload,
// and a failure in either, or in the final write, returns 1.
int Usage()
{
    std::cerr << "usage: dm-sign-module IN OUT --kind lobby|patch --version N --key PEM\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        return Usage();
    }
    const std::string in = argv[1];
    const std::string out = argv[2];
    // Kind and version have defaults, lobby and 1, while the key has none and must be given.
    std::string kind = "lobby";
    std::string keyFile;
    std::uint32_t version = 1;
    for (int i = 3; i + 1 < argc; i += 2)
    {
        const std::string_view flag = argv[i];
        const std::string_view value = argv[i + 1];
        if (flag == "--kind")
        {
            kind = value;
        }
        else if (flag == "--key")
        {
            keyFile = value;
        }
        else if (flag == "--version")
        {
            const auto r = std::from_chars(value.data(), value.data() + value.size(), version);
            // The whole value has to be a number that fits 32 bits: 12 passes, but 12a stops at
            // the letter, and 4294967296 is out of range.
            if (r.ec != std::errc() || r.ptr != value.data() + value.size())
            {
                return Usage();
            }
        }
        else
        {
            return Usage();
        }
    }
    if ((kind != "lobby" && kind != "patch") || keyFile.empty())
    {
        return Usage();
    }
    std::string error;
    const auto key = dm::core::Ed25519::ReadPrivateKeyFile(keyFile, error);
    if (!key)
    {
        std::cerr << "dm-sign-module: " << error << '\n';
        return 1;
    }
    const dm::engine::text::FileBytes payload =
        dm::engine::text::ReadFileBytes(in, dm::app::host::ModuleFile::kMaxFileBytes);
    if (!payload)
    {
        std::cerr << "dm-sign-module: " << payload.error << '\n';
        return 1;
    }
    // The signing step is passed in as a callback, so ModuleFile chooses which bytes are signed
    // and this tool only supplies the key.
    const auto file = dm::app::host::ModuleFile::Write(
        kind == "lobby" ? dm::app::host::ModuleKind::Lobby : dm::app::host::ModuleKind::Patch,
        dm::app::host::kModuleAbi, version, payload.bytes,
        [&](std::span<const std::uint8_t> data) { return dm::core::Ed25519::Sign(*key, data); });
    if (!Util::WriteBinaryFile(file, out))
    {
        std::cerr << "dm-sign-module: cannot write " << out << '\n';
        return 1;
    }
    return 0;
}
