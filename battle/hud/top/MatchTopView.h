#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"

#include "core/events/EventData.h"
#include "core/pools/IPoolObject.h"

#include "battle/hud/core/HudListens.h"
#include "battle/hud/top/UIBattleScoreRankingPanel.h"
#include "battle/hud/top/UIKillInformationPanel.h"
#include "battle/hud/top/UIMatchTopModule.h"
#include "ui/text/ImageRe.h"
#include "ui/widgets/ButtonRe.h"

#include <array>
#include <cstdint>
#include <vector>

namespace GamePlay
{
class Actor;
}

namespace Quillmere::UI
{

/// The battle window's top bar: the battery and network bands, the pause and quit buttons, the mode
/// module of the match type, the kill feed and the PvP score ranking. A pooled plain object over the
/// window's "MatchTopView". Main thread.
class MatchTopView : public Quillmere::Resource::IPoolObject
{
public:
    /// Battery levels between the three colour bands.
    static constexpr std::array<float, 2> P_STATUS_THRESHOLD = {0.7f, 0.2f};
    /// Green, orange, red.
    static constexpr std::array<dm::engine::render::Color, 3> P_STATUS_COLOR = {
        dm::engine::render::Color{65.0f / 255.0f, 200.0f / 255.0f, 72.0f / 255.0f, 1.0f},
        dm::engine::render::Color{240.0f / 255.0f, 152.0f / 255.0f, 0.0f, 1.0f},
        dm::engine::render::Color{240.0f / 255.0f, 34.0f / 255.0f, 0.0f, 1.0f}};
    /// Round-trip times in milliseconds between the three network icons.
    static constexpr std::array<std::int32_t, 2> WIFI_SPEEDS = {200, 400};

    dm::engine::scene::Ref<dm::engine::scene::GameObject> root;
    dm::engine::scene::Ref<UIMatchTopKingOfHillModule> kingOfHillModule;
    dm::engine::scene::Ref<UIMatchTopBreakthroughModule> breakthroughModule;
    dm::engine::scene::Ref<UIMatchTopDeathLootModule> lootExpModule;
    dm::engine::scene::Ref<UIMatchTopChallengeModule> challengeModule;
    dm::engine::scene::Ref<UIMatchTopTreasureZoneView> treasureZoneModule;
    dm::engine::scene::Ref<UIKillInformationPanel> killInfoPanel;
    dm::engine::scene::Ref<UIBattleScoreRankingPanel> rankingPanle;
    dm::engine::scene::Ref<ButtonRe> pause_btn;
    dm::engine::scene::Ref<ButtonRe> quit_btn;
    dm::engine::scene::Ref<UIMatchTopModule> cur_match_bind;
    std::vector<dm::engine::scene::Ref<ImageRe>> batterys;
    std::vector<dm::engine::scene::Ref<ImageRe>> wifis;

    /// The battery band (0 green, 1 orange, 2 red) and the bars shown (0 to 4) of a level.
    static int BatteryBand(float level);
    static int BatteryBars(float level);
    /// The network icon (0 to 2) of a round-trip time.
    static int WifiIcon(std::int32_t rtt);

    void Init(dm::engine::scene::Transform& transf);
    void Enter();
    void SetUI();
    void Freeze();
    void UnFreeze();
    void Hiding();
    void Cleanup() override;

    void SetBatteryStatus();
    void SetWifiStatus();
    void SwitchRunner();
    void RefreshRanking();
    void OnClickPauseBtn();
    void OnClickQuitBtn();
    void ReceiveKillerInfomation(GamePlay::Actor* killer, GamePlay::Actor* dead);
    void OnBatteryInfoChange(Quillmere::Core::EventData& ev);
    void OnWifiSpeedInfoChange(Quillmere::Core::EventData& ev);

private:
    void AddEvent();
    void RemoveEvent();

    HudListens listens_;
    bool hooked_ = false;
};

}  // namespace Quillmere::UI
