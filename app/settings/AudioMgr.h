#pragma once

#include "engine/scene/Ref.h"
#include "engine/scene/Vector3.h"

#include "core/pools/SingletonMono.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dm::engine::platform
{
class AudioSink;
}
namespace dm::engine::render
{
class Camera;
}
namespace dm::engine::scene
{
class GameObject;
}
namespace Resvault
{
class AudioClipAsset;
}

/// One of the audio manager's two players: what it holds and how loud it is. The sound itself goes to
/// the platform's audio sink (a recording one headless).
struct AudioSource
{
    std::string clip;  ///< the clip's name, empty when none
    float volume = 1.0f;
    bool loop = false;
    bool playing = false;
};

/// Background music and sound effects on two players. Core code plays lobby sounds by their audio
/// configuration id through the three hooks, which the lobby's sound service fills. Main thread.
namespace Resvault
{
class AudioClipAsset;
}

class AudioMgr : public SingletonMono<AudioMgr>
{
public:
    static inline std::function<void(int id)> Play2DAction;
    static inline std::function<void(int id, dm::engine::scene::GameObject* at)> Play3DAction;
    static inline std::function<void(int id, bool restart)> PlayBGMAction;

    AudioSource m_bgMusic{.loop = true};
    AudioSource m_effectMusic{.loop = true};

    /// Not owned; without a sink nothing sounds.
    void SetSink(dm::engine::platform::AudioSink* sink);
    /// The camera that decides whether a positioned sound is heard (not owned).
    void SetMainCamera(dm::engine::render::Camera* camera);

    float BGMVolume() const { return m_bgMusic.volume; }
    void SetBGMVolume(float volume);
    float EffectVolmue() const { return m_effectMusic.volume; }
    void SetEffectVolmue(float volume);

    /// Starts the clip of that name unless it is the one already playing (or `restart` is set). The
    /// volume follows the music setting, not `volume`.
    void PlayBGM(std::string_view name, float volume = 1.0f, bool restart = false);
    /// Once, at the given volume; a positioned sound only when the main camera sees its place.
    void PlayEffectAudio(std::string_view name, dm::engine::scene::GameObject* at = nullptr,
                         float volume = 1.0f);
    /// A clip already loaded, once at the volume (nothing without a clip or a sink).
    void PlayEffectAudio(const Resvault::AudioClipAsset* clip, float volume = 1.0f);
    bool IsInView(dm::engine::scene::Vector3 world) const;
    /// The encoded bytes of a clip this manager has loaded, by the name it gave the sink: what a sink
    /// that decodes sounds itself reads. Empty for any other name.
    std::vector<std::uint8_t> ClipBytes(std::string_view clip) const;

private:
    /// The clip's name when it loads, else empty (logged).
    std::string ResolveClip(std::string_view name, std::string_view missingLog) const;

    dm::engine::platform::AudioSink* sink_ = nullptr;
    dm::engine::scene::Ref<dm::engine::render::Camera> camera_;
    // The clips loaded so far, kept so the sink can read them by name (a game has a few dozen).
    mutable std::map<std::string, std::shared_ptr<Resvault::AudioClipAsset>, std::less<>> clips_;
};
