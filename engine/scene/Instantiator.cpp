/*
 * Turns JSON nodes into object trees in three stages: build, resolve, link. A Builder makes one
 * tree recursively, creating objects, attaching components and setting their fields, while
 * references that point into the tree are queued until all of it exists. BuildAll runs one Builder
 * per node and, at the first failure, releases what was made and returns an empty list. The public
 * methods link the finished roots through AttachDetached, which has to come last. Copying a live
 * object takes a Template snapshot of it and then follows the same path.
 */
#include "engine/scene/Instantiator.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

#include <functional>
#include <utility>

namespace dm::engine::scene
{

namespace
{

// Build refuses a node holding any key outside this list, so a key that Build learns to read must
// be added here too, or templates using it fail with "unknown key".
const char* const kObjectKeys[] = {"name",     "active", "layer",      "tag",     "position",
                                   "rotation", "scale",  "components", "children"};

// Hostile files must not exhaust the stack; real templates nest a handful of levels.
constexpr int kMaxDepth = 128;

bool IsObjectKey(std::string_view key)
{
    for (const char* k : kObjectKeys)
    {
        if (key == k)
        {
            return true;
        }
    }
    return false;
}

// Builds one tree aside; the caller links it in or throws it away.
class Builder final : public FieldReadContext
{
public:
    Builder(World& world, const ComponentRegistry& registry, std::string file, LoadError& error,
            std::function<GameObject&(const GameObjectDef&)> make,
            std::function<void(GameObject&, std::unique_ptr<Component>)> attach)
        : world_(world),
          registry_(registry),
          file_(std::move(file)),
          error_(error),
          make_(std::move(make)),
          attach_(std::move(attach))
    {
    }

    // Meant to be called from a field's reader while BuildComponent runs it, when currentField_
    // names that field. The copy kept here lets an error found in ResolveReferences name the right
    // field after currentField_ has moved on.
    void Defer(nlohmann::json where, std::function<std::string(GameObject&)> assign) override
    {
        deferred_.push_back({std::move(where), currentField_, std::move(assign)});
    }

    Object* Resolve(ObjectId id) const override { return world_.Resolve(id); }

    // Builds `node` under `parent` (null for the tree's root); on failure returns null with the error set.
    // The partial tree is reachable from `root_` for the caller to release.
    GameObject* Build(const nlohmann::json& node, Transform* parent, const std::string& field, int depth = 0)
    {
        if (!node.is_object())
        {
            return Fail(field, "expected an object");
        }
        // A root has depth 0, so depths 0 to 127 build and a node at depth 128 is refused before
        // an object is made for it.
        if (depth >= kMaxDepth)
        {
            return Fail(field + "children", "objects nest deeper than " + std::to_string(kMaxDepth));
        }
        for (const auto& [key, value] : node.items())
        {
            if (!IsObjectKey(key))
            {
                return Fail(field + key, "unknown key");
            }
        }
        // The object's own values are all read before make_ runs, so a bad one leaves no object
        // behind for this node.
        GameObjectDef def;
        if (!ReadKey(node, field, "name", def.name) || !ReadKey(node, field, "active", def.active) ||
            !ReadKey(node, field, "layer", def.layer) || !ReadKey(node, field, "tag", def.tag))
        {
            return nullptr;
        }
        Vector3 position;
        Quaternion rotation;
        // Without a "scale" key this value stays, since ReadKey leaves its output alone when the
        // key is absent.
        Vector3 scale = Vector3::One();
        if (!ReadKey(node, field, "position", position) || !ReadKey(node, field, "rotation", rotation) ||
            !ReadKey(node, field, "scale", scale))
        {
            return nullptr;
        }
        def.parent = parent;
        GameObject& go = make_(def);
        // Must be set before components and children are built: they can fail, and a root noted
        // only at the end would then be lost to the cleanup in BuildAll.
        if (parent == nullptr)
        {
            root_ = &go;
        }
        Transform& t = go.GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalRotation(rotation);
        t.SetLocalScale(scale);

        if (auto it = node.find("components"); it != node.end())
        {
            if (!it->is_array())
            {
                return Fail(field + "components", "expected an array");
            }
            for (std::size_t i = 0; i < it->size(); ++i)
            {
                // BuildComponent adds the dot before a key itself, so this path ends without one,
                // while the prefix passed to a child ends with one. A bad flag can thus be
                // reported at "roots[0].children[2].components[1].enabled".
                if (!BuildComponent(go, (*it)[i], field + "components[" + std::to_string(i) + "]"))
                {
                    return nullptr;
                }
            }
        }
        if (auto it = node.find("children"); it != node.end())
        {
            if (!it->is_array())
            {
                return Fail(field + "children", "expected an array");
            }
            for (std::size_t i = 0; i < it->size(); ++i)
            {
                if (Build((*it)[i], &t, field + "children[" + std::to_string(i) + "].", depth + 1) == nullptr)
                {
                    return nullptr;
                }
            }
        }
        return &go;
    }

