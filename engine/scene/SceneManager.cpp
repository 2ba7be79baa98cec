#include "engine/scene/SceneManager.h"

#include "engine/scene/Instantiator.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include <vector>

namespace dm::engine::scene
{

void SceneManager::AddScene(std::string name, std::filesystem::path file)
{
    catalogue_[std::move(name)] = std::move(file);
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode, LoadError& error)
{
    auto entry = catalogue_.find(name);
    if (entry == catalogue_.end())
    {
        error = {"", "scene", "no scene named \"" + std::string{name} + "\" in the scene list"};
        return false;
    }
    std::optional<Template> doc = Template::Load(entry->second, error);
    if (!doc)
    {
        return false;
    }
    const nlohmann::json& json = doc->Json();
    if (!json.is_object())
    {
        error = {doc->File(), "", "expected an object with \"objects\""};
        return false;
    }
    for (const auto& [key, value] : json.items())
    {
        if (key != "objects")
        {
            error = {doc->File(), key, "unknown key"};
            return false;
        }
    }
    static const nlohmann::json kNone = nlohmann::json::array();
    auto objects = json.find("objects");
    int handle = world_.CreateScene(std::string{name});
    Instantiator instantiator(world_, registry_);
    bool ok = instantiator.InstantiateRoots(objects != json.end() ? *objects : kNone, doc->File(), "objects",
                                            handle, error,
                                            [&]
                                            {
                                                if (mode != LoadSceneMode::Single)
                                                {
                                                    return;
                                                }
                                                std::vector<int> others;
                                                for (const SceneInfo& s : world_.Scenes())
                                                {
                                                    if (s.handle != handle)
                                                    {
                                                        others.push_back(s.handle);
                                                    }
                                                }
                                                for (int other : others)
                                                {
                                                    world_.UnloadScene(other);  // refuses the survivor
                                                }
                                            });
    if (!ok)
    {
        world_.UnloadScene(handle);  // empty: nothing runs
        return false;
    }
    world_.SetActiveScene(handle);
    return true;
}

bool SceneManager::UnloadScene(std::string_view name, LoadError& error)
{
    const SceneInfo* scene = world_.FindScene(name);
    if (scene == nullptr || name == World::kDontDestroyOnLoadScene)
    {
        error = {"", "scene", "no loaded scene named \"" + std::string{name} + "\""};
        return false;
    }
    return world_.UnloadScene(scene->handle);
}

}  // namespace dm::engine::scene
