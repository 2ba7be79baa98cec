#pragma once

#include "core/flow/BaseSimpleInit.h"
#include "core/flow/SceneTransition.h"
#include "core/flow/SceneType.h"

#include <memory>

namespace Quillmere::Core
{

/// A scene with an optional appear and disappear transition; the end of each is published on the string
/// event bus ("SceneAppearComplete", "SceneDisAppearComplete"). Main thread only. A transition's
/// completion calls back into the scene, so the scene must outlive its running transitions.
class BaseScene : public BaseSimpleInit
{
public:
    /// Enters once: a scene that is not at NO_INIT only writes the debug line.
    virtual void InitScene(BaseScene* pScene);
    /// Runs the appear transition (if any), then `PostEnter`.
    virtual void Appear();
    virtual void Refresh() {}
    virtual void Tick() {}
    void OnEnter() override { BaseSimpleInit::OnEnter(); }
    /// Sets ONQUIT, then disappears.
    void OnQuit() override;
    /// Ends and drops both transitions, then back to NO_INIT.
    void Destroy() override;

    /// Ends the held transition of that kind, holds `trans` and stamps it with this scene's type.
    void SetAppearTransition(std::shared_ptr<SceneTransition> trans);
    void SetDisappearTransition(std::shared_ptr<SceneTransition> trans);

    Quillmere::Define::SceneType sceneindex() const { return index; }
    void setSceneindex(Quillmere::Define::SceneType value) { index = value; }

    BaseScene* preScene = nullptr;

protected:
    BaseScene() = default;

    void PostEnter() override;
    virtual void Disappear();
    virtual void DisappearComplete();

private:
    static void Replace(std::shared_ptr<SceneTransition>& held, std::shared_ptr<SceneTransition> trans,
                        Quillmere::Define::SceneType type);

    Quillmere::Define::SceneType index = Quillmere::Define::SceneType::None;
    std::shared_ptr<SceneTransition> disappearTransition;
    std::shared_ptr<SceneTransition> appearTransition;
};

}  // namespace Quillmere::Core
