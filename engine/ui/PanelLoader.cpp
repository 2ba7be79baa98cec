#include "engine/ui/PanelLoader.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/SafeJson.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>
#include <utility>

namespace dm::engine::ui
{

using nlohmann::json;

void SpriteLibrary::AddAtlas(std::string name, render::SpriteAtlas atlas)
{
    atlases_[std::move(name)] = std::move(atlas);
}

std::shared_ptr<render::Sprite> SpriteLibrary::Find(std::string_view name, std::string& error)
{
    auto slash = name.find('/');
    if (slash == std::string_view::npos)
    {
        error = "sprite \"" + std::string(name) + "\": expected \"atlas/sprite\"";
        return nullptr;
    }
    std::string atlasName(name.substr(0, slash));
    auto it = atlases_.find(atlasName);
    if (it == atlases_.end())
    {
        std::string loadError;
        auto atlas = render::SpriteAtlas::Load(root_ / (atlasName + ".json"), loadError);
        it = atlases_.emplace(atlasName, std::move(atlas)).first;
        if (!it->second)
        {
            error = "sprite \"" + std::string(name) + "\": " + loadError;
            return nullptr;
        }
    }
    if (!it->second)
    {
        error = "sprite \"" + std::string(name) + "\": atlas \"" + atlasName + "\" did not load";
        return nullptr;
    }
    auto sprite = it->second->GetSprite(name.substr(slash + 1));
    if (!sprite)
    {
        error = "sprite \"" + std::string(name) + "\": no such sprite in the atlas";
    }
    return sprite;
}

namespace
{

constexpr int kMaxDepth = 64;
// Nodes one panel may build, its includes counted: the biggest real window has a few hundred, and a
// file that asks for more (or includes one file many times over) would take seconds to build and draw.
constexpr std::size_t kMaxNodes = 2048;

// A JSON number as T; nothing when it is no number or T cannot hold it (a cast would be undefined).
template <class T>
std::optional<T> NumberAs(const json& j)
{
    if (!j.is_number())
    {
        return std::nullopt;
    }
    if constexpr (std::is_integral_v<T>)
    {
        if (j.is_number_integer() || j.is_number_unsigned())
        {
            if (j.is_number_unsigned())
            {
                const auto v = j.get<std::uint64_t>();
                return v <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? std::optional<T>(v)
                                                                                      : std::nullopt;
            }
            const auto v = j.get<std::int64_t>();
            return std::in_range<T>(v) ? std::optional<T>(static_cast<T>(v)) : std::nullopt;
        }
        const double d = j.get<double>();
        if (!(d >= static_cast<double>(std::numeric_limits<T>::min()) &&
              d <= static_cast<double>(std::numeric_limits<T>::max())))
        {
            return std::nullopt;
        }
        return static_cast<T>(d);
    }
    else
    {
        const double d = j.get<double>();
        if (!(std::abs(d) <= static_cast<double>(std::numeric_limits<T>::max())))
        {
            return std::nullopt;
        }
        return static_cast<T>(d);
    }
}

std::optional<Color> ReadColor(const json& j)
{
    if (!j.is_string())
    {
        return std::nullopt;
    }
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    {
        return std::nullopt;
    }
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i + 1 < s.size(); i += 2)
    {
        ch[i / 2] = static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

const std::map<std::string, TextAnchor, std::less<>>& Anchors()
{
    static const std::map<std::string, TextAnchor, std::less<>> a{
        {"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
    return a;
}

}  // namespace

struct PanelLoader::State : std::enable_shared_from_this<PanelLoader::State>
{
    scene::World& world;
    PanelContext context;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::string> includeStack;
    std::vector<std::function<void()>> deferred;
    // Included files of the current load, read and parsed once however often they are included.
    std::map<std::string, std::optional<json>, std::less<>> includes;
    std::map<std::string, std::string, std::less<>> includeErrors;

    State(scene::World& w, PanelContext c) : world(w), context(std::move(c)) {}

    void Error(const std::string& file, const std::string& node, const std::string& message)
    {
        if (errors != nullptr)
        {
            errors->push_back(file + ": " + node + ": " + message);
        }
    }

    bool Vec2(const json& obj, const char* key, Vector2& out, const std::string& file,
              const std::string& node)
    {
        if (!obj.contains(key))
        {
            return false;
        }
        const json& j = obj[key];
        const auto x = j.is_array() && j.size() == 2 ? NumberAs<float>(j[0]) : std::nullopt;
        const auto y = j.is_array() && j.size() == 2 ? NumberAs<float>(j[1]) : std::nullopt;
        if (!x || !y)
        {
            Error(file, node, std::string(key) + ": expected [x, y]");
            return false;
        }
        out = {*x, *y};
        return true;
    }

    template <class T>
    void Number(const json& obj, const char* key, T& out, const std::string& file, const std::string& node)
    {
        if (!obj.contains(key))
        {
            return;
        }
        const auto value = NumberAs<T>(obj[key]);
        if (!value)
        {
            Error(file, node, std::string(key) + ": expected a number that fits");
            return;
        }
        out = *value;
    }

    void Bool(const json& obj, const char* key, bool& out, const std::string& file, const std::string& node)
    {
        if (!obj.contains(key))
        {
            return;
        }
        if (!obj[key].is_boolean())
        {
            Error(file, node, std::string(key) + ": expected true or false");
            return;
        }
        out = obj[key].get<bool>();
    }

    std::string String(const json& obj, const char* key, const std::string& file, const std::string& node)
    {
        if (!obj.contains(key))
        {
            return {};
        }
        if (!obj[key].is_string())
        {
            Error(file, node, std::string(key) + ": expected a string");
            return {};
        }
        return obj[key].get<std::string>();
    }

    // A reference to another node, resolved once the whole panel stands.
    template <class F>
    void Link(const json& w, const char* key, scene::GameObject& go, const std::string& file,
              const std::string& node, F&& assign)
    {
        std::string path = String(w, key, file, node);
        if (path.empty())
        {
            return;
        }
        scene::Ref<scene::GameObject> self(&go);
        deferred.push_back(
            [this, self, path, file, node, key = std::string(key), assign = std::forward<F>(assign)]
            {
                scene::GameObject* owner = self.Get();
                scene::Transform* t = owner != nullptr ? owner->GetTransform().Find(path) : nullptr;
                if (t == nullptr)
                {
                    Error(file, node, key + ": no node at \"" + path + "\"");
                    return;
                }
                assign(t->GetGameObject());
            });
    }

    void Placeholder(scene::GameObject& go)
    {
        auto& image = go.AddComponent<Image>();
        image.sprite = render::Sprite::Placeholder();
        image.raycastTarget = false;
    }

    void Widget(const json& w, scene::GameObject& go, const std::string& file, const std::string& node)
    {
        if (!w.is_object() || !w.contains("kind") || !w["kind"].is_string())
        {
            Error(file, node, "widget: expected an object with a \"kind\"");
            Placeholder(go);
            return;
        }
        const std::string kind = w["kind"].get<std::string>();
        auto colour = [&](Graphic& g)
        {
            if (w.contains("color"))
            {
                if (auto c = ReadColor(w["color"]))
                {
                    g.color = *c;
                }
                else
                {
                    Error(file, node, "color: expected \"#rrggbb\" or \"#rrggbbaa\"");
                }
            }
            Bool(w, "raycast", g.raycastTarget, file, node);
            Bool(w, "maskable", g.maskable, file, node);
        };
        if (kind == "Canvas")
        {
            auto& c = go.AddComponent<Canvas>();
            Number(w, "sortingOrder", c.sortingOrder, file, node);
            Bool(w, "overrideSorting", c.overrideSorting, file, node);
        }
        else if (kind == "CanvasScaler")
        {
            auto& s = go.AddComponent<CanvasScaler>();
            Vec2(w, "reference", s.referenceResolution, file, node);
            Number(w, "match", s.matchWidthOrHeight, file, node);
        }
        else if (kind == "CanvasGroup")
        {
            auto& g = go.AddComponent<CanvasGroup>();
            Number(w, "alpha", g.alpha, file, node);
            Bool(w, "interactable", g.interactable, file, node);
            Bool(w, "blocksRaycasts", g.blocksRaycasts, file, node);
        }
        else if (kind == "Image")
        {
            auto& image = go.AddComponent<Image>();
            colour(image);
            std::string sprite = String(w, "sprite", file, node);
            if (!sprite.empty())
            {
                std::string error = "no sprites to load from";
                image.sprite = context.sprites != nullptr ? context.sprites->Find(sprite, error) : nullptr;
                if (!image.sprite)
                {
                    Error(file, node, error);
                    image.sprite = render::Sprite::Placeholder();
                }
            }
            std::string type = String(w, "type", file, node);
            static const std::map<std::string, Image::Type, std::less<>> types{
                {"", Image::Type::Simple},
                {"simple", Image::Type::Simple},
                {"sliced", Image::Type::Sliced},
                {"tiled", Image::Type::Tiled},
                {"filled", Image::Type::Filled}};
            if (auto it = types.find(type); it != types.end())
            {
                image.type = it->second;
            }
            else
            {
                Error(file, node, "type: expected simple, sliced, tiled or filled");
            }
            Number(w, "fillAmount", image.fillAmount, file, node);
            Bool(w, "preserveAspect", image.preserveAspect, file, node);
            bool native = false;
            Bool(w, "nativeSize", native, file, node);
            if (native)
            {
                image.SetNativeSize();
            }
        }
        else if (kind == "Text")
        {
            auto& text = go.AddComponent<Text>();
            colour(text);
            text.text = String(w, "text", file, node);
            text.term = String(w, "term", file, node);
            Number(w, "size", text.fontSize, file, node);
            Number(w, "lineSpacing", text.lineSpacing, file, node);
            Bool(w, "wrap", text.wrap, file, node);
            Bool(w, "richText", text.supportRichText, file, node);
            std::string align = String(w, "align", file, node);
            if (!align.empty())
            {
                auto it = Anchors().find(align);
                if (it != Anchors().end())
                {
                    text.alignment = it->second;
                }
                else
                {
                    Error(file, node, "align: no alignment \"" + align + "\"");
                }
            }
            if (w.contains("bestFit"))
            {
                const json& b = w["bestFit"];
                const auto lo = b.is_array() && b.size() == 2 && b[0].is_number_integer()
                                    ? NumberAs<int>(b[0])
                                    : std::nullopt;
                const auto hi = b.is_array() && b.size() == 2 && b[1].is_number_integer()
                                    ? NumberAs<int>(b[1])
                                    : std::nullopt;
                if (lo && hi)
                {
                    text.resizeTextForBestFit = true;
                    text.resizeTextMinSize = *lo;
                    text.resizeTextMaxSize = *hi;
                }
                else
                {
                    Error(file, node, "bestFit: expected [min, max] sizes");
                }
            }
            std::string fontName = String(w, "font", file, node);
            if (context.fonts != nullptr)
            {
                text.font = fontName.empty() ? context.fonts->Default() : context.fonts->Find(fontName);
            }
            if (!text.font)
            {
                Error(file, node, "font \"" + fontName + "\" is not loaded; boxes stand in for the glyphs");
                text.font = FontLibrary::Placeholder();
            }
        }
        else if (kind == "Button")
        {
            auto& b = go.AddComponent<Button>();
            Bool(w, "interactable", b.interactable, file, node);
        }
        else if (kind == "Toggle")
        {
            auto& t = go.AddComponent<Toggle>();
            bool on = false;
            Bool(w, "isOn", on, file, node);
            Link(w, "graphic", go, file, node,
                 [ref = scene::Ref<Toggle>(&t), on](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->graphic = &g;
                         ref->SetIsOnWithoutNotify(on);
                     }
                 });
            t.SetIsOnWithoutNotify(on);
        }
        else if (kind == "ToggleGroup")
        {
            auto& g = go.AddComponent<ToggleGroup>();
            Bool(w, "allowSwitchOff", g.allowSwitchOff, file, node);
        }
        else if (kind == "Slider")
        {
            auto& s = go.AddComponent<Slider>();
            Number(w, "min", s.minValue, file, node);
            Number(w, "max", s.maxValue, file, node);
            Bool(w, "wholeNumbers", s.wholeNumbers, file, node);
            float value = s.minValue;
            Number(w, "value", value, file, node);
            scene::Ref<Slider> ref(&s);
            Link(w, "fill", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->fillRect = &g.GetOrAddComponent<RectTransform>();
                     }
                 });
            Link(w, "handle", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->handleRect = &g.GetOrAddComponent<RectTransform>();
                     }
                 });
            deferred.push_back(
                [ref, value]
                {
                    if (ref)
                    {
                        ref->SetValueWithoutNotify(value);
                    }
                });
        }
        else if (kind == "InputField")
        {
            auto& f = go.AddComponent<InputField>();
            Number(w, "limit", f.characterLimit, file, node);
            scene::Ref<InputField> ref(&f);
            Link(w, "text", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->textComponent = g.GetComponent<Text>();
                     }
                 });
            Link(w, "placeholder", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->placeholder = &g;
                     }
                 });
        }
        else if (kind == "ScrollRect")
        {
            auto& s = go.AddComponent<ScrollRect>();
            Bool(w, "horizontal", s.horizontal, file, node);
            Bool(w, "vertical", s.vertical, file, node);
            scene::Ref<ScrollRect> ref(&s);
            Link(w, "content", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->content = &g.GetOrAddComponent<RectTransform>();
                     }
                 });
            Link(w, "viewport", go, file, node,
                 [ref](scene::GameObject& g)
                 {
                     if (ref)
                     {
                         ref->viewport = &g.GetOrAddComponent<RectTransform>();
                     }
                 });
        }
        else if (kind == "RectMask2D" || kind == "Mask")
        {
            auto& m = go.AddComponent<RectMask2D>();
            Bool(w, "showMaskGraphic", m.showMaskGraphic, file, node);
        }
        else if (kind == "HorizontalLayout" || kind == "VerticalLayout" || kind == "GridLayout")
        {
            LayoutGroup* g = nullptr;
            if (kind == "GridLayout")
            {
                auto& grid = go.AddComponent<GridLayoutGroup>();
                Vec2(w, "cell", grid.cellSize, file, node);
                Vec2(w, "cellSpacing", grid.cellSpacing, file, node);
                Number(w, "columns", grid.columns, file, node);
                g = &grid;
            }
            else if (kind == "HorizontalLayout")
            {
                g = &go.AddComponent<HorizontalLayoutGroup>();
            }
            else
            {
                g = &go.AddComponent<VerticalLayoutGroup>();
            }
            Number(w, "spacing", g->spacing, file, node);
            if (w.contains("padding"))
            {
                const json& p = w["padding"];
                if (p.is_array() && p.size() == 4 &&
                    std::all_of(p.begin(), p.end(),
                                [](const json& e) { return NumberAs<float>(e).has_value(); }))
                {
                    g->paddingLeft = p[0].get<float>();
                    g->paddingRight = p[1].get<float>();
                    g->paddingTop = p[2].get<float>();
                    g->paddingBottom = p[3].get<float>();
                }
                else
                {
                    Error(file, node, "padding: expected [left, right, top, bottom]");
                }
            }
        }
        else if (kind == "ContentSizeFitter")
        {
            auto& f = go.AddComponent<ContentSizeFitter>();
            Bool(w, "width", f.fitWidth, file, node);
            Bool(w, "height", f.fitHeight, file, node);
        }
        else if (kind == "LayoutElement")
        {
            auto& e = go.AddComponent<LayoutElement>();
            Number(w, "width", e.preferredWidth, file, node);
            Number(w, "height", e.preferredHeight, file, node);
            Bool(w, "ignoreLayout", e.ignoreLayout, file, node);
        }
        else if (kind == "Empty4Raycast")
        {
            go.AddComponent<Empty4Raycast>();
        }
        else if (kind == "RecyclingList")
        {
            auto& list = go.AddComponent<RecyclingListView>();
            Vec2(w, "cell", list.cellSize, file, node);
            Number(w, "spacing", list.spacing, file, node);
            Number(w, "columns", list.columns, file, node);
            int count = 0;
            Number(w, "count", count, file, node);
            std::string rowPath = String(w, "row", file, node);
            const json* rowJson = FindChildJson(currentNodeJson, rowPath);
            if (rowJson == nullptr)
            {
                Error(file, node, "row: no child node \"" + rowPath + "\" to make rows from");
            }
            else
            {
                auto self = shared_from_this();
                json copy = *rowJson;
                std::string rowNode = node + "/" + rowPath;
                list.createRow = [self, copy, file, rowNode](scene::Transform& content) -> scene::GameObject*
                {
                    std::vector<std::string> rowErrors;
                    auto* keep = self->errors;
                    self->errors = &rowErrors;
                    scene::GameObject* row = self->Build(copy, &content, file, rowNode, 0);
                    self->RunDeferred();
                    self->errors = keep;
                    return row;
                };
                scene::Ref<RecyclingListView> ref(&list);
                Link(w, "row", go, file, node, [](scene::GameObject& g) { g.SetActive(false); });
                deferred.push_back(
                    [ref, count]
                    {
                        if (ref)
                        {
                            ref->SetItemCount(count);
                        }
                    });
            }
        }
        else
        {
            Error(file, node, "unknown widget kind \"" + kind + "\"; a placeholder stands in");
            Placeholder(go);
        }
    }

    static const json* FindChildJson(const json* nodeJson, const std::string& path)
    {
        if (nodeJson == nullptr || path.empty() || path.find('/') != std::string::npos ||
            !nodeJson->contains("children") || !(*nodeJson)["children"].is_array())
        {
            return nullptr;
        }
        for (const json& c : (*nodeJson)["children"])
        {
            if (c.is_object() && c.contains("name") && c["name"] == path)
            {
                return &c;
            }
        }
        return nullptr;
    }

    void ReadRect(const json& n, RectTransform& rt, const std::string& file, const std::string& node)
    {
        if (!n.contains("rect"))
        {
            return;
        }
        const json& r = n["rect"];
        if (!r.is_object())
        {
            Error(file, node, "rect: expected an object");
            return;
        }
        bool stretch = false;
        Bool(r, "stretch", stretch, file, node);
        if (stretch)
        {
            rt.Stretch();
        }
        Vec2(r, "anchorMin", rt.anchorMin, file, node);
        Vec2(r, "anchorMax", rt.anchorMax, file, node);
        Vec2(r, "pivot", rt.pivot, file, node);
        Vec2(r, "position", rt.anchoredPosition, file, node);
        Vec2(r, "size", rt.sizeDelta, file, node);
    }

    const json* currentNodeJson = nullptr;

    // Bad syntax, bad UTF-8 and numbers out of range all fail here, with the place where it went wrong.
    static std::optional<json> ParseJson(std::string_view text, const std::string& file, std::string& error)
    {
        engine::text::JsonError failure;
        auto doc = engine::text::ParseJson(text, failure);
        if (!doc)
        {
            error = file + ": not valid JSON: " + failure.message;
        }
        return doc;
    }

    std::optional<json> ReadFile(const std::string& path, std::string& error)
    {
        std::filesystem::path full = context.root / path;
        std::ifstream in(full, std::ios::binary);
        if (!in)
        {
            error = full.string() + ": cannot open panel";
            return std::nullopt;
        }
        std::stringstream s;
        s << in.rdbuf();
        return ParseJson(s.str(), full.string(), error);
    }

    scene::GameObject* Build(const json& n, scene::Transform* parent, const std::string& file,
                             const std::string& path, int depth)
    {
        if (depth > kMaxDepth)
        {
            Error(file, path, "nodes nested deeper than " + std::to_string(kMaxDepth) + "; the rest is cut");
            return nullptr;
        }
        if (!n.is_object())
        {
            Error(file, path, "node: expected an object");
            return nullptr;
        }
        if (n.contains("include"))
        {
            std::string include = String(n, "include", file, path);
            if (std::find(includeStack.begin(), includeStack.end(), include) != includeStack.end())
            {
                Error(file, path, "include \"" + include + "\" includes itself; the cycle is cut");
                return nullptr;
            }
            std::string error;
            const json* doc = Included(include, error);
            if (doc == nullptr)
            {
                Error(file, path, error);
                return nullptr;
            }
            includeStack.push_back(include);
            scene::GameObject* built =
                Build(*doc, parent, (context.root / include).string(), path, depth + 1);
            includeStack.pop_back();
            if (built != nullptr && n.contains("name") && n["name"].is_string())
            {
                built->SetName(n["name"].get<std::string>());
            }
            return built;
        }
        std::string name = "(unnamed)";
        bool named = n.contains("name") && n["name"].is_string() && !n["name"].get<std::string>().empty();
        if (named)
        {
            name = n["name"].get<std::string>();
        }
        std::string here = path.empty() ? name : path + "/" + name;
        if (!named)
        {
            Error(file, here, "name: expected a non-empty string");
        }
        scene::GameObjectDef def;
        def.name = name;
        def.parent = parent;
        scene::GameObject& go = world.CreateGameObject(def);
        auto& rt = go.AddComponent<RectTransform>();
        ReadRect(n, rt, file, here);
        if (n.contains("scale"))
        {
            Vector2 s{1.0f, 1.0f};
            if (Vec2(n, "scale", s, file, here))
            {
                go.GetTransform().SetLocalScale({s.x, s.y, 1.0f});
            }
        }
        const json* previous = currentNodeJson;
        currentNodeJson = &n;
        if (n.contains("widgets"))
        {
            if (n["widgets"].is_array())
            {
                for (const json& w : n["widgets"])
                {
                    Widget(w, go, file, here);
                }
            }
            else
            {
                Error(file, here, "widgets: expected an array");
            }
        }
        currentNodeJson = previous;
        if (n.contains("children"))
        {
            if (n["children"].is_array())
            {
                for (const json& c : n["children"])
                {
                    Build(c, &go.GetTransform(), file, here, depth + 1);
                }
            }
            else
            {
                Error(file, here, "children: expected an array");
            }
        }
        bool active = true;
        Bool(n, "active", active, file, here);
        if (!active)
        {
            go.SetActive(false);
        }
        return &go;
    }

    const json* Included(const std::string& path, std::string& error)
    {
        auto it = includes.find(path);
        if (it == includes.end())
        {
            std::string why;
            it = includes.emplace(path, ReadFile(path, why)).first;
            includeErrors[path] = why;
        }
        if (!it->second)
        {
            error = includeErrors[path];
            return nullptr;
        }
        return &*it->second;
    }

    // Adds the nodes `n` would build to `count`, following includes the way Build does; stops once the
    // count passes the cap. Faults are left for Build to report.
    void CountNodes(const json& n, int depth, std::size_t& count)
    {
        if (count > kMaxNodes || depth > kMaxDepth || !n.is_object())
        {
            return;
        }
        if (n.contains("include"))
        {
            const json& name = n["include"];
            std::string ignored;
            if (!name.is_string() || std::find(includeStack.begin(), includeStack.end(),
                                               name.get<std::string>()) != includeStack.end())
            {
                return;
            }
            if (const json* doc = Included(name.get<std::string>(), ignored))
            {
                includeStack.push_back(name.get<std::string>());
                CountNodes(*doc, depth + 1, count);
                includeStack.pop_back();
            }
            return;
        }
        ++count;
        if (n.contains("children") && n["children"].is_array())
        {
            for (const json& c : n["children"])
            {
                CountNodes(c, depth + 1, count);
            }
        }
    }

    // Builds the panel unless it holds more nodes than one panel may.
    scene::GameObject* BuildPanel(const json& doc, scene::Transform* parent, const std::string& file,
                                  const std::string& entry)
    {
        includes.clear();
        includeErrors.clear();
        includeStack = {entry};
        std::size_t count = 0;
        CountNodes(doc, 0, count);
        if (count > kMaxNodes)
        {
            if (errors != nullptr)
            {
                errors->push_back(file + ": the panel holds more than " + std::to_string(kMaxNodes) +
                                  " nodes (includes counted); nothing is built");
            }
            return nullptr;
        }
        includeStack = {entry};
        return Build(doc, parent, file, "", 0);
    }

    void RunDeferred()
    {
        auto work = std::move(deferred);
        deferred.clear();
        for (auto& f : work)
        {
            f();
        }
    }
};

PanelLoader::PanelLoader(scene::World& world, PanelContext context)
    : state_(std::make_shared<State>(world, std::move(context)))
{
}

PanelLoad PanelLoader::Load(const std::string& path, scene::Transform* parent)
{
    PanelLoad result;
    std::string error;
    auto doc = state_->ReadFile(path, error);
    if (!doc)
    {
        result.errors.push_back(error);
        return result;
    }
    state_->errors = &result.errors;
    result.root = state_->BuildPanel(*doc, parent, (state_->context.root / path).string(), path);
    state_->RunDeferred();
    state_->errors = nullptr;
    return result;
}

PanelLoad PanelLoader::Parse(std::string_view text, const std::string& file, scene::Transform* parent)
{
    PanelLoad result;
    std::string error;
    auto doc = State::ParseJson(text, file, error);
    if (!doc)
    {
        result.errors.push_back(error);
        return result;
    }
    state_->errors = &result.errors;
    result.root = state_->BuildPanel(*doc, parent, file, file);
    state_->RunDeferred();
    state_->errors = nullptr;
    return result;
}

}  // namespace dm::engine::ui
