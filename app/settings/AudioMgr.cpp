#include "app/settings/AudioMgr.h"

#include "engine/platform/AudioSink.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"

#include "core/log/BDebug.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/PathDefine.h"
#include "assets/lookup/ResUtil.h"

void AudioMgr::SetSink(dm::engine::platform::AudioSink* sink)
{
    sink_ = sink;
    if (sink_ != nullptr)
    {
        sink_->SetMusicVolume(m_bgMusic.volume);
        sink_->SetSoundVolume(m_effectMusic.volume);
    }
}

void AudioMgr::SetMainCamera(dm::engine::render::Camera* camera)
{
    camera_ = dm::engine::scene::Ref<dm::engine::render::Camera>(camera);
}

void AudioMgr::SetBGMVolume(float volume)
{
    m_bgMusic.volume = dm::engine::platform::AudioSink::ClampVolume(volume);
    if (sink_ != nullptr)
    {
        sink_->SetMusicVolume(m_bgMusic.volume);
    }
}

void AudioMgr::SetEffectVolmue(float volume)
{
    m_effectMusic.volume = dm::engine::platform::AudioSink::ClampVolume(volume);
    if (sink_ != nullptr)
    {
        sink_->SetSoundVolume(m_effectMusic.volume);
    }
}

std::string AudioMgr::ResolveClip(std::string_view name, std::string_view missingLog) const
{
    const std::string path = Quillmere::Define::PathDefine::AudioPathHandler(name);
    auto clip = path.empty() ? nullptr : ResUtil::Load<Resvault::AudioClipAsset>(path, true);
    if (!clip)
    {
        BDebug::Log(std::string(missingLog) + std::string(name), BDebug::DebugColor::purple);
        return {};
    }
    clips_.insert_or_assign(clip->Name(), clip);
    return clip->Name();
}

std::vector<std::uint8_t> AudioMgr::ClipBytes(std::string_view clip) const
{
    const auto it = clips_.find(clip);
    if (it == clips_.end() || !it->second)
    {
        return {};
    }
    const auto bytes = it->second->bytes();
    return {bytes.begin(), bytes.end()};
}

void AudioMgr::PlayBGM(std::string_view name, float /*volume*/, bool restart)
{
    const std::string current = m_bgMusic.clip;
    const std::string clip = ResolveClip(name, "没有找到音频片段：");
    if (clip.empty())
    {
        return;
    }
    if (clip != current || restart || !m_bgMusic.playing)
    {
        // What plays is worth a line: a run's log tells which music each screen had.
        BDebug::Log("AudioMgr: music " + clip);
        m_bgMusic.clip = clip;
        m_bgMusic.playing = true;
        if (sink_ != nullptr)
        {
            sink_->PlayMusic(clip, true);
        }
    }
}

void AudioMgr::PlayEffectAudio(std::string_view name, dm::engine::scene::GameObject* at, float volume)
{
    const std::string clip = ResolveClip(name, "没有找到音效片段：");
    if (clip.empty())
    {
        return;
    }
    if (at != nullptr && !IsInView(at->GetTransform().Position()))
    {
        return;
    }
    if (sink_ != nullptr)
    {
        sink_->PlaySound(clip, volume);
    }
}

void AudioMgr::PlayEffectAudio(const Resvault::AudioClipAsset* clip, float volume)
{
    if (clip != nullptr && sink_ != nullptr)
    {
        sink_->PlaySound(clip->Name(), volume);
    }
}

bool AudioMgr::IsInView(dm::engine::scene::Vector3 world) const
{
    const auto* camera = camera_.Get();
    if (camera == nullptr)
    {
        return false;
    }
    const auto viewport = camera->WorldToViewportPoint(world);
    const auto& t = camera->GetTransform();
    const auto toward = world - t.Position();
    const auto forward = t.Forward();
    const float dot = toward.x * forward.x + toward.y * forward.y + toward.z * forward.z;
    return viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f && dot > 0.0f;
}
