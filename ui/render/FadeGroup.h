#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include "ui/render/Fade.h"

#include <functional>
#include <vector>

/// Drives every fade on its object and below together, and calls one callback when all that can fade
/// that way have finished.
class FadeGroup : public dm::engine::scene::Component
{
public:
    bool alwaysFindFades = true;
    bool onStartFindFades = true;
    std::vector<dm::engine::scene::Ref<Fade>> m_fades;
    bool m_isStartFadesCollected = false;
    int m_fadeInCompleteCount = 0;
    std::function<void()> m_fadeInCompleteCallback;
    int m_fadeOutCompleteCount = 0;
    std::function<void()> m_fadeOutCompleteCallback;

    virtual void FadeIn(std::function<void()> onComplete = {});
    virtual void FadeOut(std::function<void()> onComplete = {});
    virtual void FadeInImmediately();
    virtual void FadeOutImmediately();
    void HideImmidiately();
    bool hasIn() const;
    bool hasOut() const;
    bool needCollect() const { return alwaysFindFades || (onStartFindFades && !m_isStartFadesCollected); }
    void CollectFades();
    void RegisterEvent();
    void UnRegisterEvent();
    void OnFadeInComplete();
    void OnFadeOutComplete();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    struct Subscription
    {
        dm::engine::scene::Ref<Fade> fade;
        int in = 0;
        int out = 0;
    };
    void Prepare();
    std::vector<Subscription> subscriptions_;
};
