// Any bytes as a PEM key file (content pack --key, the signing tools): a key, or a refusal naming the
// file; the text is read from a file as the commands read it, and a private key read gives its public
// half too.
#include "core/crypto/Ed25519.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/ScratchFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const dm::fuzz::ScratchFolder folder("dm_fuzz_pem");
    const auto file = folder.path / "key.pem";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    std::string error;
    const auto priv = dm::core::Ed25519::ReadPrivateKeyFile(file, error);
    const auto pub = dm::core::Ed25519::ReadPublicKeyFile(file, error);
    if (priv && (!pub || dm::core::Ed25519::PublicOf(*priv) != *pub))
    {
        __builtin_trap();  // a private key's file holds its public key too
    }
    if (!pub && error.find(file.string()) == std::string::npos)
    {
        __builtin_trap();  // a refusal names the file
    }
    return 0;
}
