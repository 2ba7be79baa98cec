/*
 * Turns numbered sound requests from a battle into clips and music played by AudioMgr, using a
 * JSON table that maps each ID to a resource, a volume and a music flag. The constructor saves the
 * process-wide audio and asset hooks, then puts its own in their place; the destructor puts the
 * saved ones back. Install slips three member wrappers in front of a battle context's
 * presentations, and Uninstall takes them out again. A request sent through Play goes to the
 * static 2D hook, which looks up the row and chooses music or effect. Clips come from the name
 * lookup already installed or, when there is none, from files in a folder.
 */
#include "app/cli/PlaySounds.h"

#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"

#include "battle/entity/BattleContext.h"

#include "app/settings/AudioMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dm::app
{

namespace
{

constexpr std::string_view kRoot = Quillmere::Define::PathDefine::pAudioPath;
// The table is a few hundred rows; a clip is seconds of sound, the longest music a few minutes.
constexpr std::size_t kMaxSoundTableBytes = std::size_t{4} << 20;
constexpr std::size_t kMaxClipBytes = std::size_t{64} << 20;

using AssetLoader = std::function<std::shared_ptr<Resvault::Asset>(const std::string&, Resvault::AssetType)>;

// What the service took over, given back when it goes (one service at a time).
struct Saved
{
    // Empty when no name lookup was installed, which is what makes the constructor fall back to
    // folder clips.
    Quillmere::Define::PathResolver audioPath;
    bool development = false;
    AssetLoader loader;
    std::function<void(int)> play2D;
    std::function<void(int, dm::engine::scene::GameObject*)> play3D;
    std::function<void(int, bool)> playBgm;
};

// The clips' path rule and loader when no name lookup is installed: `folder`'s sound files.
void InstallFolderClips(const std::filesystem::path& folder, const AssetLoader& other)
{
    // The folder's sound files by file name ("bgm/bgm_cave.ogg" is "bgm_cave"), as the lookup's rows.
    auto paths = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    // The error_code overloads keep a missing or unreadable folder from throwing: the walk just
    // ends, and names it did not reach are reported as not found when asked for.
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        const auto& file = it->path();
        if (it->is_regular_file(ec) && (file.extension() == ".ogg" || file.extension() == ".mp3"))
        {
            // emplace keeps the first file met for a stem, so a later "a.mp3" does not replace
            // "a.ogg". The stored path is kRoot plus the path inside the folder with forward
            // slashes, the form the loader below strips again.
            paths->emplace(file.stem().string(),
                           std::string(kRoot) + std::filesystem::relative(file, folder, ec).generic_string());
        }
    }
    // The handler shares ownership of the map, so the names live as long as any copy of the
    // handler does.
    Quillmere::Define::PathDefine::AudioPathHandler = [paths](std::string_view name)
    {
        const auto it = paths->find(name);
        if (it == paths->end())
        {
            BDebug::LogError("资源未找到:" + std::string(name));
            return std::string();
        }
        return it->second;
    };
    // Without bundles the clips are plain files, as the development road reads them.
    Resvault::Assets::development = true;
    // What is no clip goes to the loader there was (the HUD's panels).
    Resvault::Assets::assetLoader =
        [folder, other](const std::string& path, Resvault::AssetType type) -> std::shared_ptr<Resvault::Asset>
    {
        if (type != Resvault::AssetType::AudioClip || !path.starts_with(kRoot))
        {
            return other ? other(path, type) : nullptr;
        }
        // Parent steps are refused before the path is joined to the folder.
        if (path.find("..") != std::string::npos)
        {
            return nullptr;
        }
        // Undoes the handler's prefix: kRoot + "bgm/bgm_cave.ogg" reads "bgm/bgm_cave.ogg" under
        // the folder.
        engine::text::FileBytes read =
            engine::text::ReadFileBytes(folder / path.substr(kRoot.size()), kMaxClipBytes);
        if (!read)
        {
            // A missing file is an ordinary null result; only other read faults are logged.
            if (read.fault != engine::text::FileFault::Missing)
            {
                BDebug::LogWarning("sound: " + read.error);
            }
            return nullptr;
        }
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(read.bytes));
        // Taken before the call, because the pointer is moved from among the same call's
        // arguments.
        const std::size_t size = bytes->size();
        return std::make_shared<Resvault::AudioClipAsset>(Resvault::AssetType::AudioClip, path,
                                                          std::move(bytes), 0, size);
    };
}

