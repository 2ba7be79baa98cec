#pragma once

#include "engine/platform/DeviceInfo.h"

#include "core/pools/SingletonMono.h"

#include "assets/loader/Versions.h"
#include "assets/update/DownloadTransport.h"

#include <filesystem>
#include <string>

namespace dm::engine::platform
{
class Preferences;
}

namespace Resvault
{

/// What the content layer needs of the host.
struct AssetsHost
{
    std::filesystem::path packagedDataPath;    ///< the app's packaged data; bundles under "Bundles/"
    std::filesystem::path persistentDataPath;  ///< writable; downloaded bundles under "Bundles/"
    std::filesystem::path temporaryCachePath;  ///< the fetched manifest and partial downloads
    dm::engine::platform::Preferences* preferences = nullptr;
    DownloadTransport* transport = nullptr;
    const dm::engine::platform::DeviceInfo* device = nullptr;
};

/// Configures the loader and the content update and starts the loader. Start-up waits for IsDone; on
/// failure `Error` says why (the packaged manifest could not be copied, the bundle folder cannot be
/// made), so start-up can show it with a way back instead of waiting for ever. Main thread only.
class AssetsInitializer : public SingletonMono<AssetsInitializer>
{
public:
    VerifyBy verifyBy = VerifyBy::CRC;

    /// `resRootPath` is the channel configuration's content server root.
    void InitAssets(const AssetsHost& host, const std::string& resRootPath);

    bool IsDone() const { return isDone_; }
    bool IsFailed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }

private:
    bool isDone_ = false;
    std::string error_;
};

}  // namespace Resvault
