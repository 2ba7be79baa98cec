#include "ui/render/Fade.h"

#include "engine/scene/GameObject.h"

#include "core/pools/SceneWorld.h"

void Fade::FadeIn()
{
    if (!enableFadeIn)
    {
        return;
    }
    isIn_ = true;
    if (!GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(true);
    }
    if (fadeInReset)
    {
        SnapTo(false);
    }
    TweenTo(true);
}

void Fade::FadeOut()
{
    if (!enableFadeOut)
    {
        return;
    }
    isIn_ = false;
    if (!GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(true);
    }
    if (fadeOutReset)
    {
        SnapTo(true);
    }
    TweenTo(false);
}

void Fade::FadeInImmediately()
{
    if (!enableFadeIn)
    {
        return;
    }
    isIn_ = true;
    SnapTo(true);
    OnFadeInFinished();
}

void Fade::FadeOutImmediately()
{
    if (!enableFadeOut)
    {
        return;
    }
    isIn_ = false;
    if (outSetInactive && GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(false);
    }
    SnapTo(false);
    OnFadeOutFinished();
}

void Fade::OnFadeInFinished()
{
    if (autoFadeOut && isIn_ && GetGameObject().ActiveInHierarchy())
    {
        FadeOut();
    }
    onFadeInComplete.Invoke();
}

void Fade::OnFadeOutFinished()
{
    if (outSetInactive && GetGameObject().ActiveSelf())
    {
        GetGameObject().SetActive(false);
    }
    onFadeOutComplete.Invoke();
}

void Fade::OnEnable()
{
    if (enableFadeIn && onEnableFadeIn)
    {
        FadeIn();
    }
}

dm::engine::ui::RectTransform* Fade::rectTransform()
{
    if (!m_rectTransform)
    {
        m_rectTransform = &GetGameObject().GetOrAddComponent<dm::engine::ui::RectTransform>();
    }
    return m_rectTransform.Get();
}

template <class V>
void FadeOf<V>::Run(V end, float duration, float delay, dm::engine::loop::Ease ease, bool in)
{
    const void* target = Target();
    if (target == nullptr)
    {
        return;
    }
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    dm::engine::scene::Ref<FadeOf<V>> self(this);
    auto finished = [self, in]
    {
        if (FadeOf<V>* f = self.Get())
        {
            in ? f->OnFadeInFinished() : f->OnFadeOutFinished();
        }
    };
    if (tweens == nullptr)
    {
        // Without the frame's tweens the fade ends at once.
        Set(end);
        finished();
        return;
    }
    tweens->KillAll(target);
    tweens->To(
        [self]() -> V
        {
            FadeOf<V>* f = self.Get();
            return f != nullptr && f->Target() != nullptr ? f->Get() : V{};
        },
        [self](V v)
        {
            if (FadeOf<V>* f = self.Get(); f != nullptr && f->Target() != nullptr)
            {
                f->Set(v);
            }
        },
        end, {.target = target, .duration = duration, .delay = delay, .ease = ease, .onComplete = finished});
}

template class FadeOf<float>;
template class FadeOf<dm::engine::render::Color>;
template class FadeOf<dm::engine::render::Vector2>;
template class FadeOf<dm::engine::scene::Vector3>;

dm::engine::ui::CanvasGroup* FadeAlpha::canvasGroup()
{
    if (!m_canvasGroup)
    {
        m_canvasGroup = &GetGameObject().GetOrAddComponent<dm::engine::ui::CanvasGroup>();
    }
    return m_canvasGroup.Get();
}

dm::engine::ui::Graphic* FadeColor::graphic()
{
    if (!m_graphic)
    {
        m_graphic = GetGameObject().GetComponent<dm::engine::ui::Graphic>();
    }
    return m_graphic.Get();
}

void FadeColor::Set(dm::engine::render::Color v)
{
    graphic()->color = v;
    graphic()->SetVerticesDirty();
}

dm::engine::scene::Vector3 FadeScale::Get()
{
    return rectTransform()->GetTransform().LocalScale();
}

void FadeScale::Set(dm::engine::scene::Vector3 v)
{
    rectTransform()->GetTransform().SetLocalScale(v);
}
