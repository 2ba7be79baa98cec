#pragma once

#include "engine/loop/Ease.h"
#include "engine/loop/TweenManager.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Listeners.h"
#include "engine/ui/RectTransform.h"

/// What fades in and out.
class IFade
{
public:
    virtual ~IFade() = default;
    virtual void FadeIn() = 0;
    virtual void FadeOut() = 0;
    virtual void FadeInImmediately() = 0;
    virtual void FadeOutImmediately() = 0;
    virtual bool isIn() const = 0;
};

/// Brings an element in and out over a short time: switches the object on before a fade and off after
/// a fade-out, and raises completion events. `from` is the faded-out value, `to` the faded-in one. The
/// animation runs on the game's (scaled) time through the frame's tweens.
class Fade : public dm::engine::scene::Component, public IFade
{
public:
    bool enableFadeIn = true;
    bool onEnableFadeIn = false;
    bool fadeInReset = true;
    float fadeInDelay = 0.0f;
    float fadeInDuration = 0.15f;
    dm::engine::loop::Ease fadeInMethod = dm::engine::loop::Ease::InSine;
    dm::engine::ui::Listeners<> onFadeInComplete;
    bool enableFadeOut = true;
    bool outSetInactive = true;
    bool fadeOutReset = false;
    float fadeOutDelay = 0.0f;
    float fadeOutDuration = 0.15f;
    dm::engine::loop::Ease fadeOutMethod = dm::engine::loop::Ease::OutSine;
    dm::engine::ui::Listeners<> onFadeOutComplete;
    bool autoFadeOut = false;

    void FadeIn() final;
    void FadeOut() final;
    void FadeInImmediately() final;
    void FadeOutImmediately() final;
    bool isIn() const final { return isIn_; }
    dm::engine::ui::RectTransform* rectTransform();

protected:
    void OnEnable() override;
    /// Puts the value at its faded-in (`in`) or faded-out end at once.
    virtual void SnapTo(bool in) = 0;
    /// Tweens the value to its faded-in or faded-out end, finishing the fade there.
    virtual void TweenTo(bool in) = 0;
    virtual void OnFadeInFinished();
    virtual void OnFadeOutFinished();

private:
    bool isIn_ = false;
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> m_rectTransform;
};

/// The five variants share this: a value of one target, tweened between `from` and `to`.
template <class V>
class FadeOf : public Fade
{
public:
    V from{};
    V to{};

protected:
    /// Null when the variant has no target.
    virtual const void* Target() = 0;
    virtual V Get() = 0;
    virtual void Set(V value) = 0;

    void SnapTo(bool in) override
    {
        if (Target() != nullptr)
        {
            Set(in ? to : from);
        }
    }
    void TweenTo(bool in) override
    {
        if (in)
        {
            Run(to, fadeInDuration, fadeInDelay, fadeInMethod, true);
        }
        else
        {
            Run(from, fadeOutDuration, fadeOutDelay, fadeOutMethod, false);
        }
    }

private:
    void Run(V end, float duration, float delay, dm::engine::loop::Ease ease, bool in);
};

class FadeAlpha : public FadeOf<float>
{
public:
    FadeAlpha()
    {
        from = 0.0f;
        to = 1.0f;
    }
    /// The object's group opacity, added when it has none.
    dm::engine::ui::CanvasGroup* canvasGroup();

protected:
    const void* Target() override { return canvasGroup(); }
    float Get() override { return canvasGroup()->alpha; }
    void Set(float v) override { canvasGroup()->alpha = v; }

private:
    dm::engine::scene::Ref<dm::engine::ui::CanvasGroup> m_canvasGroup;
};

class FadeColor : public FadeOf<dm::engine::render::Color>
{
public:
    FadeColor()
    {
        from = {1.0f, 1.0f, 1.0f, 1.0f};
        to = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    /// The object's graphic (never added; null without one).
    dm::engine::ui::Graphic* graphic();

protected:
    const void* Target() override { return graphic(); }
    dm::engine::render::Color Get() override { return graphic()->color; }
    void Set(dm::engine::render::Color v) override;

private:
    dm::engine::scene::Ref<dm::engine::ui::Graphic> m_graphic;
};

class FadePosition : public FadeOf<dm::engine::render::Vector2>
{
protected:
    const void* Target() override { return rectTransform(); }
    dm::engine::render::Vector2 Get() override { return rectTransform()->anchoredPosition; }
    void Set(dm::engine::render::Vector2 v) override { rectTransform()->anchoredPosition = v; }
};

class FadeScale : public FadeOf<dm::engine::scene::Vector3>
{
public:
    FadeScale()
    {
        from = {0.0f, 0.0f, 0.0f};
        to = {1.0f, 1.0f, 1.0f};
    }

protected:
    const void* Target() override { return rectTransform(); }
    dm::engine::scene::Vector3 Get() override;
    void Set(dm::engine::scene::Vector3 v) override;
};

class FadeSize : public FadeOf<dm::engine::render::Vector2>
{
protected:
    const void* Target() override { return rectTransform(); }
    dm::engine::render::Vector2 Get() override { return rectTransform()->sizeDelta; }
    void Set(dm::engine::render::Vector2 v) override { rectTransform()->sizeDelta = v; }
};

extern template class FadeOf<float>;
extern template class FadeOf<dm::engine::render::Color>;
extern template class FadeOf<dm::engine::render::Vector2>;
extern template class FadeOf<dm::engine::scene::Vector3>;
