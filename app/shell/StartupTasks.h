#pragma once

#include "core/flow/TaskPipline.h"

#include <functional>
#include <memory>
#include <string_view>

namespace Quillmere::Core
{

/// Platform start-up: the platform layer, its permissions, then the device facts.
class PlatformTask : public AbTask
{
public:
    void DoTask(TaskPipline& pipline) override;
    void RequestAuthorityComplete();
    void DeviceInfoManagerInitComplete();
};

/// Waits for the content loader (with a time-out), then sets up the connections and the ping probe.
class GameTask : public AbTask
{
public:
    void DoTask(TaskPipline& pipline) override;
    void InitGame();
};

/// The core patch "Dll/Android_MainPro.patch": used only when its publisher signature holds.
class PatchFixTask : public AbTask
{
public:
    static constexpr std::string_view kPatchAsset = "Dll/Android_MainPro.patch";
    void DoTask(TaskPipline& pipline) override;
    void InitRuntimeComplete();
    void InitPatchFixTesting();
};

/// The two table blobs and the core constants.
class LoadCfgTask : public AbTask
{
public:
    void DoTask(TaskPipline& pipline) override;
};

/// Has the host load and start the lobby module.
class HotFixTask : public AbTask
{
public:
    void DoTask(TaskPipline& pipline) override;
    void InitRuntimeComplete();
};

/// Warms the shader variants up (nothing to warm on a headless run).
class PreLoadResTask : public AbTask
{
public:
    static constexpr std::string_view kShaderVariants =
        "Assets/HotfixRes/Shaders/AllShaderVariants.shadervariants";
    void DoTask(TaskPipline& pipline) override;
    void PreLoadShaders();
    void CompelteLoad();
};

}  // namespace Quillmere::Core

namespace dm::app
{

/// The patch runtime's side of the hand-over: what the last verified patch held. Core methods are not
/// replaced at run time in this client; the patch only travels, is verified and is recorded.
struct PatchRuntime
{
    static inline std::size_t loadedBytes = 0;
    static inline bool loaded = false;
};

/// Builds and runs the road's two task pipelines; each runs once per start.
class StartupTasks
{
public:
    StartupTasks() = delete;
    /// PlatformTask, GameTask.
    static void RunFirstPipeline(std::function<void()> complete);
    /// PatchFixTask, LoadCfgTask, HotFixTask, PreLoadResTask.
    static void RunSecondPipeline(std::function<void()> complete);
    static void Reset();
};

}  // namespace dm::app