// The single store shared by constructor and destructor. A second service built while one lives
// would save the first one's hooks over the originals.
Saved& Previous()
{
    static Saved saved;
    return saved;
}

}  // namespace

// All or nothing: the first bad row sets the error with its index and no table is returned. An
// empty list is valid and gives an empty table.
std::optional<std::map<std::int32_t, SoundRow>> ReadSoundTable(std::string_view text, std::string& error)
{
    engine::text::JsonError jsonError;
    const auto doc = engine::text::ParseJson(text, jsonError);
    if (!doc)
    {
        error = jsonError.message;
        return std::nullopt;
    }
    if (!doc->is_array())
    {
        error = "the audio table must be a list of rows";
        return std::nullopt;
    }
    std::map<std::int32_t, SoundRow> table;
    for (std::size_t i = 0; i < doc->size(); ++i)
    {
        const auto& row = (*doc)[i];
        // A row that is no object gets end() for each field, so the check below can refuse it
        // without looking inside.
        const auto id = row.is_object() ? row.find("ID") : row.end();
        const auto resource = row.is_object() ? row.find("Resource") : row.end();
        const auto type = row.is_object() ? row.find("AudioType") : row.end();
        if (!row.is_object() || id == row.end() || !id->is_number_integer() || resource == row.end() ||
            !resource->is_string() || type == row.end() || !type->is_number_integer())
        {
            error = "row " + std::to_string(i) + ": needs an integer ID, a Resource and an AudioType";
            return std::nullopt;
        }
        // The key is spelled this way in the data. The volume is optional: when absent or not a
        // number, the row keeps SoundRow's default.
        const auto volume = row.find("volunm");
        const bool hasVolume = volume != row.end() && volume->is_number();
        // Casting a number past its type's range is undefined: such a row is refused, not cast.
        if ((id->is_number_unsigned() ? id->get<std::uint64_t>() > std::numeric_limits<std::int32_t>::max()
                                      : id->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min()) ||
            (hasVolume &&
             !(std::abs(volume->get<double>()) <= static_cast<double>(std::numeric_limits<float>::max()))))
        {
            // The parser stores non-negative integers as unsigned, so each branch tests one bound:
            // 2147483647 passes, 2147483648 is refused. The negated comparison on the volume would
            // also catch a NaN.
            error = "row " + std::to_string(i) + ": ID or volunm out of range";
            return std::nullopt;
        }
        SoundRow r;
        r.id = id->get<std::int32_t>();
        r.resource = resource->get<std::string>();
        // Type 1 is music; every other integer is played as an effect.
        r.music = type->get<std::int64_t>() == 1;
        if (hasVolume)
        {
            r.volume = static_cast<float>(volume->get<double>());
        }
        // When an ID is repeated, the last row wins.
        table[r.id] = std::move(r);
    }
    return table;
}

// Failure returns an empty map and fills the problem. A valid but empty table leaves the problem
// untouched, so that string tells the two apart.
std::map<std::int32_t, SoundRow> LoadSoundTable(const std::filesystem::path& file, std::string& problem)
{
    const engine::text::FileRead read = engine::text::ReadFile(file, kMaxSoundTableBytes);
    if (!read)
    {
        problem = read.error;
        return {};
    }
    std::string error;
    std::optional<std::map<std::int32_t, SoundRow>> table = ReadSoundTable(read.bytes, error);
    if (!table)
    {
        problem = engine::text::Printable(file.string()) + ": " + error;
        return {};
    }
    return std::move(*table);
}

