#pragma once

#include "engine/platform/Preferences.h"

#include "core/time/TimeUtility.h"

#include "assets/loader/Assets.h"
#include "assets/update/AssetsUpdate.h"

#include "tests/assets/support/ContentFixture.h"
#include "tests/assets/update/FakeTransport.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace dm::tests
{

/// Loader and content update over a fake transport: the package, the downloaded folder, the cache
/// and the preferences in a fresh folder; the game clock at 0 until a test moves it.
class UpdateFixture : public ScratchFolder
{
protected:
    static constexpr const char* kRoot = "https://content.test/res/";

    void SetUp() override
    {
        Resvault::Assets::Reset();
        Resvault::AssetsUpdate::Reset();
        TimeUtility::Reset();
        prefs = std::make_unique<engine::platform::Preferences>(root_ / "prefs.json");
        Resvault::Assets::basePath = root_ / "package";
        Resvault::Assets::persistentPath = root_ / "persist";
        Resvault::Assets::downloadURL = kRoot;
        Resvault::Assets::platform = "Android";
        Resvault::AssetsUpdate::temporaryCachePath = root_ / "cache";
        Resvault::AssetsUpdate::transport = &fake;
        Resvault::AssetsUpdate::preferences = prefs.get();
        std::filesystem::create_directories(Resvault::Assets::persistentPath);
    }
    void TearDown() override
    {
        Resvault::Assets::Reset();
        Resvault::AssetsUpdate::Reset();
        TimeUtility::Reset();
    }

    /// Writes the bundles as the server's tree and serves them with a signed manifest.
    Resvault::Versions Serve(const std::vector<TestBundle>& bundles, std::string_view version)
    {
        const auto folder = root_ / "server" / std::string(version);
        auto v = WriteContent(folder, bundles, version);
        SignFile(folder / "Versions.bundle");
        ServeFolder(folder);
        return v;
    }
    void ServeFolder(const std::filesystem::path& folder)
    {
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            const auto bytes = ReadFile(entry.path());
            fake.files[std::string(kRoot) + "Android/" + entry.path().filename().string()] =
                std::string(bytes.begin(), bytes.end());
        }
    }
    std::string Url(const std::string& name) const { return std::string(kRoot) + "Android/" + name; }

    void Frame()
    {
        fake.Pump();
        Resvault::Assets::Update();
    }
    void Advance(double seconds)
    {
        TimeUtility::setRealtimeSinceStartup(TimeUtility::realtimeSinceStartup() +
                                             static_cast<float>(seconds));
    }

    /// Runs the version check to its end.
    std::pair<std::string, Resvault::AssetsVersionStatus> Check()
    {
        std::pair<std::string, Resvault::AssetsVersionStatus> answer{"no answer",
                                                                     Resvault::AssetsVersionStatus::None};
        bool done = false;
        Resvault::AssetsUpdate::DownloadVersions(
            [&](const std::string& error, Resvault::AssetsVersionStatus status)
            {
                answer = {error, status};
                done = true;
            });
        for (int i = 0; i < 3 && !done; ++i)
        {
            fake.Pump();
        }
        return answer;
    }

    /// A bundle of one text asset of its own name.
    static TestBundle Text(std::string name, std::string bytes = "data")
    {
        return {.name = name,
                .assets = {{"Assets/HotfixRes/TextAsset/" + name + ".bytes", Resvault::AssetType::TextAsset,
                            bytes}}};
    }
    /// Puts the manifests in place as at a start; the error text, empty on success.
    std::string Initialize()
    {
        std::string result = "not called";
        Resvault::AssetsUpdate::InitializeVersion([&](const std::string& error) { result = error; });
        return result;
    }

    FakeTransport fake;
    std::unique_ptr<engine::platform::Preferences> prefs;
};

}  // namespace dm::tests
