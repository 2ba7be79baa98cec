#pragma once

#include "engine/platform/MixerAudioSink.h"

#include "battle/match/MatchServices.h"
#include "battle/objects/MapObjectServices.h"
#include "battle/player/PlayerViews.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace GamePlay
{
class BattleContext;
}

namespace dm::app
{

/// One row of the audio table: the clip, whether it is music, its own loudness.
struct SoundRow
{
    std::int32_t id = 0;
    std::string resource;  ///< "battle_hit"
    bool music = false;
    float volume = 1.0f;
};

/// The audio table in its editable form (content/tables/Audio.json) by id; none, with `error`, for a
/// text that is not a list of rows with an integer ID, a Resource text and an AudioType.
std::optional<std::map<std::int32_t, SoundRow>> ReadSoundTable(std::string_view text, std::string& error);
/// The audio table's file read; one that cannot be read gives an empty table (the battle plays silent)
/// with the reason in `problem`.
std::map<std::int32_t, SoundRow> LoadSoundTable(const std::filesystem::path& file, std::string& problem);

/// The desktop's battle sound service: the battle's sound calls (by audio id) go through the audio table
/// to AudioMgr. Inside the lobby its clips come through the lobby's name lookup from the bundles; with no
/// lookup installed they are read from the packaged sounds folder, found by file name
/// ("battle_hit" is "<folder>/effect/battle_hit.ogg"). While it lives it holds AudioMgr's three hooks
/// and, without a lookup, the clips' path rule and the asset loader's development road for clips; it
/// gives them back when it goes.
class PlaySounds
{
public:
    PlaySounds(std::map<std::int32_t, SoundRow> table, std::filesystem::path folder);
    ~PlaySounds();
    PlaySounds(const PlaySounds&) = delete;
    PlaySounds& operator=(const PlaySounds&) = delete;

    /// The battle's sound seams (the match, the heroes' effects, the map objects) call this service.
    void Install(GamePlay::BattleContext& context);
    /// Out of the battle's sound seams again (the battle outlives the service: a lobby's ended battle).
    void Uninstall(GamePlay::BattleContext& context);
    /// The sound or music of an audio id; an id the table does not have is named once in the log.
    void Play(std::int32_t audioId);
    /// The encoded file of a clip AudioMgr loaded, by its name: the mixer sink's source.
    static std::vector<std::uint8_t> ClipBytes(std::string_view clip);
    /// Audio ids asked for so far, in order (sounds and music).
    const std::vector<std::int32_t>& Played() const { return played_; }
    /// What was heard, for a run's report: whether `mixer` reached a device, its driver, the sounds it
    /// started and the ids asked for.
    nlohmann::json Report(const engine::platform::MixerAudioSink& mixer) const;

private:
    // The sounds are heard here; everything else goes on to the battle presentation installed before.
    struct MatchSounds final : GamePlay::World::ForwardingMatchPresentation
    {
        PlaySounds* owner = nullptr;
        void Play2DSound(std::int32_t id) override { owner->Play(id); }
        void Play3DSound(std::int32_t id, GamePlay::Entity&) override { owner->Play(id); }
        void PlayBackgroundMusic(std::int32_t id) override { owner->Play(id); }
    };
    // The heroes' and the map objects' sounds: every positioned sound is heard.
    struct EffectSounds final : GamePlay::ForwardingBattleEffects
    {
        PlaySounds* owner = nullptr;
        void Play3DSound(int id, const GamePlay::Entity&) override { owner->Play(id); }
    };
    struct MapSounds final : GamePlay::ForwardingMapObjectPresentation
    {
        PlaySounds* owner = nullptr;
        void Play3DSound(std::int32_t id, const GamePlay::Entity&) override { owner->Play(id); }
    };

    std::map<std::int32_t, SoundRow> table_;
    std::filesystem::path folder_;
    MatchSounds match_;
    EffectSounds effects_;
    MapSounds map_;
    std::vector<std::int32_t> played_;
    std::vector<std::int32_t> unknown_;
};

}  // namespace dm::app
