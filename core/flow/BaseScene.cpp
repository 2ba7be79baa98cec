/*
 * Drives a scene from entry to its end. InitScene enters it once; Appear leads to PostEnter and
 * OnQuit to DisappearComplete, either straight away or through the callback given to the matching
 * transition. Both ends publish their event after the state has changed, so listeners see the new
 * state.
 */
#include "core/flow/BaseScene.h"

#include "core/events/EventDefine.h"
#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"

#include <string>

namespace Quillmere::Core
{

void BaseScene::InitScene(BaseScene* pScene)
{
    BDebug::Log("InitScene initState " + std::to_string(initState), BDebug::DebugColor::white);
    if (initState != NO_INIT)
    {
        return;
    }
    // Set before OnEnter, which then moves the state on to ONENTER. A null pScene leaves the
    // earlier preScene in place.
    initState = INITED;
    if (pScene != nullptr)
    {
        preScene = pScene;
    }
    OnEnter();
}

void BaseScene::Appear()
{
    if (!appearTransition)
    {
        PostEnter();
        return;
    }
    appearTransition->DoTransition(Action::From(this, [this] { PostEnter(); }));
}

void BaseScene::PostEnter()
{
    BaseSimpleInit::PostEnter();
    EventsManager::Publish(Quillmere::Define::EventDefine::SCENEAPPEARCOMPLETE);
}

void BaseScene::OnQuit()
{
    BaseSimpleInit::OnQuit();
    Disappear();
}

void BaseScene::Disappear()
{
    if (!disappearTransition)
    {
        DisappearComplete();
        return;
    }
    disappearTransition->DoTransition(Action::From(this, [this] { DisappearComplete(); }));
}

void BaseScene::DisappearComplete()
{
    // Runs before the event, so a listener finds the scene at NO_INIT and may call InitScene on it
    // again.
    Destroy();
    EventsManager::Publish(Quillmere::Define::EventDefine::SCENEDISAPPEARCOMPLETE);
}

void BaseScene::Destroy()
{
    // Moved out first: ending a transition may run code that looks at the scene.
    if (auto t = std::move(disappearTransition))
    {
        t->Destory();
    }
    if (auto t = std::move(appearTransition))
    {
        t->Destory();
    }
    BaseSimpleInit::Destroy();
}

void BaseScene::Replace(std::shared_ptr<SceneTransition>& held, std::shared_ptr<SceneTransition> trans,
                        Quillmere::Define::SceneType type)
{
    if (held)
    {
        held->Destory();
    }
    held = std::move(trans);
    if (held)
    {
        // The type is copied here, so a later setSceneindex does not reach a transition already
        // held.
        held->sceneType = type;
    }
}

void BaseScene::SetAppearTransition(std::shared_ptr<SceneTransition> trans)
{
    Replace(appearTransition, std::move(trans), index);
}

void BaseScene::SetDisappearTransition(std::shared_ptr<SceneTransition> trans)
{
    Replace(disappearTransition, std::move(trans), index);
}

}  // namespace Quillmere::Core
