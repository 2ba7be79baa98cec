#include "engine/ui/PanelLoader.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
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
#include "engine/ui/SpriteAtlasManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace dm::engine::ui
{

using nlohmann::json;

void SpriteLibrary::AddAtlas(std::string name, render::SpriteAtlas atlas)
{
    atlases_[std::move(name)] = std::move(atlas);
    anywhere_.clear();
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
        const std::filesystem::path file = root_ / (atlasName + ".json");
        std::error_code ec;
        std::optional<render::SpriteAtlas> atlas;
        if (!root_.empty() && std::filesystem::is_regular_file(file, ec))
        {
            atlas = render::SpriteAtlas::Load(file, loadError, pixels_);
        }
        else
        {
            atlas = SpriteAtlasManager::Request(atlasName);
            loadError = "atlas \"" + atlasName + "\" is neither in " + root_.string() + " nor served";
        }
        it = atlases_.emplace(atlasName, std::move(atlas)).first;
        anywhere_.clear();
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

std::shared_ptr<render::Sprite> SpriteLibrary::FindAnywhere(std::string_view name)
{
    if (name.find('/') != std::string_view::npos)
    {
        std::string error;
        return Find(name, error);
    }
    if (const auto known = anywhere_.find(name); known != anywhere_.end())
    {
        return known->second;
    }
    // The folder is looked through once: each of its atlases is then loaded or known to be bad.
    std::error_code ec;
    if (!scanned_ && !root_.empty() && std::filesystem::is_directory(root_, ec))
    {
        scanned_ = true;
        std::string error;
        for (const auto& entry : std::filesystem::directory_iterator(root_, ec))
        {
            if (entry.path().extension() == ".json")
            {
                Find(entry.path().stem().string() + "/" + std::string(name), error);
            }
        }
    }
    std::shared_ptr<render::Sprite> found;
    for (const auto& [atlasName, atlas] : atlases_)
    {
        if (atlas && (found = atlas->GetSprite(name)) != nullptr)
        {
            break;
        }
    }
    anywhere_.emplace(name, found);
    return found;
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
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#' ||
        s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    {
        return std::nullopt;
    }
    // Each digit is known to be hexadecimal here.
    const auto digit = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1; i + 1 < s.size(); i += 2)
    {
        ch[i / 2] = static_cast<float>(digit(s[i]) * 16 + digit(s[i + 1])) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

// The member `key` of an object, or null (also for a value that is no object): one look-up where
// contains() and operator[] took two.
const json* Member(const json& obj, std::string_view key)
{
    return text::JsonMember(obj, key);
}

// The members named by `keys` (null where absent), found in one walk beside the object's own sorted
// members where each would take a look-up of its own. `keys` are in the members' map's order.
template <std::size_t N>
std::array<const json*, N> MembersOf(const json& obj, const std::array<std::string_view, N>& keys)
{
    std::array<const json*, N> found{};
    if (!obj.is_object())
    {
        return found;
    }
    std::size_t k = 0;
    for (const auto& [name, value] : obj.get_ref<const json::object_t&>())
    {
        while (k < N && text::CompareJsonKeys(keys[k], name) < 0)
        {
            ++k;
        }
        if (k == N)
        {
            break;
        }
        if (text::CompareJsonKeys(keys[k], name) == 0)
        {
            found[k++] = &value;
        }
    }
    return found;
}

// Where a node stands in its panel ("root/Bar/Icon"), spelled out only for an error, a link or a factory:
// a node's name after its parent's path, or a path already spelled.
struct NodePath
{
    NodePath() = default;
    NodePath(const std::string& spelled) : name(spelled) {}
    NodePath(const NodePath* up, std::string_view own) : parent(up), name(own) {}

    std::string Spell() const
    {
        std::string out;
        AppendTo(out);
        return out;
    }
    void AppendTo(std::string& out) const
    {
        if (parent != nullptr)
        {
            parent->AppendTo(out);
        }
        if (!out.empty())
        {
            out += '/';
        }
        out.append(name);
    }
    bool Empty() const { return name.empty() && (parent == nullptr || parent->Empty()); }

    const NodePath* parent = nullptr;
    std::string_view name;
};

}  // namespace

struct PanelLoader::State : std::enable_shared_from_this<PanelLoader::State>
{
    scene::World& world;
    PanelContext context;
    std::vector<std::string>* errors = nullptr;
    std::vector<std::string> includeStack;
    std::vector<std::function<void()>> deferred;
    // Included files of the current load, read and parsed once however often they are included; held
    // shared, as the factories of the nodes inside them keep them.
    std::map<std::string, std::shared_ptr<const json>, std::less<>> includes;
    std::map<std::string, std::string, std::less<>> includeErrors;

    State(scene::World& w, PanelContext c) : world(w), context(std::move(c)) {}

    void Error(const std::string& file, const NodePath& node, const std::string& message)
    {
        if (errors != nullptr)
        {
            errors->push_back(file + ": " + node.Spell() + ": " + message);
        }
    }

    bool Vec2(const json& obj, const char* key, Vector2& out, const std::string& file, const NodePath& node)
    {
        return Vec2(Member(obj, key), key, out, file, node);
    }

    // The same for a member already found (null: none).
    bool Vec2(const json* member, const char* key, Vector2& out, const std::string& file,
              const NodePath& node)
    {
        if (member == nullptr)
        {
            return false;
        }
        const json& j = *member;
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
    void Number(const json& obj, const char* key, T& out, const std::string& file, const NodePath& node)
    {
        const json* member = Member(obj, key);
        if (member == nullptr)
        {
            return;
        }
        const auto value = NumberAs<T>(*member);
        if (!value)
        {
            Error(file, node, std::string(key) + ": expected a number that fits");
            return;
        }
        out = *value;
    }

    void Bool(const json& obj, const char* key, bool& out, const std::string& file, const NodePath& node)
    {
        Bool(Member(obj, key), key, out, file, node);
    }

    void Bool(const json* member, const char* key, bool& out, const std::string& file, const NodePath& node)
    {
        if (member == nullptr)
        {
            return;
        }
        if (!member->is_boolean())
        {
            Error(file, node, std::string(key) + ": expected true or false");
            return;
        }
        out = member->get<bool>();
    }

    std::string String(const json& obj, const char* key, const std::string& file, const NodePath& node)
    {
        return String(Member(obj, key), key, file, node);
    }

    std::string String(const json* member, const char* key, const std::string& file, const NodePath& node)
    {
        if (member == nullptr)
        {
            return {};
        }
        if (!member->is_string())
        {
            Error(file, node, std::string(key) + ": expected a string");
            return {};
        }
        return member->get<std::string>();
    }

    // A reference to another node, resolved once the whole panel stands.
    template <class F>
    void Link(const json& w, const char* key, scene::GameObject& go, const std::string& file,
              const NodePath& node, F&& assign)
    {
        std::string path = String(w, key, file, node);
        if (path.empty())
        {
            return;
        }
        LinkTo(path, key, go, file, node, std::forward<F>(assign));
    }

    template <class F>
    void LinkTo(const std::string& path, const std::string& key, scene::GameObject& go,
                const std::string& file, const NodePath& node, F&& assign)
    {
        scene::Ref<scene::GameObject> self(&go);
        deferred.push_back(
            [this, self, path, file, node = node.Spell(), key, assign = std::forward<F>(assign)]
            {
                // "/a/b" is from the panel's root, "a/b" from the node itself.
                const bool fromRoot = path.starts_with('/');
                scene::GameObject* owner = fromRoot ? panelRoot.Get() : self.Get();
                const std::string rest = fromRoot ? path.substr(1) : path;
                scene::Transform* t = owner == nullptr ? nullptr
                                      : rest.empty()   ? &owner->GetTransform()
                                                       : owner->GetTransform().Find(rest);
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

    void Widget(const json& w, scene::GameObject& go, const std::string& file, const NodePath& node);
    std::function<scene::GameObject*(scene::Transform&)> ChildFactory(const std::string& child,
                                                                      const std::string& file,
                                                                      const NodePath& node);

    static const json* FindChildJson(const json* nodeJson, const std::string& path)
    {
        const json* children = nodeJson == nullptr ? nullptr : Member(*nodeJson, "children");
        if (children == nullptr || path.empty() || path.find('/') != std::string::npos ||
            !children->is_array())
        {
            return nullptr;
        }
        for (const json& c : *children)
        {
            const json* name = Member(c, "name");
            if (name != nullptr && *name == path)
            {
                return &c;
            }
        }
        return nullptr;
    }

    void ReadRect(const json* rect, RectTransform& rt, const std::string& file, const NodePath& node)
    {
        if (rect == nullptr)
        {
            return;
        }
        if (!rect->is_object())
        {
            Error(file, node, "rect: expected an object");
            return;
        }
        enum : std::size_t
        {
            kAnchorMax,
            kAnchorMin,
            kPivot,
            kPosition,
            kSize,
            kStretch,
        };
        static constexpr std::array<std::string_view, 6> kKeys{"anchorMax", "anchorMin", "pivot",
                                                               "position",  "size",      "stretch"};
        static_assert(std::ranges::is_sorted(kKeys));
        const auto m = MembersOf(*rect, kKeys);
        bool stretch = false;
        Bool(m[kStretch], "stretch", stretch, file, node);
        if (stretch)
        {
            rt.Stretch();
        }
        Vec2(m[kAnchorMin], "anchorMin", rt.anchorMin, file, node);
        Vec2(m[kAnchorMax], "anchorMax", rt.anchorMax, file, node);
        Vec2(m[kPivot], "pivot", rt.pivot, file, node);
        Vec2(m[kPosition], "position", rt.anchoredPosition, file, node);
        Vec2(m[kSize], "size", rt.sizeDelta, file, node);
    }

    const json* currentNodeJson = nullptr;
    // What holds the document being built (null: the caller's, which may go): a factory of a node
    // within it shares it rather than copying the node.
    std::shared_ptr<const json> document;
    scene::Ref<scene::GameObject> panelRoot;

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

    // A panel file is named inside the panel root: no absolute path and no "..", so an include can
    // reach no file outside the content (a device, a system file echoed in an error).
    static bool InsideRoot(const std::string& name)
    {
        const std::filesystem::path path(name);
        if (name.empty() || path.has_root_path() || name.find('\0') != std::string::npos)
        {
            return false;
        }
        return std::none_of(path.begin(), path.end(),
                            [](const std::filesystem::path& part) { return part == ".."; });
    }

    std::optional<json> ReadFile(const std::string& path, std::string& error)
    {
        if (!InsideRoot(path))
        {
            error = "\"" + text::Printable(path) + "\" is not a file name inside the panel root " +
                    text::Printable(context.root.string());
            return std::nullopt;
        }
        // Checked by name above, and here by where it leads: a link inside the root may point out of it.
        std::filesystem::path full;
        if (text::PathInside(context.root, path, full, error) != text::FileFault::None)
        {
            return std::nullopt;
        }
        const text::FileRead read = text::ReadFile(full, kMaxPanelBytes);
        if (!read)
        {
            error = full.string() + ": cannot open panel (" + text::CauseOf(read.error, full) + ")";
            return std::nullopt;
        }
        return ParseJson(read.bytes, full.string(), error);
    }

    scene::GameObject* Build(const json& n, scene::Transform* parent, const std::string& file,
                             const NodePath& path, int depth)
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
        enum : std::size_t
        {
            kActive,
            kChildren,
            kInclude,
            kName,
            kRect,
            kScale,
            kWidgets,
        };
        static constexpr std::array<std::string_view, 7> kKeys{"active", "children", "include", "name",
                                                               "rect",   "scale",    "widgets"};
        static_assert(std::ranges::is_sorted(kKeys));
        const auto m = MembersOf(n, kKeys);
        if (m[kInclude] != nullptr)
        {
            std::string include = String(m[kInclude], "include", file, path);
            if (std::find(includeStack.begin(), includeStack.end(), include) != includeStack.end())
            {
                Error(file, path, "include \"" + include + "\" includes itself; the cycle is cut");
                return nullptr;
            }
            std::string error;
            std::shared_ptr<const json> doc = Included(include, error);
            if (doc == nullptr)
            {
                Error(file, path, error);
                return nullptr;
            }
            includeStack.push_back(include);
            std::swap(document, doc);
            scene::GameObject* built =
                Build(*document, parent, (context.root / include).string(), path, depth + 1);
            std::swap(document, doc);
            includeStack.pop_back();
            if (const json* rename = m[kName]; built != nullptr && rename != nullptr && rename->is_string())
            {
                built->SetName(rename->get<std::string>());
            }
            return built;
        }
        std::string_view name = "(unnamed)";
        const json* given = m[kName];
        const bool named =
            given != nullptr && given->is_string() && !given->get_ref<const std::string&>().empty();
        if (named)
        {
            name = given->get_ref<const std::string&>();
        }
        const NodePath here(&path, name);
        if (!named)
        {
            Error(file, here, "name: expected a non-empty string");
        }
        scene::GameObjectDef def;
        def.name = std::string(name);
        def.parent = parent;
        scene::GameObject& go = world.CreateGameObject(def);
        if (path.Empty() && !panelRoot)
        {
            panelRoot = &go;
        }
        auto& rt = go.AddComponent<RectTransform>();
        ReadRect(m[kRect], rt, file, here);
        if (Vector2 s{1.0f, 1.0f}; Vec2(m[kScale], "scale", s, file, here))
        {
            go.GetTransform().SetLocalScale({s.x, s.y, 1.0f});
        }
        const json* previous = currentNodeJson;
        currentNodeJson = &n;
        if (const json* widgets = m[kWidgets])
        {
            if (widgets->is_array())
            {
                for (const json& w : *widgets)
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
        if (const json* children = m[kChildren])
        {
            if (children->is_array())
            {
                for (std::size_t i = 0; i < children->size(); ++i)
                {
                    const json& c = (*children)[i];
                    if (!c.is_object())
                    {
                        // It has no name of its own: its place says which one.
                        const std::string place = "children[" + std::to_string(i) + "]";
                        Error(file, NodePath(&here, place), "node: expected an object");
                        continue;
                    }
                    Build(c, &go.GetTransform(), file, here, depth + 1);
                }
            }
            else
            {
                Error(file, here, "children: expected an array");
            }
        }
        bool active = true;
        Bool(m[kActive], "active", active, file, here);
        if (!active)
        {
            go.SetActive(false);
        }
        return &go;
    }

    std::shared_ptr<const json> Included(const std::string& path, std::string& error)
    {
        auto it = includes.find(path);
        if (it == includes.end())
        {
            std::string why;
            std::optional<json> doc = ReadFile(path, why);
            it = includes.emplace(path, doc ? std::make_shared<const json>(std::move(*doc)) : nullptr).first;
            includeErrors[path] = why;
        }
        if (!it->second)
        {
            error = includeErrors[path];
        }
        return it->second;
    }

    // Adds the nodes `n` would build to `count`, following includes the way Build does; stops once the
    // count passes the cap. Faults are left for Build to report.
    void CountNodes(const json& n, int depth, std::size_t& count)
    {
        if (count > kMaxNodes || depth > kMaxDepth || !n.is_object())
        {
            return;
        }
        if (const json* include = Member(n, "include"))
        {
            const json& name = *include;
            std::string ignored;
            if (!name.is_string() || std::find(includeStack.begin(), includeStack.end(),
                                               name.get<std::string>()) != includeStack.end())
            {
                return;
            }
            if (const std::shared_ptr<const json> doc = Included(name.get<std::string>(), ignored))
            {
                includeStack.push_back(name.get<std::string>());
                CountNodes(*doc, depth + 1, count);
                includeStack.pop_back();
            }
            return;
        }
        ++count;
        if (const json* children = Member(n, "children"); children != nullptr && children->is_array())
        {
            for (const json& c : *children)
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
        panelRoot = nullptr;
        return Build(doc, parent, file, NodePath(), 0);
    }

    // `held` holds `doc` (null: the caller's, which may go before the factories build).
    PanelLoad BuildDocument(const json& doc, std::shared_ptr<const json> held, const std::string& file,
                            const std::string& entry, scene::Transform* parent)
    {
        PanelLoad result;
        errors = &result.errors;
        document = std::move(held);
        result.root = BuildPanel(doc, parent, file, entry);
        RunDeferred();
        document = nullptr;
        errors = nullptr;
        return result;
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

namespace
{

// The panel loader's side of a widget reader: one widget of one node.
class Reader final : public PanelReader
{
public:
    Reader(PanelLoader::State& state, const json& w, scene::GameObject& go, const std::string& file,
           const NodePath& node)
        : state_(state), w_(w), go_(go), file_(file), node_(node)
    {
    }

    const json& Json() const override { return w_; }
    scene::GameObject& Object() const override { return go_; }
    const PanelContext& Context() const override { return state_.context; }
    void Error(const std::string& message) override { state_.Error(file_, node_, message); }
    bool Has(const char* key) const override { return Member(w_, key) != nullptr; }
    void Number(const char* key, int& out) override { state_.Number(w_, key, out, file_, node_); }
    void Number(const char* key, float& out) override { state_.Number(w_, key, out, file_, node_); }
    void Bool(const char* key, bool& out) override { state_.Bool(w_, key, out, file_, node_); }
    std::string String(const char* key) override { return state_.String(w_, key, file_, node_); }
    bool Vec2(const char* key, Vector2& out) override { return state_.Vec2(w_, key, out, file_, node_); }
    bool ColorValue(const char* key, Color& out) override
    {
        const json* member = Member(w_, key);
        if (member == nullptr)
        {
            return false;
        }
        if (auto c = ReadColor(*member))
        {
            out = *c;
            return true;
        }
        Error(std::string(key) + ": expected \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    bool Numbers(const char* key, std::vector<float>& out) override
    {
        return List(key, out, "numbers", [](const json& e) { return NumberAs<float>(e); });
    }
    bool Strings(const char* key, std::vector<std::string>& out) override
    {
        return List(
            key, out, "strings",
            [](const json& e)
            { return e.is_string() ? std::optional<std::string>(e.get<std::string>()) : std::nullopt; });
    }
    bool Colors(const char* key, std::vector<Color>& out) override
    {
        return List(key, out, "colours \"#rrggbb[aa]\"", [](const json& e) { return ReadColor(e); });
    }
    void GraphicSettings(Graphic& g) override
    {
        ColorValue("color", g.color);
        Bool("raycast", g.raycastTarget);
        Bool("maskable", g.maskable);
    }
    std::shared_ptr<render::Sprite> Sprite(const char* key) override
    {
        std::string name = String(key);
        if (name.empty())
        {
            return nullptr;
        }
        std::string error = "no sprites to load from";
        auto sprite = state_.context.sprites != nullptr ? state_.context.sprites->Find(name, error) : nullptr;
        if (!sprite)
        {
            Error(error);
            return render::Sprite::Placeholder();
        }
        return sprite;
    }
    std::shared_ptr<Font> FontNamed(const char* key) override
    {
        std::string name = String(key);
        std::shared_ptr<Font> font;
        if (state_.context.fonts != nullptr)
        {
            font = name.empty() ? state_.context.fonts->Default() : state_.context.fonts->Find(name);
        }
        if (!font)
        {
            Error("font \"" + name + "\" is not loaded; boxes stand in for the glyphs");
            font = FontLibrary::Placeholder();
        }
        return font;
    }
    void Link(const char* key, std::function<void(scene::GameObject&)> assign) override
    {
        state_.Link(w_, key, go_, file_, node_, std::move(assign));
    }
    void LinkPath(const std::string& path, const std::string& what,
                  std::function<void(scene::GameObject&)> assign) override
    {
        state_.LinkTo(path, what, go_, file_, node_, std::move(assign));
    }
    void Defer(std::function<void()> f) override { state_.deferred.push_back(std::move(f)); }
    std::function<scene::GameObject*(scene::Transform&)> ChildFactory(const std::string& child) override
    {
        return state_.ChildFactory(child, file_, node_);
    }
    void Placeholder() override { state_.Placeholder(go_); }

private:
    template <class T, class F>
    bool List(const char* key, std::vector<T>& out, const char* what, F&& read)
    {
        const json* member = Member(w_, key);
        if (member == nullptr)
        {
            return false;
        }
        const json& j = *member;
        std::vector<T> values;
        bool good = j.is_array();
        if (good)
        {
            for (const json& e : j)
            {
                auto v = read(e);
                if (!v)
                {
                    good = false;
                    break;
                }
                values.push_back(std::move(*v));
            }
        }
        if (!good)
        {
            Error(std::string(key) + ": expected a list of " + what);
            return false;
        }
        out = std::move(values);
        return true;
    }

    PanelLoader::State& state_;
    const json& w_;
    scene::GameObject& go_;
    const std::string& file_;
    const NodePath& node_;
};

}  // namespace

void PanelLoader::State::Widget(const json& w, scene::GameObject& go, const std::string& file,
                                const NodePath& node)
{
    const json* kindJson = Member(w, "kind");
    if (kindJson == nullptr || !kindJson->is_string())
    {
        Error(file, node, "widget: expected an object with a \"kind\"");
        Placeholder(go);
        return;
    }
    const std::string& kind = kindJson->get_ref<const std::string&>();
    const WidgetRegistry& registry = context.widgets != nullptr ? *context.widgets : WidgetRegistry::Global();
    const WidgetReader* reader = registry.Find(kind);
    if (reader == nullptr)
    {
        Error(file, node, "unknown widget kind \"" + kind + "\"; a placeholder stands in");
        Placeholder(go);
        return;
    }
    Reader r(*this, w, go, file, node);
    (*reader)(r);
}

std::function<scene::GameObject*(scene::Transform&)> PanelLoader::State::ChildFactory(
    const std::string& child, const std::string& file, const NodePath& node)
{
    const json* childJson = FindChildJson(currentNodeJson, child);
    if (childJson == nullptr)
    {
        return {};
    }
    auto self = shared_from_this();
    std::string childNode = node.Spell() + "/" + child;
    // The factory and every copy of it share the node: within a held document (which nothing changes)
    // by holding it too, else by one copy, as the caller's document may be gone when it builds.
    std::shared_ptr<const json> shared = document != nullptr
                                             ? std::shared_ptr<const json>(document, childJson)
                                             : std::make_shared<const json>(*childJson);
    return [self, copy = std::move(shared), file,
            childNode = std::move(childNode)](scene::Transform& parent) -> scene::GameObject*
    {
        std::vector<std::string> copyErrors;
        auto* keep = self->errors;
        auto keepDeferred = std::move(self->deferred);
        self->deferred.clear();
        self->errors = &copyErrors;
        std::shared_ptr<const json> keepDocument = std::exchange(self->document, copy);
        scene::GameObject* built = self->Build(*copy, &parent, file, childNode, 0);
        self->document = std::move(keepDocument);
        self->RunDeferred();
        self->errors = keep;
        self->deferred = std::move(keepDeferred);
        return built;
    };
}

PanelLoader::PanelLoader(scene::World& world, PanelContext context)
    : state_(std::make_shared<State>(world, std::move(context)))
{
}

PanelLoad PanelLoader::Load(const std::string& path, scene::Transform* parent)
{
    std::string error;
    auto doc = state_->ReadFile(path, error);
    if (!doc)
    {
        PanelLoad result;
        result.errors.push_back(error);
        return result;
    }
    auto held = std::make_shared<const json>(std::move(*doc));
    return state_->BuildDocument(*held, held, (state_->context.root / path).string(), path, parent);
}

PanelLoad PanelLoader::Parse(std::string_view text, const std::string& file, scene::Transform* parent)
{
    std::string error;
    auto doc = State::ParseJson(text, file, error);
    if (!doc)
    {
        PanelLoad result;
        result.errors.push_back(error);
        return result;
    }
    return Build(std::make_shared<const json>(std::move(*doc)), file, parent);
}

PanelLoad PanelLoader::Build(const json& doc, const std::string& file, scene::Transform* parent)
{
    return state_->BuildDocument(doc, nullptr, file, file, parent);
}

PanelLoad PanelLoader::Build(std::shared_ptr<const json> doc, const std::string& file,
                             scene::Transform* parent)
{
    if (doc == nullptr)
    {
        return Build(json(), file, parent);
    }
    const json& root = *doc;
    return state_->BuildDocument(root, std::move(doc), file, file, parent);
}

}  // namespace dm::engine::ui
