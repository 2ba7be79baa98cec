#pragma once

#include "tables/blob/TableMgrMain.h"
#include "tables/content/BlobWriter.h"

#include "battle/entity/BattleDefine.h"
#include "battle/entity/BattleUtil.h"

#include "tests/support/LogCapture.h"
#include "tests/tables/support/TablePeers.h"

#include "generated/tables/CfgMgr.h"
#include "generated/tables/ConstCfg.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ActorFixture.h"

namespace battle_entity_test
{

// Everything the helpers show, in the order they show it.
class FakePresentation : public GamePlay::IBattlePresentation, public GamePlay::IBattleBaseUI
{
public:
    std::vector<std::string> log;
    std::map<std::string, std::string> terms;
    std::function<void(bool)> pressed;
    std::vector<std::vector<GamePlay::DamageData>> damages;
    std::vector<std::pair<int, dm::engine::fixmath::FloatVector3>> effects;
    struct Rico
    {
        dm::engine::fixmath::FloatVector3 at;
        float angle = 0.0f;
        float strength = 0.0f;
    };
    std::vector<Rico> ricochets;
    bool createsHud = true;

    std::string Translate(std::string_view key) override
    {
        auto it = terms.find(std::string(key));
        return it == terms.end() ? std::string() : it->second;
    }
    GamePlay::IBattleBaseUI* OpenFloorWindow(std::string_view name, int floor) override
    {
        log.push_back("open " + std::string(name) + " " + std::to_string(floor));
        return createsHud ? this : nullptr;
    }
    void DestroyFloorWindow(std::string_view name) override { log.push_back("destroy " + std::string(name)); }
    bool CloseDialog(std::string_view name, bool saveHistory) override
    {
        log.push_back("close " + std::string(name) + (saveHistory ? "" : " nohistory"));
        return false;
    }
    void OpenRookiePeriodTip(GamePlay::Entity& follow, dm::engine::fixmath::FloatVector2 offset) override
    {
        log.push_back("rookie " + std::to_string(follow.guid) + " " + std::to_string(offset.x) + " " +
                      std::to_string(offset.y));
    }
    void ShowMessageBox(std::string title, std::string text, std::function<void(bool)> onButton) override
    {
        log.push_back("box title=" + title + " text=" + text);
        pressed = std::move(onButton);
    }
    void ShowAlert(std::string text, int alertType) override
    {
        log.push_back("alert " + std::to_string(alertType) + " " + text);
    }
    void SendEvent(std::string_view name) override { log.push_back("event " + std::string(name)); }
    void FollowWithCamera(GamePlay::Entity& entity) override
    {
        log.push_back("camera " + std::to_string(entity.guid));
    }
    void PlayDamage(std::vector<GamePlay::DamageData> list, GamePlay::Actor&) override
    {
        damages.push_back(std::move(list));
    }
    void PlayEffect(int kind, dm::engine::fixmath::FloatVector3 at) override
    {
        effects.emplace_back(kind, at);
    }
    void EmitRicochet(dm::engine::fixmath::FloatVector3 at, float angle, float strength) override
    {
        ricochets.push_back({at, angle, strength});
    }

    void Freeze() override { log.push_back("Freeze"); }
    void UnFreeze() override { log.push_back("UnFreeze"); }
    void FreezeIgnoreTop() override { log.push_back("FreezeIgnoreTop"); }
    void SetGuideFocusPoint(float, float, float, float) override { log.push_back("focus"); }
};

// The world around the helpers: its heroes and monsters, the local side and how the battle ends.
class FakeWorld : public FakeBattle
{
public:
    std::vector<GamePlay::Actor*> playerList;
    std::vector<GamePlay::Actor*> monsterList;
    bool hasPlayers = true;
    bool hasMonsters = true;
    GamePlay::Actor* local = nullptr;
    std::optional<std::int64_t> role;
    bool playing = true;
    bool botsMove = true;
    std::vector<std::string> ends;

