#include "engine/scene/Template.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/FileRead.h"
#include "engine/text/SafeJson.h"

#include <fstream>
#include <sstream>

namespace dm::engine::scene
{

namespace
{

// Writes a live tree in the template form. `root` is what references are made relative to.
class Writer final : public FieldWriteContext
{
public:
    Writer(const GameObject& root, const ComponentRegistry& registry) : root_(root), registry_(registry) {}

    std::optional<nlohmann::json> PathOf(const GameObject& target) const override
    {
        std::vector<std::size_t> indices;
        std::string path;
        bool unique = true;
        for (const Transform* t = &target.GetTransform(); t != &root_.GetTransform(); t = t->Parent())
        {
            if (t == nullptr)
            {
                return std::nullopt;  // outside the copied tree
            }
            const Transform* parent = t->Parent();
            if (parent == nullptr)
            {
                return std::nullopt;
            }
            indices.insert(indices.begin(), t->SiblingIndex());
            path = path.empty() ? t->GetGameObject().Name() : t->GetGameObject().Name() + "/" + path;
            if (t->GetGameObject().Name().find('/') != std::string::npos ||
                const_cast<Transform*>(parent)->Find(t->GetGameObject().Name()) != t)
            {
                unique = false;  // a namesake comes first, or the name itself holds a '/'
            }
        }
        if (unique)
        {
            return nlohmann::json(path);
        }
        return nlohmann::json{{"indices", indices}};
    }

    bool Write(const GameObject& go, bool isRoot, const std::string& field, nlohmann::json& out,
               LoadError& error)
    {
        const Transform& t = go.GetTransform();
        out = nlohmann::json::object();
        out["name"] = go.Name();
        out["active"] = go.ActiveSelf();
        out["layer"] = go.Layer();
        out["tag"] = go.Tag();
        out["position"] = JsonField<Vector3>::Write(isRoot ? t.Position() : t.LocalPosition());
        out["rotation"] = JsonField<Quaternion>::Write(isRoot ? t.Rotation() : t.LocalRotation());
        out["scale"] = JsonField<Vector3>::Write(isRoot ? t.LossyScale() : t.LocalScale());
        nlohmann::json components = nlohmann::json::array();
        for (std::size_t i = 0; i < go.Components().size(); ++i)
        {
            const Component& c = *go.Components()[i];
            const ComponentRegistry::Type* type = registry_.Find(c);
            if (type == nullptr)
            {
                error.field = field + "components[" + std::to_string(i) + "]";
                error.message =
                    "component type of \"" + go.Name() + "\" is not registered, so it cannot be copied";
                return false;
            }
            nlohmann::json entry{{"type", type->name}};
            if (!c.Enabled())
            {
                entry["enabled"] = false;
            }
            for (const auto& f : type->fields)
            {
                if (f.write)
                {
                    entry[f.name] = f.write(c, *this);
                }
            }
            components.push_back(std::move(entry));
        }
        out["components"] = std::move(components);
        nlohmann::json children = nlohmann::json::array();
        for (std::size_t i = 0; i < t.ChildCount(); ++i)
        {
            nlohmann::json child;
            if (!Write(t.GetChild(i)->GetGameObject(), false, field + "children[" + std::to_string(i) + "].",
                       child, error))
            {
                return false;
            }
            children.push_back(std::move(child));
        }
        out["children"] = std::move(children);
        return true;
    }

private:
    const GameObject& root_;
    const ComponentRegistry& registry_;
};

}  // namespace

std::optional<Template> Template::Parse(std::string_view text, std::string file, LoadError& error)
{
    engine::text::JsonError failure;
    // Each object level is two JSON levels (its object and its children array); the instantiator
    // names the object that nests too deep, so the parser lets that much through.
    engine::text::JsonLimits limits;
    limits.maxDepth = 512;
    std::optional<nlohmann::json> json = engine::text::ParseJson(text, failure, limits);
    if (!json)
    {
        error = {std::move(file), "", "malformed JSON (" + failure.message + ")"};
        return std::nullopt;
    }
    return Template(std::move(*json), std::move(file));
}

std::optional<Template> Template::Load(const std::filesystem::path& path, LoadError& error)
{
    std::optional<std::string> text = ReadTextFile(path, error);
    if (!text)
    {
        return std::nullopt;
    }
    return Parse(*text, path.string(), error);
}

std::optional<Template> Template::FromObject(const GameObject& original, const ComponentRegistry& registry,
                                             LoadError& error)
{
    Writer writer(original, registry);
    nlohmann::json json;
    error = {"<copy of " + original.Name() + ">", "", ""};
    if (!writer.Write(original, true, "", json, error))
    {
        return std::nullopt;
    }
    return Template(std::move(json), error.file);
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, LoadError& error)
{
    // No more than the JSON reader takes, and regular files only (a FIFO would hold the open for ever).
    text::FileRead read = text::ReadFile(path, text::JsonLimits{}.maxBytes);
    if (!read)
    {
        error = {path.string(), "",
                 read.fault == text::FileFault::Missing ? "cannot open the file" : read.error};
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace dm::engine::scene
