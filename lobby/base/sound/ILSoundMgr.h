#pragma once

#include "generated/lobby/enums/ILSoundKinds.h"

#include <cstdint>
#include <map>
#include <string_view>

struct ILAudioCfg;

namespace dm::engine::scene
{
class GameObject;
}

namespace Quillmere::Core
{

/// Plays rows of the lobby table "Audio" through the core's audio manager, and gives the core its three
/// play hooks, so core code plays lobby rows by id. Main thread.
class ILSoundMgr
{
public:
    static constexpr int BGM_AUDIO_TYPE = 1;

    /// Once: the window-open rows (by module id) and the three hooks.
    static void Init();
    /// Music for a music row, else an effect at the source when it is alive, else a plain effect. An id
    /// without a row does nothing.
    static void Play(int id, dm::engine::scene::GameObject* source, bool restart);
    /// The row as a plain effect, whatever its type; nothing for an id without a row.
    static void PlaySound(int id);
    static void PlayBGMSound(int id, bool restart);
    static void Play3dSound(int id, dm::engine::scene::GameObject* source);
    /// The open sound of a window by its module name ("ILShopUI"), if its module has one.
    static void PlayUISound(std::string_view moduleName);
    static void StopSound(std::int64_t /*soundId*/) {}
    /// Forgets the rows and the hooks (tests, a full restart).
    static void Dispose();

private:
    static void _PlayBGMSound(const ILAudioCfg& row, bool restart);
    static void _Play3dSound(const ILAudioCfg& row, dm::engine::scene::GameObject* source);
    static void _PlaySound(const ILAudioCfg& row);

    static inline std::map<int, const ILAudioCfg*> uisound;
    static inline bool isInit = false;
};

}  // namespace Quillmere::Core