    // Resolves the references once the tree stands.
    bool ResolveReferences()
    {
        // Runs after Build has finished the whole tree, so a reference may name an object that
        // comes later in the file than the component holding it. An empty message from `assign`
        // means success, as with the field readers.
        for (Deferred& d : deferred_)
        {
            Transform* target = Locate(d.where);
            if (target == nullptr)
            {
                error_ = {file_, d.field, "no object at " + d.where.dump() + " in the template"};
                return false;
            }
            std::string message = d.assign(target->GetGameObject());
            if (!message.empty())
            {
                error_ = {file_, d.field, message};
                return false;
            }
        }
        return true;
    }

    GameObject* Root() const { return root_; }

private:
    struct Deferred
    {
        nlohmann::json where;
        std::string field;
        std::function<std::string(GameObject&)> assign;
    };

    // Returning nullptr_t lets Build write `return Fail(...)` where a GameObject* is due; the
    // functions that return bool call it and then return false themselves.
    std::nullptr_t Fail(std::string field, std::string message)
    {
        error_ = {file_, std::move(field), std::move(message)};
        return nullptr;
    }

    // An absent key counts as success; only a key that is present with a bad value fails.
    template <class T>
    bool ReadKey(const nlohmann::json& node, const std::string& field, const char* key, T& out)
    {
        auto it = node.find(key);
        if (it == node.end())
        {
            return true;
        }
        std::string message = JsonField<T>::Read(*it, out);
        if (!message.empty())
        {
            Fail(field + key, message);
            return false;
        }
        return true;
    }

    bool BuildComponent(GameObject& go, const nlohmann::json& entry, const std::string& field)
    {
        if (!entry.is_object())
        {
            Fail(field, "expected an object with a \"type\"");
            return false;
        }
        auto typeIt = entry.find("type");
        if (typeIt == entry.end() || !typeIt->is_string())
        {
            Fail(field + ".type", "expected the component's type name");
            return false;
        }
        const ComponentRegistry::Type* type = registry_.Find(typeIt->get<std::string>());
        if (type == nullptr)
        {
            Fail(field + ".type", "unknown component \"" + typeIt->get<std::string>() + "\"");
            return false;
        }
        std::unique_ptr<Component> made = type->create();
        Component& component = *made;
        // Ownership moves to the tree before any field is read, so a component whose fields turn
        // out bad is released with the partial tree. `component` was taken beforehand because
        // `made` is empty from here on.
        attach_(go, std::move(made));
        // The JSON library keeps object keys sorted by default, so fields are set in key order and
        // not in the order of the file. A field's reader cannot count on another field having been
        // set first.
        for (const auto& [key, value] : entry.items())
        {
            if (key == "type")
            {
                continue;
            }
            currentField_ = field + "." + key;
            // Handled here for every component type, ahead of the registry lookup, so a registered
            // field with this name would never be reached.
            if (key == "enabled")
            {
                bool enabled = true;
                std::string message = JsonField<bool>::Read(value, enabled);
                if (!message.empty())
                {
                    Fail(currentField_, message);
                    return false;
                }
                component.SetEnabled(enabled);  // the tree is aside: no callback runs
                continue;
            }
            const ComponentRegistry::Field* f = type->FindField(key);
            if (f == nullptr)
            {
                Fail(currentField_, "unknown field of component \"" + type->name + "\"");
                return false;
            }
            std::string message = f->read(component, value, *this);
            if (!message.empty())
            {
                Fail(currentField_, message);
                return false;
            }
        }
        return true;
    }

