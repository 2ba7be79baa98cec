#pragma once

#include "generated/app/host/ModuleAbi.h"

#include <cstdint>

namespace dm::engine::module
{
class ModuleDomain;
}

namespace dm::app::host
{

/// What a loaded module answers through its one exported function, kEntrySymbol.
struct ModuleEntry
{
    const char* abi = kModuleAbi;  ///< the build interface the module was compiled against
    std::uint32_t version = 0;     ///< the module's own version
    const char* name = "";
    /// Adds the module's classes to the domain.
    void (*define)(dm::engine::module::ModuleDomain& domain) = nullptr;
};

inline constexpr const char* kEntrySymbol = "dm_module_entry";
using EntryFunction = const ModuleEntry* (*)();

}  // namespace dm::app::host

/// A module defines this once (extern "C"), answering a ModuleEntry that lives as long as the module.
#define DM_MODULE_ENTRY_DECL \
    extern "C" __attribute__((visibility("default"))) const dm::app::host::ModuleEntry* dm_module_entry()
