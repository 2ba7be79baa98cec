#pragma once

#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace dm::engine::scene
{
class GameObject;
class Transform;
}  // namespace dm::engine::scene

namespace dm::engine::ui
{

class Graphic;
class Image;
class Text;
struct PanelContext;

/// What a widget reader may use while the panel loader builds one widget of one node. Every reader of a
/// setting checks its type and range; a bad one is reported (with the file and the node) and leaves the
/// field as it was, so a widget always stands.
class PanelReader
{
public:
    virtual ~PanelReader() = default;

    /// The widget's JSON object ({"kind": ..., settings...}).
    virtual const nlohmann::json& Json() const = 0;
    /// The node's object the widget goes on.
    virtual scene::GameObject& Object() const = 0;
    virtual const PanelContext& Context() const = 0;
    /// Reports a problem with this widget (the file and node path are added).
    virtual void Error(const std::string& message) = 0;

    virtual bool Has(const char* key) const = 0;
    virtual void Number(const char* key, int& out) = 0;
    virtual void Number(const char* key, float& out) = 0;
    virtual void Bool(const char* key, bool& out) = 0;
    /// Empty when absent (or not a string, reported).
    virtual std::string String(const char* key) = 0;
    virtual bool Vec2(const char* key, render::Vector2& out) = 0;
    /// "#rrggbb" or "#rrggbbaa".
    virtual bool ColorValue(const char* key, render::Color& out) = 0;
    /// A list of numbers, strings or colours; false (reported) when it is no array of that kind.
    virtual bool Numbers(const char* key, std::vector<float>& out) = 0;
    virtual bool Strings(const char* key, std::vector<std::string>& out) = 0;
    virtual bool Colors(const char* key, std::vector<render::Color>& out) = 0;
    /// "color", "raycast" and "maskable" of any graphic.
    virtual void GraphicSettings(Graphic& g) = 0;
    /// The sprite named under `key` ("atlas/sprite"); a checker stands in for one that does not load.
    /// Null when the key is absent.
    virtual std::shared_ptr<render::Sprite> Sprite(const char* key) = 0;
    /// The font named under `key`, the default font without one; boxes stand in for a missing one.
    virtual std::shared_ptr<Font> FontNamed(const char* key) = 0;
    /// Runs `assign` with the node at the relative path under `key` once the whole panel stands.
    virtual void Link(const char* key, std::function<void(scene::GameObject&)> assign) = 0;
    /// The same for a path given directly (an entry of a list of paths); `what` names it in errors.
    virtual void LinkPath(const std::string& path, const std::string& what,
                          std::function<void(scene::GameObject&)> assign) = 0;
    /// Runs `f` once the whole panel stands (after the links).
    virtual void Defer(std::function<void()> f) = 0;
    /// Builds a fresh copy of this node's direct child of that name under a parent, as often as asked
    /// (list rows, filler items). Null when the node has no such child.
    virtual std::function<scene::GameObject*(scene::Transform&)> ChildFactory(const std::string& child) = 0;
    /// A visible stand-in for what could not be built.
    virtual void Placeholder() = 0;
};

/// Builds one kind of widget from its JSON.
using WidgetReader = std::function<void(PanelReader&)>;

/// Widget kinds by the name panels give them ("Image", "TextRe", "ButtonRe", ...). The canvas toolkit's
/// own kinds are in Global() from the start; higher layers add theirs once at start-up. Main thread.
class WidgetRegistry
{
public:
    /// With the toolkit's kinds.
    WidgetRegistry();
    /// A later registration of a kind replaces the earlier one.
    void Register(std::string kind, WidgetReader reader);
    const WidgetReader* Find(std::string_view kind) const;
    bool Has(std::string_view kind) const { return Find(kind) != nullptr; }

    /// The registry panels are read with unless their context names another.
    static WidgetRegistry& Global();

private:
    std::map<std::string, WidgetReader, std::less<>> readers_;
};

/// The settings every image and label kind shares ("sprite", "type", ...; "text", "term", "size", ...),
/// for the kinds of higher layers built on them.
void ReadImageSettings(PanelReader& r, Image& image);
void ReadTextSettings(PanelReader& r, Text& text);

}  // namespace dm::engine::ui
