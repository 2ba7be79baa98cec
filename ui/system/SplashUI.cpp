/*
 * Plays a fixed sequence on two images in which each step starts the next: StartShow fades in,
 * ShowLoading holds, EndShow fades out, and Hide destroys the object and runs the callback. FadeTo
 * serves both fades and picks the following step from its last flag. Tweens and timer reach the
 * component through a Ref, so a step arriving after the object is gone does nothing. OnDestroy
 * cancels what is still running.
 */
#include "ui/system/SplashUI.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include "core/pools/SceneWorld.h"
#include "core/time/UtilTimer.h"
#include "core/util/ExtensionUtil.h"

namespace Quillmere::UI
{

using dm::engine::scene::Color;

namespace
{

// Alpha is 1 in both colours, so the fades darken and lighten the images without making them
// transparent.
constexpr Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

void SplashUI::Awake()
{
    bg = ExtensionUtil::GetComponent<dm::engine::ui::Image>(GetTransform(), "bg");
    flogo = ExtensionUtil::GetComponent<dm::engine::ui::Image>(GetTransform(), "flogo");
    GetGameObject().SetActive(false);
}

void SplashUI::StartShow(std::function<void()> callback)
{
    _complete = std::move(callback);
    GetGameObject().SetActive(true);
    for (auto* image : {bg.Get(), flogo.Get()})
    {
        if (image != nullptr)
        {
            image->color = kBlack;
            image->SetVerticesDirty();
        }
    }
    FadeTo(kWhite, FADE_IN, false);
}

void SplashUI::FadeTo(Color color, float duration, bool last)
{
    auto* tweens = Quillmere::Core::SceneWorld::Tweens();
    dm::engine::scene::Ref<SplashUI> self(this);
    auto next = [self, last]
    {
        if (SplashUI* s = self.Get())
        {
            last ? s->Hide() : s->ShowLoading();
        }
    };
    // Without a tween manager the fade counts as finished at once, so the sequence still moves on.
    if (tweens == nullptr)
    {
        next();
        return;
    }
    auto tween = [&](const dm::engine::scene::Ref<dm::engine::ui::Image>& image, std::function<void()> done)
    {
        dm::engine::ui::Image* target = image.Get();
        if (target == nullptr)
        {
            if (done)
            {
                done();
            }
            return dm::engine::loop::TweenId{};
        }
        return tweens->To([image] { return image ? image->color : kBlack; },
                          [image](Color c)
                          {
                              if (auto* i = image.Get())
                              {
                                  i->color = c;
                                  i->SetVerticesDirty();
                              }
                          },
                          color, {.target = target, .duration = duration, .onComplete = std::move(done)});
    };
    // The background's end moves the sequence on.
    tweenerbg = tween(bg, next);
    // The logo gets no completion: if both tweens had one, the next step would start twice.
    tweenerlogo = tween(flogo, {});
}

void SplashUI::ShowLoading()
{
    dm::engine::scene::Ref<SplashUI> self(this);
    trigger = Util::SetTimeout(Quillmere::Core::Action::From(this,
                                                             [self]
                                                             {
                                                                 if (SplashUI* s = self.Get())
                                                                 {
                                                                     // The handle is emptied before the fade-out begins,
                                                                     // so OnDestroy finds no spent timer in it.
                                                                     Util::ClearTimeout(s->trigger);
                                                                     s->trigger = {};
                                                                     s->EndShow();
                                                                 }
                                                             }),
                               HOLD);
}

void SplashUI::EndShow()
{
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        // A fade-in tween still alive here would write the same colours as the fade-out, so both
        // are stopped first.
        tweens->Kill(tweenerbg);
        tweens->Kill(tweenerlogo);
    }
    FadeTo(kBlack, FADE_OUT, true);
}

void SplashUI::Hide()
{
    // The callback moves to a local because OnDestroy clears _complete; after Destroy this method
    // touches no member.
    std::function<void()> complete = std::move(_complete);
    _complete = nullptr;
    GetWorld().Destroy(GetGameObject());
    if (complete)
    {
        complete();
    }
}

// An object destroyed before Hide, for instance during the hold, drops its callback without
// running it.
void SplashUI::OnDestroy()
{
    if (auto* tweens = Quillmere::Core::SceneWorld::Tweens())
    {
        tweens->Kill(tweenerbg);
        tweens->Kill(tweenerlogo);
    }
    Util::ClearTimeout(trigger);
    trigger = {};
    _complete = nullptr;
}

}  // namespace Quillmere::UI
