/*
 * Passes tasks and object copies on to the engine services that SceneWorld holds at the time of
 * the call. Either service may be unbound, so each path tests its pointer first: starting and
 * copying log an error, while stopping stays silent.
 */
#include "core/util/MonoUtils.h"

#include "engine/scene/Instantiator.h"
#include "engine/scene/LoadError.h"

#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"

using dm::engine::loop::CoroutineId;
using dm::engine::loop::Routine;

CoroutineId MonoUtils::StartMonoCoroutine(Routine routine)
{
    dm::engine::loop::CoroutineRunner* runner = Quillmere::Core::SceneWorld::Coroutines();
    if (runner == nullptr)
    {
        BDebug::LogError("MonoUtils::StartMonoCoroutine: no task runner bound; the task does not run");
        return {};
    }
    // The singleton goes in as the task's owner, and instance() is reached only once a runner
    // exists.
    return runner->Start(std::move(routine), instance());
}

void MonoUtils::StopMonoCoroutine(CoroutineId value)
{
    if (dm::engine::loop::CoroutineRunner* runner = Quillmere::Core::SceneWorld::Coroutines())
    {
        runner->Stop(value);
    }
}

dm::engine::scene::GameObject* MonoUtils::InstantiateGameObject(const dm::engine::scene::GameObject& go)
{
    const auto* registry = Quillmere::Core::SceneWorld::Registry();
    if (registry == nullptr)
    {
        BDebug::LogError("MonoUtils::InstantiateGameObject: no component registry bound; " + go.Name() +
                         " is not copied");
        return nullptr;
    }
    // The instantiator is built on the source's own world; the nullptr in the call below means no
    // parent.
    dm::engine::scene::Instantiator instantiator(go.GetWorld(), *registry);
    dm::engine::scene::LoadError error;
    dm::engine::scene::GameObject* copy = instantiator.Instantiate(go, nullptr, error);
    if (copy == nullptr)
    {
        BDebug::LogError("MonoUtils::InstantiateGameObject: " + go.Name() + ": " + error.Describe());
    }
    return copy;
}
