#include "tests/lobby/support/MonsterTemplates.h"

#include "engine/render/SpriteAtlas.h"

#include "assets/loader/AssetObjects.h"
#include "assets/lookup/ILLookupTable.h"

#include "tests/ui/support/WindowHarness.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace dm::tests
{

namespace
{

constexpr std::string_view kRoot = "Assets/HotfixRes/";
constexpr std::string_view kModels = "Assets/HotfixRes/Prefab/Models/";

}  // namespace

MonsterTemplates::MonsterTemplates(WindowHarness& harness) : previous_(Resvault::Assets::assetLoader)
{
    const std::filesystem::path models =
        std::filesystem::path(DM_SOURCE_DIR) / "content/assets/HotfixRes/Prefab/Models";
    nlohmann::json prefabs = nlohmann::json::object();
    for (const auto& entry : std::filesystem::directory_iterator(models))
    {
        if (entry.path().extension() == ".prefab")
        {
            const std::string name = entry.path().stem().string();
            prefabs[name] = std::string(kRoot) + "Prefab/Models/" + name + ".prefab";
        }
    }
    ILLookupTable::Clear();
    ILLookupTable::Init(nlohmann::json{{"prefab", prefabs}});
    Resvault::Assets::assetLoader = [previous = previous_](
                                        const std::string& path,
                                        Resvault::AssetType type) -> std::shared_ptr<Resvault::Asset>
    {
        if (type == Resvault::AssetType::GameObject && path.starts_with(kModels) && path.ends_with(".prefab"))
        {
            std::ifstream in(std::string(DM_SOURCE_DIR) + "/content/assets/HotfixRes/" +
                             path.substr(kRoot.size()));
            std::stringstream text;
            text << in.rdbuf();
            auto json = nlohmann::json::parse(text.str(), nullptr, false);
            if (json.is_discarded())
            {
                return nullptr;
            }
            return std::make_shared<Resvault::TemplateAsset>(path, Resvault::AssetType::GameObject,
                                                             text.str(), std::move(json));
        }
        return previous ? previous(path, type) : nullptr;
    };
    std::string error;
    if (auto atlas = engine::render::SpriteAtlas::Load(DM_LOBBY_BATTLE_ART, error))
    {
        harness.Sprites().AddAtlas("Battle", std::move(*atlas));
    }
}

MonsterTemplates::~MonsterTemplates()
{
    Resvault::Assets::assetLoader = previous_;
    ILLookupTable::Clear();
}

}  // namespace dm::tests
