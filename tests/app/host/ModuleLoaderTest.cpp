/*
 * Checks which module files the loader accepts and that a refused file is never mapped into the
 * process. The refusal test damages or re-signs the test module in several ways and looks for a
 * mark of the mapping after each attempt. The second test loads the proper module through the
 * host. A loaded module stays for the life of the process, so the refusal test needs a process in
 * which the test module has not been loaded yet.
 */
#include "app/host/HotvmMgr.h"
#include "app/host/ModuleLoader.h"
#include "tests/app/host/SignedModule.h"
#include "tests/assets/support/ContentFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

using dm::app::host::ModuleKind;
using dm::app::host::ModuleLoader;
using dm::app::host::ModuleRefusal;

// Every refusal happens before the dynamic loader sees a byte: the module's own start-up code, which
// marks the process, never runs.
TEST(ModuleLoader, RefusesEveryModuleThatIsNotThePublishersWholeBeforeMappingIt)
{
    // The damaging cases each change a copy, so this one stays whole for the cases after them.
    const auto good = dm::tests::SignedTestModule(dm::tests::PublisherKey());
    struct Case
    {
        const char* name;
        // Built only when the case runs, so signing and copying happen inside that case's trace.
        std::function<std::vector<std::uint8_t>()> bytes;
        ModuleRefusal refusal;
    };
    // Anything that fails the signature check is reported as Unsigned, including truncated and
    // empty input. The patch and the module for another interface carry the publisher's signature,
    // so they show the checks on kind and interface by themselves. The five-byte text is signed
    // with the right kind and interface and fails only when it is to be loaded as a shared object.
    const std::vector<Case> cases{
        {"broken signature",
         [&]
         {
             auto b = good;
             b[b.size() - 10] ^= 0x01;
             return b;
         },
         ModuleRefusal::Unsigned},
        {"changed code",
         [&]
         {
             auto b = good;
             b[200] ^= 0x40;
             return b;
         },
         ModuleRefusal::Unsigned},
        {"truncated", [&] { return std::vector<std::uint8_t>(good.begin(), good.end() - 100); },
         ModuleRefusal::Unsigned},
        {"cut to its header", [&] { return std::vector<std::uint8_t>(good.begin(), good.begin() + 40); },
         ModuleRefusal::Unsigned},
        {"signed by another key", [] { return dm::tests::SignedTestModule(dm::core::Ed25519::Generate()); },
         ModuleRefusal::Unsigned},
        {"a patch, not a lobby module",
         [] { return dm::tests::SignedTestModule(dm::tests::PublisherKey(), ModuleKind::Patch); },
         ModuleRefusal::WrongKind},
        {"built for another interface",
         []
         { return dm::tests::SignedTestModule(dm::tests::PublisherKey(), ModuleKind::Lobby, "other build"); },
         ModuleRefusal::WrongInterface},
        {"signed text that is no shared object",
         []
         {
             const std::vector<std::uint8_t> text{'h', 'e', 'l', 'l', 'o'};
             return dm::app::host::ModuleFile::Write(
                 ModuleKind::Lobby, dm::app::host::kModuleAbi, 1, text,
                 [](std::span<const std::uint8_t> data)
                 { return dm::core::Ed25519::Sign(dm::tests::PublisherKey(), data); });
         },
         ModuleRefusal::NotLoadable},
        {"empty", [] { return std::vector<std::uint8_t>{}; }, ModuleRefusal::Unsigned},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto result = ModuleLoader::Load(c.bytes(), "hvmhf");
        EXPECT_FALSE(result.module.has_value());
        EXPECT_EQ(result.refusal, c.refusal);
        EXPECT_FALSE(result.error.empty());
        // Asked after each case, so a module that got mapped is reported under the name of the
        // case that let it in.
        EXPECT_FALSE(dm::tests::TestModuleMapped());
    }
    // None of the refused files may have left a class definition behind either.
    EXPECT_EQ(HotvmMgr::appdomain().FindClass("Test.Calls"), nullptr);
}

TEST(ModuleLoader, LoadsThePublishersModuleFromMemoryAndDefinesItsClasses)
{
    const auto loaded = HotvmMgr::LoadModule(dm::tests::SignedTestModule(dm::tests::PublisherKey()));
    ASSERT_TRUE(loaded.module.has_value()) << loaded.error;
    EXPECT_TRUE(dm::tests::TestModuleMapped());
    // The version and the name are those the test module was built with.
    EXPECT_EQ(HotvmMgr::ModuleVersion(), 7u);
    EXPECT_STREQ(HotvmMgr::ModuleName(), "test");
    EXPECT_NE(HotvmMgr::appdomain().FindClass("Quillmere.Core.ILGameStart"), nullptr);
    // Once per process: a second load keeps the first module.
    const auto again = HotvmMgr::LoadModule(dm::tests::SignedTestModule(dm::core::Ed25519::Generate()));
    // The second file is signed with a fresh key, which the test above shows being refused as
    // Unsigned. Success here therefore comes from the module already loaded, not from the new
    // bytes.
    EXPECT_TRUE(again.module.has_value());
}

}  // namespace
