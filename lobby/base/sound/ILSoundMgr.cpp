/*
 * Looks up audio rows by id and passes their resource and volume to AudioMgr as music, an effect
 * at an object or a plain effect. Init also indexes the window-open rows by module and installs
 * the play hooks through which AudioMgr reaches these methods; Dispose undoes both. Only
 * PlayUISound depends on that index, while the other play calls read the table directly.
 */
#include "lobby/base/sound/ILSoundMgr.h"

#include "engine/scene/GameObject.h"

#include "app/settings/AudioMgr.h"
#include "lobby/base/define/ILGlobleDefine.h"

#include "generated/lobby/tables/ILCfgMgr.h"

namespace Quillmere::Core
{

void ILSoundMgr::Init()
{
    // A repeated call changes nothing until Dispose clears the flag, so rows loaded later are not
    // indexed by calling Init again.
    if (isInit)
    {
        return;
    }
    isInit = true;
    const auto& rows = ILCfgMgr::GetILAudioCfgList();
    // Going backwards lets the first row of the table win: if rows A and B, in that order, both
    // name module 5, B is stored first and A then overwrites it.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        if (const ILAudioCfg* row = *it;
            row != nullptr && row->ptype == static_cast<int>(SoundPlayType::OpenUI) && row->pvalue > 0)
        {
            // The map borrows the row pointers, so the table must stay loaded for as long as the
            // index is used.
            uisound[row->pvalue] = row;
        }
    }
    AudioMgr::Play2DAction = &ILSoundMgr::PlaySound;
    AudioMgr::Play3DAction = &ILSoundMgr::Play3dSound;
    AudioMgr::PlayBGMAction = &ILSoundMgr::PlayBGMSound;
}

void ILSoundMgr::Dispose()
{
    uisound.clear();
    isInit = false;
    AudioMgr::Play2DAction = nullptr;
    AudioMgr::Play3DAction = nullptr;
    AudioMgr::PlayBGMAction = nullptr;
}

void ILSoundMgr::_PlayBGMSound(const ILAudioCfg& row, bool restart)
{
    AudioMgr::instance()->PlayBGM(row.Resource, row.volunm, restart);
}

void ILSoundMgr::_Play3dSound(const ILAudioCfg& row, dm::engine::scene::GameObject* source)
{
    AudioMgr::instance()->PlayEffectAudio(row.Resource, source, row.volunm);
}

void ILSoundMgr::_PlaySound(const ILAudioCfg& row)
{
    AudioMgr::instance()->PlayEffectAudio(row.Resource, nullptr, row.volunm);
}

void ILSoundMgr::Play(int id, dm::engine::scene::GameObject* source, bool restart)
{
    const ILAudioCfg* row = ILCfgMgr::GetILAudioCfg(id);
    if (row == nullptr)
    {
        return;
    }
    // The row's type is tested before the source, so music ignores the source; restart in turn
    // matters only for music.
    if (row->AudioType == BGM_AUDIO_TYPE)
    {
        _PlayBGMSound(*row, restart);
    }
    else if (source != nullptr)
    {
        _Play3dSound(*row, source);
    }
    else
    {
        _PlaySound(*row);
    }
}

// Callers pass ids that have rows; a missing row plays nothing rather than failing.
void ILSoundMgr::PlaySound(int id)
{
    if (const ILAudioCfg* row = ILCfgMgr::GetILAudioCfg(id))
    {
        _PlaySound(*row);
    }
}

void ILSoundMgr::PlayBGMSound(int id, bool restart)
{
    if (const ILAudioCfg* row = ILCfgMgr::GetILAudioCfg(id))
    {
        _PlayBGMSound(*row, restart);
    }
}

void ILSoundMgr::Play3dSound(int id, dm::engine::scene::GameObject* source)
{
    if (const ILAudioCfg* row = ILCfgMgr::GetILAudioCfg(id))
    {
        // Unlike Play, this passes the source on as it is, with no fallback to the plain effect
        // and no look at the row's type.
        _Play3dSound(*row, source);
    }
}

void ILSoundMgr::PlayUISound(std::string_view moduleName)
{
    const int module = Quillmere::Define::ILGlobleDefine::FindUIModleIDByName(moduleName);
    // Zero or below counts as no module, matching Init, which indexes only rows with a positive
    // pvalue.
    if (module <= 0)
    {
        return;
    }
    const auto found = uisound.find(module);
    if (found != uisound.end())
    {
        AudioMgr::instance()->PlayEffectAudio(found->second->Resource, nullptr, found->second->volunm);
    }
}

}  // namespace Quillmere::Core