// The hooks must all be saved before any is replaced, since the folder fallback overwrites three
// of them and hands the old loader on for everything that is not a clip.
PlaySounds::PlaySounds(std::map<std::int32_t, SoundRow> table, std::filesystem::path folder)
    : table_(std::move(table)), folder_(std::move(folder))
{
    match_.owner = this;
    effects_.owner = this;
    map_.owner = this;

    Saved& saved = Previous();
    saved.audioPath = Quillmere::Define::PathDefine::AudioPathHandler;
    saved.development = Resvault::Assets::development;
    saved.loader = Resvault::Assets::assetLoader;
    saved.play2D = AudioMgr::Play2DAction;
    saved.play3D = AudioMgr::Play3DAction;
    saved.playBgm = AudioMgr::PlayBGMAction;

    // Inside the lobby its name lookup already finds every clip in the bundles; without one the clips
    // are the packaged sounds folder's files, found by file name as the lookup finds them.
    if (!saved.audioPath)
    {
        InstallFolderClips(folder_, saved.loader);
    }
    // Copies of this lambda sit in static hooks and hold a raw pointer to this object, so they
    // must be replaced before it is gone; the destructor does that.
    const auto service = [this](int id, bool restart)
    {
        const auto it = table_.find(id);
        if (it == table_.end())
        {
            // Each unknown ID is logged once, however often it is asked for.
            if (std::find(unknown_.begin(), unknown_.end(), id) == unknown_.end())
            {
                unknown_.push_back(id);
                BDebug::LogWarning("sound: the audio table has no row " + std::to_string(id));
            }
            return;
        }
        // The row decides, not the hook called: a music row asked for through Play2DAction still
        // goes to PlayBGM, with restart false. Effects ignore restart.
        if (it->second.music)
        {
            AudioMgr::instance()->PlayBGM(it->second.resource, it->second.volume, restart);
        }
        else
        {
            AudioMgr::instance()->PlayEffectAudio(it->second.resource, nullptr, it->second.volume);
        }
    };
    AudioMgr::Play2DAction = [service](int id) { service(id, false); };
    // The object is ignored, so a 3D request sounds the same as a 2D one.
    AudioMgr::Play3DAction = [service](int id, dm::engine::scene::GameObject*) { service(id, false); };
    AudioMgr::PlayBGMAction = service;
}

// Only the static hooks are restored here. A context given to Install still points at this
// object's members until Uninstall is called on it, so that has to come first.
PlaySounds::~PlaySounds()
{
    const Saved& saved = Previous();
    Quillmere::Define::PathDefine::AudioPathHandler = saved.audioPath;
    Resvault::Assets::development = saved.development;
    Resvault::Assets::assetLoader = saved.loader;
    AudioMgr::Play2DAction = saved.play2D;
    AudioMgr::Play3DAction = saved.play3D;
    AudioMgr::PlayBGMAction = saved.playBgm;
}

void PlaySounds::Install(GamePlay::BattleContext& context)
{
    // In front of the battle's own presentation, never in its place: its camera, wipes and effects stay.
    auto& match = context.Slot<GamePlay::World::MatchServices>();
    // On a repeated Install the slot already holds our wrapper, and the earlier inner is kept;
    // otherwise the wrapper would end up with itself as its inner. The two slots below follow the
    // same rule.
    match_.inner = match.view != &match_ ? match.view : match_.inner;
    match.view = &match_;
    auto& effects = context.Slot<GamePlay::PlayerEffects>();
    effects_.inner = effects.effects != &effects_ ? effects.effects : effects_.inner;
    effects.effects = &effects_;
    auto& map = context.Slot<GamePlay::MapObjectServices>();
    map_.inner = map.presentation != &map_ ? map.presentation : map_.inner;
    map.presentation = &map_;
}

// Each slot is restored only if it exists and still points at our wrapper, so a presentation put
// there later is left alone. Calling this without an Install, or twice, changes nothing.
void PlaySounds::Uninstall(GamePlay::BattleContext& context)
{
    if (auto* match = context.FindSlot<GamePlay::World::MatchServices>();
        match != nullptr && match->view == &match_)
    {
        match->view = match_.inner;
    }
    if (auto* effects = context.FindSlot<GamePlay::PlayerEffects>();
        effects != nullptr && effects->effects == &effects_)
    {
        effects->effects = effects_.inner;
    }
    if (auto* map = context.FindSlot<GamePlay::MapObjectServices>();
        map != nullptr && map->presentation == &map_)
    {
        map->presentation = map_.inner;
    }
}

void PlaySounds::Play(std::int32_t audioId)
{
    // Recorded before the hook is tried, so the list also holds IDs that have no row or found no
    // hook.
    played_.push_back(audioId);
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(audioId);
    }
}

// "asked" lists the IDs given to Play in order, repeats included, while "started" is the mixer's
// own count, so the two can differ.
nlohmann::json PlaySounds::Report(const engine::platform::MixerAudioSink& mixer) const
{
    return {{"device", mixer.IsOpen()},
            {"driver", mixer.Driver()},
            {"started", mixer.SoundsStarted()},
            {"asked", played_}};
}

std::vector<std::uint8_t> PlaySounds::ClipBytes(std::string_view clip)
{
    return AudioMgr::instance()->ClipBytes(clip);
}

}  // namespace dm::app
