/*
 * Owns one battle's view scene: it builds template copies, lends and takes back pooled ones, and
 * steps scripts, routines and tweens in a fixed order each frame. Spawn looks for an idle copy
 * under the short name before it builds one, and Recycle returns the copy to that same list. The
 * record in pooled_, kept by object id, tells which list that is and whether the copy is already
 * waiting there.
 */
#include "battle/view/core/ViewServices.h"

#include "engine/scene/Instantiator.h"

#include "core/log/BDebug.h"

#include "battle/entity/BattleContext.h"

namespace GamePlay
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector3;

namespace
{

// What stands in for a model the art lacks: a plain checkered square on a bare model.
constexpr std::string_view kPlaceholder = R"({"name": "Placeholder", "components": [{"type": "ModelBase"}],
  "children": [{"name": "Body", "components": [{"type": "SpriteRenderer", "drawMode": "Sliced",
  "size": [0.9, 0.9], "sortingOrder": 40}]}]})";

// The presentation's own draws (shakes, drift) start from one fixed seed: the same battle is drawn
// the same way every run, and the battle's sources are never touched.
constexpr std::uint32_t kViewSeed = 0x5EED'0041u;

const std::shared_ptr<const ViewArt>& EmptyArt()
{
    // Built once, on first use, and kept until the program ends, so Art() can hand out a reference
    // to it.
    static const std::shared_ptr<const ViewArt> empty = []
    {
        std::vector<std::string> ignored;
        return ViewArt::Build({}, {}, ignored);
    }();
    return empty;
}

}  // namespace

// The routines are built on the scene, so scene_ has to stay declared before routines_ in the
// class.
ViewServices::ViewServices(BattleContext&) : routines_(scene_), tweens_(kViewSeed), random_(kViewSeed)
{
    poolRoot_ = &scene_.CreateGameObject({.name = "[ViewPool]", .active = false});
    appearanceRoot_ = &scene_.CreateGameObject({.name = "EntityAppearance"});
}

ViewServices::~ViewServices()
{
    // Tweens and routines hold pointers into the scene's objects: they go first.
    tweens_.Clear();
    routines_.StopAll();
    // The weak copies expire here, before the scene member is destroyed, so views torn down with
    // the scene already find the token gone.
    token_.reset();
}

ViewServices* ViewServices::Find()
{
    return BattleContext::Current().FindSlot<ViewServices>();
}

void ViewServices::SetArt(std::shared_ptr<const ViewArt> art)
{
    art_ = std::move(art);
    placeholder_.reset();
}

const ViewArt& ViewServices::Art() const
{
    return art_ ? *art_ : *EmptyArt();
}

GameObject* ViewServices::Build(const dm::engine::scene::Template& source, std::string_view name,
                                Transform* parent)
{
    dm::engine::scene::LoadError error;
    dm::engine::scene::Instantiator builder(scene_, Art().Components());
    GameObject* made = builder.Instantiate(source, parent, error);
    if (made == nullptr)
    {
        // The art checked every template when it was read, so only a broken registry gets here.
        Missing(std::string(name) + " (" + error.Describe() + ")");
    }
    return made;
}

void ViewServices::Missing(std::string_view name)
{
    if (missing_.insert(std::string(name)).second)
    {
        BDebug::LogWarning("battle view: no template \"" + std::string(name) + "\"; a placeholder stands in");
    }
}

GameObject* ViewServices::Spawn(std::string_view name, Transform* parent, Vector3 localPosition, bool pooled)
{
    const std::string key = ViewArt::KeyOf(name);
    GameObject* go = nullptr;
    if (pooled)
    {
        auto it = idle_.find(key);
        // Idle copies are taken from the back; a reference whose object no longer exists gives
        // null and is dropped, and the search goes on.
        while (it != idle_.end() && !it->second.empty() && go == nullptr)
        {
            go = it->second.back().Get();
            it->second.pop_back();
        }
    }
    if (go == nullptr)
    {
        const dm::engine::scene::Template* source = Art().FindTemplate(key);
        if (source == nullptr)
        {
            Missing(name);
            return nullptr;
        }
        go = Build(*source, key, parent);
        if (go == nullptr)
        {
            return nullptr;
        }
        if (pooled)
        {
            // This record is what makes Recycle keep the copy; without it the copy would be
            // destroyed.
            pooled_[Key(go->Id())] = {key, false};
        }
    }
    else
    {
        pooled_[Key(go->Id())].idle = false;
    }
    Transform& t = go->GetTransform();
    t.SetParent(parent, false);
    t.SetLocalPosition(localPosition);
    t.SetLocalRotation({});
    // Activation comes last, so a copy from the pool has its new parent and place before it wakes.
    go->SetActive(true);
    return go;
}

GameObject* ViewServices::SpawnOrPlaceholder(std::string_view name, Transform* parent, Vector3 localPosition)
{
    if (Art().FindTemplate(name) != nullptr)
    {
        return Spawn(name, parent, localPosition);
    }
    Missing(name);
    if (!placeholder_)
    {
        dm::engine::scene::LoadError error;
        auto parsed = dm::engine::scene::Template::Parse(kPlaceholder, "Placeholder", error);
        placeholder_ = std::make_unique<dm::engine::scene::Template>(std::move(*parsed));
    }
    // The placeholder is not entered in pooled_, so Recycle destroys it instead of keeping it.
    GameObject* go = Build(*placeholder_, "Placeholder", parent);
    if (go != nullptr)
    {
        go->GetTransform().SetLocalPosition(localPosition);
    }
    return go;
}

void ViewServices::Recycle(GameObject* object)
{
    if (object == nullptr)
    {
        return;
    }
    // The key joins index and generation, so an object with the same index but another generation
    // does not match an old record.
    const auto it = pooled_.find(Key(object->Id()));
    if (it == pooled_.end())
    {
        scene_.Destroy(*object);
        return;
    }
    // A second Recycle of the same copy must do nothing: listed twice, it would be lent to two
    // callers at once.
    if (it->second.idle)
    {
        return;
    }
    it->second.idle = true;
    object->SetActive(false);
    object->GetTransform().SetParent(&poolRoot_->GetTransform(), false);
    idle_[it->second.name].push_back(object);
}

std::size_t ViewServices::IdleCount(std::string_view name) const
{
    const auto it = idle_.find(ViewArt::KeyOf(name));
    // Counts list entries, including those whose object has since gone, until Spawn drops them.
    return it != idle_.end() ? it->second.size() : 0;
}

Transform& ViewServices::AppearanceParent()
{
    return appearanceRoot_->GetTransform();
}

void ViewServices::Frame(const dm::engine::scene::FrameTime& battle)
{
    auto& time = scene_.MutableTime();
    // The scene keeps its own frame count, saved before the battle's times overwrite it: with the
    // scene at 41 and the battle at 300, the scene goes to 42.
    const std::int64_t frames = time.frameCount + 1;
    time = battle;
    time.frameCount = frames;
    time.inFixedStep = false;
    scene_.RunStarts();
    scene_.RunUpdate();
    routines_.SweepOwners();
    routines_.ResumeFrame();
    tweens_.Update(time.deltaTime, time.unscaledDeltaTime);
    // Runs after the tweens, so late updates see the values tweened in this same frame.
    scene_.RunLateUpdate();
}

}  // namespace GamePlay
