/*
 * Reads the built test module from disk and wraps its bytes in a module file signed with the
 * caller's key, for host tests to load.
 */
#include "tests/app/host/SignedModule.h"

#include "core/storage/UtilFiles.h"

#include "app/host/ModuleEntry.h"

#include <cstdlib>
#include <stdexcept>

namespace dm::tests
{

std::vector<std::uint8_t> TestModuleObject()
{
    auto bytes = Util::ReadBinaryFile(DM_TEST_MODULE_FILE);
    if (!bytes)
    {
        throw std::runtime_error("no test module at " DM_TEST_MODULE_FILE);
    }
    return *bytes;
}

std::vector<std::uint8_t> SignedTestModule(const core::Ed25519::PrivateKey& key, app::host::ModuleKind kind,
                                           const std::string& abi)
{
    return app::host::ModuleFile::Write(kind, abi, 7, TestModuleObject(),
                                        [&](std::span<const std::uint8_t> data)
                                        { return core::Ed25519::Sign(key, data); });
}

bool TestModuleMapped()
{
    // Set by the module's constructor function when it is mapped; nothing here clears it, so it
    // outlasts an unload.
    return std::getenv("DM_TEST_MODULE_MAPPED") != nullptr;
}

}  // namespace dm::tests
