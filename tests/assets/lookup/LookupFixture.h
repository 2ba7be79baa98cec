/*
 * Puts the static lookup and loading classes into a known state around each test, since what one
 * test leaves in them would otherwise reach the next. The queue, registry and world are members
 * that SetUp hands out by address, and TearDown withdraws the queue and world while they still
 * exist. A test first installs content under the scratch folder, then loads from it, and calls
 * Frame when pending work has to advance.
 */
#pragma once

#include "engine/platform/MainThreadQueue.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

#include "core/events/ThreadContextManager.h"
#include "core/pools/SceneWorld.h"

#include "assets/loader/Assets.h"
#include "assets/lookup/ILLookupTable.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{

struct Mark : engine::scene::Component
{
    int value = 0;
};

/// A world, a main-thread queue and packaged content the facade loads from.
class LookupFixture : public ScratchFolder
{
protected:
    void SetUp() override
    {
        ScratchFolder::SetUp();
        Resvault::Assets::Reset();
        ResUtil::Reset();
        ILLookupTable::Clear();
        Quillmere::Define::PathDefine::ClearHandlers();
        registry.Register<Mark>("Mark").Field("value", &Mark::value);
        Quillmere::Core::SceneWorld::Bind(&world, &registry);
        Quillmere::Core::ThreadContextManager::InitThread(&queue);
        Resvault::Assets::basePath = root_ / "package";
    }
    void TearDown() override
    {
        Resvault::Assets::Reset();
        ResUtil::Reset();
        ILLookupTable::Clear();
        Quillmere::Define::PathDefine::ClearHandlers();
        Quillmere::Core::ThreadContextManager::InitThread(nullptr);
        Quillmere::Core::SceneWorld::Bind(nullptr);
        ScratchFolder::TearDown();
    }

    void Install(const std::vector<TestBundle>& bundles)
    {
        // Built-in and current versions receive separate copies of one table, so changing one
        // leaves the other as installed.
        auto v = WriteContent(Resvault::Assets::basePath, bundles, "1.0.0");
        Resvault::Assets::buildinVersions = std::make_shared<Resvault::Versions>(v);
        Resvault::Assets::currentVersions = std::make_shared<Resvault::Versions>(v);
        Resvault::Assets::ReloadVersions(v);
    }

    void Frame()
    {
        // Destroyed objects are flushed last, so anything a queued task or a request callback
        // destroys is gone when Frame returns.
        queue.Drain();
        Resvault::Assets::Update();
        world.FlushDestroyed();
    }

    engine::platform::MainThreadQueue queue;
    engine::scene::ComponentRegistry registry;
    engine::scene::World world;
};

}  // namespace dm::tests
