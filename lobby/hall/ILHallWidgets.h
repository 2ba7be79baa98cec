#pragma once

#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include "core/pools/ILObject.h"

#include "lobby/base/window/ILSubscriber.h"
#include "lobby/hall/ILFingerView.h"

#include <cstdint>
#include <functional>

namespace Quillmere::UI
{

class ILHeroGiftlData;

/// One hero-trial gift offer on the left of the hall: the hero's picture and the time left; a tap opens
/// the offer. Ticks once a second while it shows an offer.
class ILHallHeroGiftView : public Quillmere::Core::ILObject, public ILSubscriber
{
public:
    dm::engine::scene::Ref<dm::engine::scene::GameObject> transf;
    dm::engine::scene::Ref<dm::engine::ui::Image> img_icon;
    dm::engine::scene::Ref<dm::engine::ui::Text> txt_limit;
    dm::engine::scene::Ref<dm::engine::scene::GameObject> btn;
    /// The offer shown, by its "HeroTrial" id: a reconnect rebuilds the gift system under the hall, so
    /// the offer is looked up at each use.
    std::int32_t trialId = 0;

    ~ILHallHeroGiftView() override;
    void Init(dm::engine::scene::GameObject* slot, std::function<void(std::int32_t)> onclick);
    void SetContent(const ILHeroGiftlData& offer);
    /// The gift system's offer of the trial shown, or null (none shown, or no longer offered).
    const ILHeroGiftlData* Offer() const;
    void RefreshTime();
    void AddEvent() { Subscribe(true); }
    void RemoveEvent() { Subscribe(false); }
    void OnClick();
    void Cleanup() override;
    /// The time left of an offer ending at `finish` (server ms) at `now`, as the gift shows it.
    static std::string TimeLeft(std::int64_t finish, std::int64_t now);

protected:
    /// The once-a-second countdown.
    void OnSubscribe(bool on) override;

private:
    std::function<void(std::int32_t)> _onclick;
};

/// The hall's finger: on the button a module jump asked for, or during the rookie period on the
/// breakthrough start button; hidden while a guide step runs.
class ILHallFingerView : public ILFingerView
{
public:
    dm::engine::scene::Ref<dm::engine::ui::RectTransform> rookiePeriodTarget;

    ~ILHallFingerView() override;
    void Cleanup() override;
    void SetRookiePeriodTarget(dm::engine::ui::RectTransform* target) { rookiePeriodTarget = target; }
    void Refresh();
    void HandlerGuideFinshEvent(Quillmere::Core::EventData& ev);

protected:
    /// The finger's own hook and the one for a finished guide step go on and off together.
    void OnSubscribe(bool on) override;
};

}  // namespace Quillmere::UI
