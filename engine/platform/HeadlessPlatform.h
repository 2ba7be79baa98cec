#pragma once

#include "engine/platform/AppEvents.h"
#include "engine/platform/AudioSink.h"
#include "engine/platform/Clock.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/HeadlessDevice.h"
#include "engine/platform/LogConsole.h"
#include "engine/platform/MainThreadQueue.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/platform/VirtualClock.h"

#include <optional>

namespace dm::engine::platform
{

/// The platform as game code sees it: references only, to pass into what needs them.
struct Platform
{
    const Clock& clock;
    MainThreadQueue& mainThread;
    LogConsole& console;
    const DataPaths& paths;
    Preferences& preferences;
    const DeviceInfo& device;
    AppEvents& appEvents;
    UrlOpener& urlOpener;
    AudioSink& audio;
};

struct HeadlessPlatformDef
{
    VirtualClockDef clock;
    std::optional<DataPathsDef> paths;  ///< else DataPaths::Defaults()
    HeadlessDeviceDef device;
};

/// Every platform interface in its headless form, owned in one place: the virtual clock, the device
/// with settable answers, recording browser and audio. The members are the host's handles; Game()
/// is the view game code gets. Preferences live in "prefs.json" under the persistent folder and are
/// neither loaded nor saved until the host asks. Logs go to the process-wide console.
class HeadlessPlatform
{
public:
    explicit HeadlessPlatform(const HeadlessPlatformDef& def = {});

    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

    Platform Game();

    VirtualClock clock;
    LogConsole& console;
    MainThreadQueue mainThread;
    DataPaths paths;
    Preferences preferences;
    HeadlessDevice device;
    AppEventSource appEvents;
    RecordingUrlOpener urlOpener;
    RecordingAudioSink audio;
};

}  // namespace dm::engine::platform
