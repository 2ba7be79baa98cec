#pragma once

#include "engine/scene/Ref.h"

#include "battle/hud/dialogs/HudDialog.h"
#include "ui/text/ImageRe.h"
#include "ui/text/TextRe.h"
#include "ui/widgets/ButtonRe.h"

#include <functional>
#include <string_view>

namespace Quillmere::UI
{

/// The breakthrough's revive offer: a count-down of whole seconds in real time (each tap on the
/// backdrop takes a second off) against a revive by advert. It answers its opener exactly once: true on
/// a revive, false when the count runs out.
class RespawnUI : public HudDialog
{
public:
    static constexpr std::string_view UINAME = "Battle/RespawnUI";
    /// The advertising-reward row of the revive.
    static constexpr int kReviveAdvert = 14;

    dm::engine::scene::Ref<ButtonRe> btn_skip;
    dm::engine::scene::Ref<ButtonRe> btn_ad;
    dm::engine::scene::Ref<ImageRe> img_fill;
    dm::engine::scene::Ref<TextRe> txt_countdown;
    std::function<void(bool)> _callback;
    int _countdown = 0;
    float lefttimer = 0.0f;
    float timer = 0.0f;
    bool pause = false;

    void SetUI(int countdown, std::function<void(bool)> callback);

    void Init(BaseWindow& win) override;
    void Enter() override;
    void Appeared() override;
    void Tick() override;
    void Hiding() override;
    void Destroy() override;

    void OnClickSkip();
    void OnClickAd();
    void Close(bool revived);

private:
    void ShowLeft();
    bool closed_ = true;
};

}  // namespace Quillmere::UI
