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
    std::optional<std::string> text = ReadTextFile(entry->second, error);
    if (!text)
    {
        return false;
    }
    return LoadSceneText(world_, registry_, std::string{name}, *text, entry->second.string(), mode, error) !=
           0;
}

int SceneManager::LoadSceneText(World& world, const ComponentRegistry& registry, std::string name,
                                std::string_view text, std::string file, LoadSceneMode mode, LoadError& error)
{
    std::optional<Template> doc = Template::Parse(text, std::move(file), error);
    if (!doc)
    {
        return 0;
    }
    const nlohmann::json& json = doc->Json();
    if (!json.is_object())
    {
        error = {doc->File(), "", "expected an object with \"objects\""};
        return 0;
    }
    for (const auto& [key, value] : json.items())
    {
        if (key != "objects")
        {
            error = {doc->File(), key, "unknown key"};
            return 0;
        }
    }
    static const nlohmann::json kNone = nlohmann::json::array();
    auto objects = json.find("objects");
    int handle = world.CreateScene(std::move(name));
    Instantiator instantiator(world, registry);
    bool ok = instantiator.InstantiateRoots(objects != json.end() ? *objects : kNone, doc->File(), "objects",
                                            handle, error,
                                            [&]
                                            {
                                                if (mode != LoadSceneMode::Single)
                                                {
                                                    return;
                                                }
                                                std::vector<int> others;
                                                for (const SceneInfo& s : world.Scenes())
                                                {
                                                    if (s.handle != handle)
                                                    {
                                                        others.push_back(s.handle);
                                                    }
                                                }
                                                for (int other : others)
                                                {
                                                    world.UnloadScene(other);  // refuses the survivor
                                                }
                                            });
    if (!ok)
    {
        world.UnloadScene(handle);  // empty: nothing runs
        return 0;
    }
    world.SetActiveScene(handle);
    return handle;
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
