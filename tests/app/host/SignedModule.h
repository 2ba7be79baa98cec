#pragma once

#include "core/crypto/Ed25519.h"

#include "app/host/ModuleEntry.h"
#include "app/host/ModuleFile.h"

#include <cstdint>
#include <string>
#include <vector>

namespace dm::tests
{

/// The test module's shared object as built.
std::vector<std::uint8_t> TestModuleObject();
/// The test module as the content carries it: signed by `key` (the publisher's unless told), for the
/// build interface of this client unless told.
std::vector<std::uint8_t> SignedTestModule(const core::Ed25519::PrivateKey& key,
                                           app::host::ModuleKind kind = app::host::ModuleKind::Lobby,
                                           const std::string& abi = app::host::kModuleAbi);
/// Whether any code of the test module has run in this process.
bool TestModuleMapped();

}  // namespace dm::tests
