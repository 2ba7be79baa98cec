#pragma once

#include "engine/scene/LoadError.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace dm::engine::scene
{

class ComponentRegistry;
class World;

enum class LoadSceneMode
{
    Single,    ///< every other scene is unloaded (objects marked DontDestroyOnLoad stay)
    Additive,  ///< loaded beside the others
};

/// Loads named scenes from JSON files into a World. A scene file is {"objects": [<template>, ...]}, each
/// entry in the form of a Template. A failed load changes nothing: no object of it is left, and in
/// Single mode the scenes that were loaded stay loaded.
class SceneManager
{
public:
    SceneManager(World& world, const ComponentRegistry& registry) : world_(world), registry_(registry) {}

    /// Makes `name` loadable from `file` (replacing an earlier entry of that name).
    void AddScene(std::string name, std::filesystem::path file);
    /// The loaded scene becomes the active one.
    bool LoadScene(std::string_view name, LoadSceneMode mode, LoadError& error);
    /// Loads a scene from its JSON text (`file` names it in errors) into `world`; the handle of the new,
    /// now active scene, or 0 with `error` set and the world unchanged.
    static int LoadSceneText(World& world, const ComponentRegistry& registry, std::string name,
                             std::string_view text, std::string file, LoadSceneMode mode, LoadError& error);
    /// Unloads the first loaded scene of that name.
    bool UnloadScene(std::string_view name, LoadError& error);

private:
    World& world_;
    const ComponentRegistry& registry_;
    std::map<std::string, std::filesystem::path, std::less<>> catalogue_;
};

}  // namespace dm::engine::scene
