#include "app/cli/PlaySounds.h"

#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/loader/Assets.h"
#include "assets/lookup/PathDefine.h"

#include "battle/entity/BattleContext.h"

#include "app/settings/AudioMgr.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace dm::app
{

namespace
{

constexpr std::string_view kRoot = Quillmere::Define::PathDefine::pAudioPath;

using AssetLoader = std::function<std::shared_ptr<Resvault::Asset>(const std::string&, Resvault::AssetType)>;

// What the service took over, given back when it goes (one service at a time).
struct Saved
{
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
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        const auto& file = it->path();
        if (it->is_regular_file(ec) && (file.extension() == ".ogg" || file.extension() == ".mp3"))
        {
            paths->emplace(file.stem().string(),
                           std::string(kRoot) + std::filesystem::relative(file, folder, ec).generic_string());
        }
    }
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
        if (path.find("..") != std::string::npos)
        {
            return nullptr;
        }
        std::ifstream in(folder / path.substr(kRoot.size()), std::ios::binary);
        if (!in)
        {
            return nullptr;
        }
        auto bytes = std::make_shared<std::vector<std::uint8_t>>(std::istreambuf_iterator<char>(in),
                                                                 std::istreambuf_iterator<char>());
        const std::size_t size = bytes->size();
        return std::make_shared<Resvault::AudioClipAsset>(Resvault::AssetType::AudioClip, path,
                                                          std::move(bytes), 0, size);
    };
}

Saved& Previous()
{
    static Saved saved;
    return saved;
}

}  // namespace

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
        const auto id = row.is_object() ? row.find("ID") : row.end();
        const auto resource = row.is_object() ? row.find("Resource") : row.end();
        const auto type = row.is_object() ? row.find("AudioType") : row.end();
        if (!row.is_object() || id == row.end() || !id->is_number_integer() || resource == row.end() ||
            !resource->is_string() || type == row.end() || !type->is_number_integer())
        {
            error = "row " + std::to_string(i) + ": needs an integer ID, a Resource and an AudioType";
            return std::nullopt;
        }
        SoundRow r;
        r.id = id->get<std::int32_t>();
        r.resource = resource->get<std::string>();
        r.music = type->get<int>() == 1;
        if (const auto volume = row.find("volunm"); volume != row.end() && volume->is_number())
        {
            r.volume = volume->get<float>();
        }
        table[r.id] = std::move(r);
    }
    return table;
}

std::map<std::int32_t, SoundRow> LoadSoundTable(const std::filesystem::path& file, std::string& problem)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        problem = engine::text::Printable(file.string()) + ": cannot be read";
        return {};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    std::optional<std::map<std::int32_t, SoundRow>> table = ReadSoundTable(text, error);
    if (!table)
    {
        problem = engine::text::Printable(file.string()) + ": " + error;
        return {};
    }
    return std::move(*table);
}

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
    const auto service = [this](int id, bool restart)
    {
        const auto it = table_.find(id);
        if (it == table_.end())
        {
            if (std::find(unknown_.begin(), unknown_.end(), id) == unknown_.end())
            {
                unknown_.push_back(id);
                BDebug::LogWarning("sound: the audio table has no row " + std::to_string(id));
            }
            return;
        }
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
    AudioMgr::Play3DAction = [service](int id, dm::engine::scene::GameObject*) { service(id, false); };
    AudioMgr::PlayBGMAction = service;
}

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
    match_.inner = match.view != &match_ ? match.view : match_.inner;
    match.view = &match_;
    auto& effects = context.Slot<GamePlay::PlayerEffects>();
    effects_.inner = effects.effects != &effects_ ? effects.effects : effects_.inner;
    effects.effects = &effects_;
    auto& map = context.Slot<GamePlay::MapObjectServices>();
    map_.inner = map.presentation != &map_ ? map.presentation : map_.inner;
    map.presentation = &map_;
}

void PlaySounds::Play(std::int32_t audioId)
{
    played_.push_back(audioId);
    if (AudioMgr::Play2DAction)
    {
        AudioMgr::Play2DAction(audioId);
    }
}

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
