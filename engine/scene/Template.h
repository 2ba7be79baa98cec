#pragma once

#include "engine/scene/LoadError.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dm::engine::scene
{

class ComponentRegistry;
class GameObject;

/// A template ("prefab"): one object tree in JSON, instantiated as deep copies by an Instantiator.
///
///     {"name": "Hero", "active": true, "layer": 8, "tag": "Player",
///      "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1],
///      "components": [{"type": "Mover", "enabled": true, "speed": 2.5, "foot": "Body/Foot"}],
///      "children": [{"name": "Body", "children": [{"name": "Foot"}]}]}
///
/// Every key is optional; "rotation" is Euler degrees or a quaternion [x, y, z, w]. Parsing checks only
/// the JSON syntax; the shape is checked when it is instantiated.
class Template
{
public:
    /// `file` names the source in errors.
    static std::optional<Template> Parse(std::string_view text, std::string file, LoadError& error);
    static std::optional<Template> Load(const std::filesystem::path& path, LoadError& error);
    /// A snapshot of a live object tree, for deep copies. Fails on a component whose type is not in
    /// `registry`.
    static std::optional<Template> FromObject(const GameObject& original, const ComponentRegistry& registry,
                                              LoadError& error);

    const nlohmann::json& Json() const { return json_; }
    const std::string& File() const { return file_; }

private:
    Template(nlohmann::json json, std::string file) : json_(std::move(json)), file_(std::move(file)) {}

    nlohmann::json json_;
    std::string file_;
};

/// Reads a whole file; an error names the file.
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, LoadError& error);

}  // namespace dm::engine::scene