    const std::vector<GamePlay::Actor*>* GetPlayers() override { return hasPlayers ? &playerList : nullptr; }
    const std::vector<GamePlay::Actor*>* GetMonsters() override
    {
        return hasMonsters ? &monsterList : nullptr;
    }
    GamePlay::Actor* LocalPlayer() override { return local; }
    std::optional<std::int64_t> LocalRoleId() override { return role; }
    bool IsPlaying() override { return playing; }
    bool BotsMayMove() override { return botsMove; }
    void LeaveBattle(int type) override { ends.push_back("leave " + std::to_string(type)); }
    void MatchEnd() override { ends.push_back("end"); }
    void MatchQuit(int type) override { ends.push_back("quit " + std::to_string(type)); }
};

// A skill manager that grants every series, or refuses every one.
class FakeSkills : public GamePlay::ISkillMgr
{
public:
    bool refuse = false;
    std::vector<int> added;
    std::vector<int> chosen;
    int resets = 0;
    std::vector<std::unique_ptr<GamePlay::Skill>> owned;
    std::vector<GamePlay::Skill*> list;
    std::map<std::int32_t, GamePlay::Skill*> byId;

    const std::vector<GamePlay::Skill*>& skillsList() const override { return list; }
    const std::map<std::int32_t, GamePlay::Skill*>& skills() const override { return byId; }
    GamePlay::Skill* AddSkill(const SkillSeriesCfg& cfg) override
    {
        added.push_back(cfg.ID);
        if (refuse)
        {
            return nullptr;
        }
        owned.push_back(
            std::make_unique<GamePlay::Skill>(GamePlay::Skill{cfg.ID, 1, PowerupType::None, true}));
        list.push_back(owned.back().get());
        byId[cfg.ID] = owned.back().get();
        return owned.back().get();
    }
    void LogChooseSkill(std::int32_t skill) override { chosen.push_back(skill); }
    void ResetPowerups() override { ++resets; }
};

// A hero whose parts beyond the body write what they are asked into one log.
class FakeHero : public TestActor, public GamePlay::IHeroParts
{
public:
    std::vector<std::string>* steps = nullptr;
    bool brain = false;
    bool hidden = false;
    FixedVector2 lastSeen;

    FakeHero() { heroParts = this; }
    GamePlay::ActorKind Kind() const override { return GamePlay::ActorKind::Hero; }
    void Reset() override
    {
        Step("Reset");
        TestActor::Reset();
    }
    void ResetThrownDiscs() override { Step("ResetThrownDiscs"); }
    bool HasBotBrain() const override { return brain; }
    void ResetBotBrain() override { Step("ResetBotBrain"); }
    void DisableBotBrain() override { Step("DisableBotBrain"); }
    void Go(Fixed invulnerable, Fixed immovable) override
    {
        Step("Go " + std::to_string(invulnerable.Raw()) + " " + std::to_string(immovable.Raw()));
    }
    void Evaporate() override { Step("Evaporate"); }
    void ForceTransform() override { Step("ForceTransform"); }
    void HudForceTransform() override { Step("HudForceTransform"); }
    void StartAppear() override { Step("StartAppear"); }
    void ShowHeadBar(bool show) override { Step(std::string("ShowHeadBar ") + (show ? "1" : "0")); }
    void ShowReviveBar(bool show) override { Step(std::string("ShowReviveBar ") + (show ? "1" : "0")); }
    bool IsInTussocky() const override { return hidden; }
    FixedVector2 visbleposition() const override { return hidden ? lastSeen : TS_Position(); }

private:
    void Step(std::string s)
    {
        if (steps != nullptr)
        {
            steps->push_back(std::move(s));
        }
    }
};

// The static state the helpers share, put back after every test.
class HelperState : public ::testing::Test
{
protected:
    void SetUp() override
    {
        saved_ = ConstCfgTestPeer::Values();
        GamePlay::BattleUtil::presentation(&screen);
        GamePlay::BattleUtil::battleUI(nullptr);
    }
    void TearDown() override
    {
        GamePlay::BattleUtil::Dispose();
        GamePlay::BattleUtil::presentation(nullptr);
        GamePlay::BattleUtil::battleUI(nullptr);
        GamePlay::BattleDefine::roomToken(std::string());
        GamePlay::BattleDefine::IsTeam(false);
        GamePlay::BattleDefine::SetMatch(MatchDefinition::DeathMatch);
        ConstCfgTestPeer::Values() = saved_;
        CfgMgrTestPeer::Clear();
    }

    // Loads these tables as the core blob; the record caches start empty.
    static void LoadTables(std::vector<dm::tables::TableDraft> tables)
    {
        CfgMgrTestPeer::Clear();
        std::vector<std::uint8_t> blob;
        ASSERT_TRUE(dm::tables::BlobWriter::Write(std::move(tables), blob).ok());
        ASSERT_TRUE(TableMgrMain::LoadTable(blob).ok());
    }

    FakePresentation screen;

private:
    ConstCfgValues saved_;
};

}  // namespace battle_entity_test
