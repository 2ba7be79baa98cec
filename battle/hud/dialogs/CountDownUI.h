#pragma once

#include "engine/scene/Ref.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"

#include <functional>
#include <string>
#include <string_view>

namespace Quillmere::UI
{

/// The count-down dialog: a title term with a number, counting down to its end or shown unchanged for
/// a while, both on the battle clock (it stands still while the battle is paused); then it closes.
class CountDownUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/CountDownUI";

    dm::engine::scene::Ref<TextRe> tittleTxt;
    dm::engine::scene::Ref<ImageRe> shadowBG;
    bool isCountDown = false;
    float endTime = 0.0f;
    std::string tittle;
    std::function<void()> callback;

    /// With `duration` 0 the number counts down from `count`; otherwise it shows `count` for `duration`
    /// seconds. The number shown is rounded up.
    void CountDown(std::string_view title, float count, float duration, bool shadow,
                   std::function<void()> done);

    void Init(BaseWindow& win) override;
    void Tick() override;
    void Hiding() override;

private:
    void ShowNumber(float value);
    void Close();
};

}  // namespace Quillmere::UI