    Transform* Locate(const nlohmann::json& where) const
    {
        // The root exists here, because BuildAll resolves references only after Build has
        // succeeded. A string is a path searched from the root; otherwise "indices" gives the
        // child to take at each level: [] is the root itself, and [1, 0] is the first child of the
        // root's second child. A null from one step is caught before the next step uses it, and a
        // null from the last is returned as it is.
        Transform* at = &root_->GetTransform();
        if (where.is_string())
        {
            return at->Find(where.get<std::string>());
        }
        const auto& indices = where["indices"];
        if (!indices.is_array())
        {
            return nullptr;
        }
        for (const auto& i : indices)
        {
            std::size_t index = 0;
            if (at == nullptr || !JsonField<std::size_t>::Read(i, index).empty())
            {
                return nullptr;
            }
            at = at->GetChild(index);
        }
        return at;
    }

    World& world_;
    const ComponentRegistry& registry_;
    std::string file_;
    LoadError& error_;
    std::function<GameObject&(const GameObjectDef&)> make_;
    std::function<void(GameObject&, std::unique_ptr<Component>)> attach_;
    GameObject* root_ = nullptr;
    std::vector<Deferred> deferred_;
    std::string currentField_;
};

}  // namespace

// Shared by the one-tree and the many-roots paths: builds every node aside, then links all or none.
struct InstantiatorAccess
{
    // Returns one unlinked root per node, in the same order, or an empty list on failure; linking
    // is left to the callers. `fields` runs parallel to `nodes` and holds each tree's path prefix.
    // Every tree has its own Builder, so its deferred references are looked up within that tree
    // alone.
    static std::vector<GameObject*> BuildAll(World& world, const ComponentRegistry& registry,
                                             const std::vector<const nlohmann::json*>& nodes,
                                             const std::vector<std::string>& fields, const std::string& file,
                                             LoadError& error)
    {
        std::vector<GameObject*> built;
        for (std::size_t i = 0; i < nodes.size(); ++i)
        {
            Builder builder(
                world, registry, file, error,
                [&world](const GameObjectDef& def) -> GameObject& { return world.NewGameObject(def, true); },
                [&world](GameObject& go, std::unique_ptr<Component> c)
                { world.AttachComponent(go, std::move(c)); });
            GameObject* root = builder.Build(*nodes[i], nullptr, fields[i]);
            bool ok = root != nullptr && builder.ResolveReferences();
            // The failed tree joins the finished ones so that one loop releases them all. If the
            // node failed before its root was made, there is nothing to add.
            if (builder.Root() != nullptr && !ok)
            {
                built.push_back(builder.Root());
            }
            if (!ok)
            {
                for (GameObject* go : built)
                {
                    world.ReleaseTree(*go);  // never linked, never awoken: no callbacks to run
                }
                world.EmptyGraveyardIfIdle();
                return {};
            }
            built.push_back(root);
        }
        return built;
    }
};

GameObject* Instantiator::Instantiate(const Template& source, Transform* parent, LoadError& error)
{
    std::vector<GameObject*> built =
        InstantiatorAccess::BuildAll(world_, registry_, {&source.Json()}, {""}, source.File(), error);
    if (built.empty())
    {
        return nullptr;
    }
    world_.AttachDetached(*built.front(), parent, world_.ActiveScene());
    return built.front();
}

GameObject* Instantiator::Instantiate(const GameObject& original, Transform* parent, LoadError& error)
{
    std::optional<Template> snapshot = Template::FromObject(original, registry_, error);
    if (!snapshot)
    {
        return nullptr;
    }
    return Instantiate(*snapshot, parent, error);
}

bool Instantiator::InstantiateRoots(const nlohmann::json& roots, const std::string& file,
                                    const std::string& field, int scene, LoadError& error,
                                    const std::function<void()>& beforeLink)
{
    if (!roots.is_array())
    {
        error = {file, field, "expected an array"};
        return false;
    }
    // These point into `roots` without copying, so the array must stay unchanged until BuildAll
    // returns.
    std::vector<const nlohmann::json*> nodes;
    std::vector<std::string> fields;
    for (std::size_t i = 0; i < roots.size(); ++i)
    {
        nodes.push_back(&roots[i]);
        fields.push_back(field + "[" + std::to_string(i) + "].");
    }
    std::vector<GameObject*> built =
        InstantiatorAccess::BuildAll(world_, registry_, nodes, fields, file, error);
    // Compares sizes instead of testing for an empty result, because an empty `roots` array is
    // valid: nothing is built, `beforeLink` still runs and the call succeeds.
    if (built.size() != nodes.size())
    {
        return false;
    }
    if (beforeLink)
    {
        beforeLink();
    }
    for (GameObject* root : built)
    {
        world_.AttachDetached(*root, nullptr, scene);
    }
    return true;
}

}  // namespace dm::engine::scene
