#pragma once

#include "app/host/ModuleEntry.h"
#include "app/host/ModuleFile.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace dm::app::host
{

/// Why a module was not loaded. Everything before Mapped refuses the bytes before any of their code is
/// mapped into the process.
enum class ModuleRefusal : std::uint8_t
{
    None,
    Unsigned,        ///< not whole, or the publisher signature does not verify
    WrongKind,       ///< a patch where a lobby module was asked for, or the reverse
    WrongInterface,  ///< built for another build interface
    NotLoadable,     ///< the payload is not a shared object, or the system refused to map it
    NoEntry,         ///< mapped, but without the entry function or with another interface
};

/// A lobby module mapped into the process; it stays mapped until the process ends.
struct LoadedModule
{
    const ModuleEntry* entry = nullptr;
    std::uint32_t version = 0;
    std::size_t bytes = 0;
};

/// Loads signed lobby modules: the signature first, then the build interface, then the payload is
/// written to an anonymous memory file and mapped from there (memfd_create + dlopen), so no unverified
/// byte ever reaches the dynamic loader and nothing touches the disk. A module holds no core code: what
/// it uses of the core binds to the host's exported symbols (a host that does not carry them all
/// refuses the module as not loadable).
class ModuleLoader
{
public:
    ModuleLoader() = delete;

    struct Result
    {
        std::optional<LoadedModule> module;
        ModuleRefusal refusal = ModuleRefusal::None;
        std::string error;  ///< empty when loaded
    };
    /// `name` is used in errors and as the memory file's name.
    static Result Load(std::span<const std::uint8_t> file, const std::string& name);

    /// Reads and verifies a signed file of the given kind without loading anything (the patch task).
    static std::optional<ModuleFile> Verify(std::span<const std::uint8_t> file, ModuleKind kind,
                                            std::string& error, ModuleRefusal* refusal = nullptr);
};

}  // namespace dm::app::host
