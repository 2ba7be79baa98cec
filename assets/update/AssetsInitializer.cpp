/*
 * Copies the host's paths and services into static fields that the loader and update code share,
 * then starts the loader, whose callback records success or the error.
 */
#include "assets/update/AssetsInitializer.h"

#include "core/log/BDebug.h"

#include "assets/loader/Assets.h"
#include "assets/update/AssetsUpdate.h"
#include "assets/update/NetworkMonitor.h"

namespace Resvault
{

void AssetsInitializer::InitAssets(const AssetsHost& host, const std::string& resRootPath)
{
    isDone_ = false;
    error_.clear();
    // Makes DownloadAll ignore its patch list and consider the whole manifest.
    Assets::updateAll = true;
    Assets::verifyBy = verifyBy;
    Assets::searchPaths = std::vector<std::string>{};
    Assets::patches4Init = std::vector<std::string>{};
    // GetDownloadURL appends the platform directly to this root, adding no separator.
    Assets::downloadURL = resRootPath;
    // A path that is already set wins, even when a later call passes another host.
    if (Assets::basePath.empty())
    {
        Assets::basePath = host.packagedDataPath / Assets::Bundles;
    }
    if (Assets::persistentPath.empty())
    {
        Assets::persistentPath = host.persistentDataPath / Assets::Bundles;
    }
    AssetsUpdate::temporaryCachePath = host.temporaryCachePath;
    AssetsUpdate::preferences = host.preferences;
    AssetsUpdate::transport = host.transport;
    Assets::versionInitializer = &AssetsUpdate::InitializeVersion;
    NetworkMonitor::device = host.device;
    NetworkMonitor::Instance()->onReachabilityChanged = &Assets::OnReachablityChanged;
    Assets::Initialize(
        [this](const std::string& error)
        {
            // isDone_ stays false on failure, so a waiting caller must also poll IsFailed.
            if (!error.empty())
            {
                BDebug::LogError(error);
                error_ = error;
                return;
            }
            isDone_ = true;
        });
}

}  // namespace Resvault
