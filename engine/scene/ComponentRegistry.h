#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/JsonField.h"
#include "engine/scene/Ref.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace dm::engine::scene
{

/// What a field reader may ask of the template being built: object references are resolved once the
/// whole tree stands, so a field may point at a later sibling.
class FieldReadContext
{
public:
    virtual ~FieldReadContext() = default;
    /// `assign` gets the object that `where` names (a path of names relative to the template's root, ""
    /// for the root, or {"indices": [child, child, ...]}) and returns an error message or an empty string.
    virtual void Defer(nlohmann::json where, std::function<std::string(GameObject&)> assign) = 0;
    /// A live object named by handle (deep copies of objects that point outside their tree).
    virtual Object* Resolve(ObjectId id) const = 0;
};

/// What a field writer may ask of the copy being made.
class FieldWriteContext
{
public:
    virtual ~FieldWriteContext() = default;
    /// Where `target` sits under the root being copied (in the form Defer reads), or nothing when it lies
    /// outside it.
    virtual std::optional<nlohmann::json> PathOf(const GameObject& target) const = 0;
};

/// Maps component type names to factories and their template fields, so templates in JSON can make
/// components and live objects can be deep-copied.
class ComponentRegistry
{
public:
    struct Field
    {
        std::string name;
        /// Returns an error message, or an empty string on success.
        std::function<std::string(Component&, const nlohmann::json&, FieldReadContext&)> read;
        std::function<nlohmann::json(const Component&, const FieldWriteContext&)> write;
    };

    struct Type
    {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
        std::vector<Field> fields;

        const Field* FindField(std::string_view field) const;
    };

    template <class T>
    class TypeBuilder
    {
    public:
        explicit TypeBuilder(Type& type) : type_(type) {}

        /// A data member read from and written to JSON under `name`.
        template <class M>
        TypeBuilder& Field(std::string name, M T::*member)
        {
            ComponentRegistry::Field field;
            field.name = std::move(name);
            if constexpr (IsRef<M>::value)
            {
                field.read = [member](Component& c, const nlohmann::json& j, FieldReadContext& ctx)
                { return ReadRef(static_cast<T&>(c).*member, j, ctx); };
                field.write = [member](const Component& c, const FieldWriteContext& ctx)
                { return WriteRef(static_cast<const T&>(c).*member, ctx); };
            }
            else
            {
                field.read = [member](Component& c, const nlohmann::json& j, FieldReadContext&)
                { return JsonField<M>::Read(j, static_cast<T&>(c).*member); };
                field.write = [member](const Component& c, const FieldWriteContext&)
                { return nlohmann::json(JsonField<M>::Write(static_cast<const T&>(c).*member)); };
            }
            type_.fields.push_back(std::move(field));
            return *this;
        }

        /// A data member of a base class of T.
        template <class M, class B>
        requires(!std::is_same_v<B, T> && std::is_base_of_v<B, T>) TypeBuilder& Field(std::string name,
                                                                                      M B::*member)
        {
            return Field(std::move(name), static_cast<M T::*>(member));
        }

        /// A field whose value needs more than its JSON (a name looked up elsewhere); `write` may be
        /// empty, and then the field is not written to copies.
        TypeBuilder& Custom(std::string name,
                            std::function<std::string(T&, const nlohmann::json&, FieldReadContext&)> read,
                            std::function<nlohmann::json(const T&)> write = {})
        {
            ComponentRegistry::Field field;
            field.name = std::move(name);
            field.read =
                [read = std::move(read)](Component& c, const nlohmann::json& j, FieldReadContext& ctx)
            { return read(static_cast<T&>(c), j, ctx); };
            if (write)
            {
                field.write = [write = std::move(write)](const Component& c, const FieldWriteContext&)
                { return write(static_cast<const T&>(c)); };
            }
            type_.fields.push_back(std::move(field));
            return *this;
        }

    private:
        template <class M>
        struct IsRef : std::false_type
        {
        };
        template <class U>
        struct IsRef<Ref<U>> : std::true_type
        {
        };

        // A reference is null, a place inside the template (a path, "" for its root, or child indices), or
        // {"object": [index, generation]} for a live object outside it.
        template <class U>
        static std::string ReadRef(Ref<U>& out, const nlohmann::json& j, FieldReadContext& ctx)
        {
            if (j.is_null())
            {
                out = Ref<U>{};
                return {};
            }
            if (j.is_object() && j.size() == 1 && j.contains("object"))
            {
                const auto& id = j["object"];
                std::uint32_t index = 0;
                std::uint32_t generation = 0;
                if (!id.is_array() || id.size() != 2 ||
                    !JsonField<std::uint32_t>::Read(id[0], index).empty() ||
                    !JsonField<std::uint32_t>::Read(id[1], generation).empty())
                {
                    return "expected {\"object\": [index, generation]}";
                }
                out = Ref<U>{dynamic_cast<U*>(ctx.Resolve({index, generation}))};
                return {};
            }
            if (!j.is_string() && !(j.is_object() && j.size() == 1 && j.contains("indices")))
            {
                return "expected a path, null, {\"indices\": [...]} or {\"object\": [index, generation]}";
            }
            Ref<U>* slot = &out;
            ctx.Defer(j,
                      [slot](GameObject& target) -> std::string
                      {
                          if constexpr (std::is_same_v<U, GameObject>)
                          {
                              *slot = Ref<U>{&target};
                          }
                          else
                          {
                              U* component = target.GetComponent<U>();
                              if (component == nullptr)
                              {
                                  return "object \"" + target.Name() +
                                         "\" has no component of the referenced type";
                              }
                              *slot = Ref<U>{component};
                          }
                          return {};
                      });
            return {};
        }

        template <class U>
        static nlohmann::json WriteRef(const Ref<U>& ref, const FieldWriteContext& ctx)
        {
            U* target = ref.Get();
            if (target == nullptr)
            {
                return nullptr;
            }
            const GameObject* go;
            if constexpr (std::is_same_v<U, GameObject>)
            {
                go = target;
            }
            else
            {
                go = &target->GetGameObject();
            }
            if (auto path = ctx.PathOf(*go))
            {
                return *path;
            }
            return {{"object", {ref.Id().index, ref.Id().generation}}};
        }

        Type& type_;
    };

    /// Registers T (default-constructible) under `name`; registering a name twice replaces it.
    template <class T>
    TypeBuilder<T> Register(std::string name)
    {
        static_assert(std::is_base_of_v<Component, T>);
        auto create = []() -> std::unique_ptr<Component> { return Component::Make<T>(); };
        Type& type = Add(Type{std::move(name), std::type_index(typeid(T)), create, {}});
        return TypeBuilder<T>(type);
    }

    /// Null when no type has that name.
    const Type* Find(std::string_view name) const;
    /// The registered type of exactly this component's class, or null.
    const Type* Find(const Component& component) const;

private:
    Type& Add(Type type);

    std::map<std::string, std::unique_ptr<Type>, std::less<>> byName_;
    std::map<std::type_index, Type*> byType_;
};

}  // namespace dm::engine::scene
