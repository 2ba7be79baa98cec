#include "engine/scene/World.h"

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cassert>

namespace dm::engine::scene
{

namespace
{

// Keeps `busy` raised while callbacks run, so nothing they destroy is freed under them.
struct BusyScope
{
    explicit BusyScope(int& b) : busy(b) { ++busy; }
    ~BusyScope() { --busy; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
    int& busy;
};

}  // namespace

World::World()
{
    activeScene_ = CreateScene("Untitled");
    childScratch_.reserve(64);
}

World::~World()
{
    // Every scene goes, the surviving one included, with the usual callbacks.
    while (!scenes_.empty())
    {
        SceneInfo& scene = scenes_.back();
        while (!scene.roots.empty())
        {
            DestroyImmediate(*scene.roots.back());
        }
        scenes_.pop_back();
    }
    graveyard_.clear();
}

ObjectId World::Register(Object& object)
{
    HandleAllocator::Handle h = handles_.Acquire();
    slots_.resize(handles_.Capacity());
    slots_[h.index].object = &object;
    object.world_ = this;
    object.id_ = {h.index, h.generation};
    return object.id_;
}

void World::Unregister(Object& object)
{
    slots_[object.id_.index].object = nullptr;
    handles_.Release(object.id_.index);
}

GameObject& World::CreateGameObject(const GameObjectDef& def)
{
    return NewGameObject(def, false);
}

GameObject& World::NewGameObject(const GameObjectDef& def, bool detached)
{
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject& go = *owned;
    ObjectId id = Register(go);
    slots_[id.index].owned = std::move(owned);
    go.name_ = def.name;
    go.tag_ = def.tag;
    go.layer_ = def.layer;
    go.activeSelf_ = def.active;
    go.detached_ = detached;
    if (def.parent != nullptr)
    {
        go.transform_.parent_ = def.parent;
        def.parent->children_.push_back(&go.transform_);
    }
    else if (!detached)  // a detached root is linked in once its whole tree is good
    {
        go.scene_ = activeScene_;
        RootsOf(activeScene_).push_back(&go);
    }
    return go;
}

void World::AttachComponent(GameObject& go, std::unique_ptr<Component> component)
{
    Component& c = *component;
    Register(c);
    c.gameObject_ = &go;
    c.order_ = nextOrder_++;
    go.components_.push_back(std::move(component));
    c.walkIndex_ = components_.size();
    components_.push_back(&c);
    for (std::size_t kind = 0; kind < Component::kWalkKinds; ++kind)
    {
        if ((c.walks_ & (1u << kind)) != 0)
        {
            c.frameWalkIndex_[kind] = frameWalks_[kind].size();
            frameWalks_[kind].push_back(&c);
        }
    }
    ++componentCount_;
    if (go.ActiveInHierarchy())
    {
        BusyScope busy(busy_);
        c.awoken_ = true;
        c.Awake();
        if (c.enabled_ && Resolve(c.Id()) == &c && go.ActiveInHierarchy())
        {
            Enable(c);
        }
    }
}

void World::Enable(Component& c)
{
    if (c.on_)
    {
        return;
    }
    c.on_ = true;
    if (!c.started_ && !c.startQueued_)
    {
        c.startQueued_ = true;
        startQueue_.push_back(c.Id());
    }
    BusyScope busy(busy_);
    c.OnEnable();
}

void World::Disable(Component& c)
{
    if (!c.on_)
    {
        return;
    }
    c.on_ = false;
    BusyScope busy(busy_);
    c.OnDisable();
}

void World::Activate(GameObject& go)
{
    BusyScope busy(busy_);
    ObjectId id = go.Id();
    for (std::size_t i = 0; i < go.components_.size() && Resolve(id) == &go; ++i)
    {
        Component& c = *go.components_[i];
        if (!c.awoken_)
        {
            c.awoken_ = true;
            c.Awake();
        }
        if (c.enabled_ && go.ActiveInHierarchy())
        {
            Enable(c);
        }
    }
    // A callback may have re-parented or destroyed children: walk a copy, re-checking each.
    const std::size_t first = childScratch_.size();
    childScratch_.insert(childScratch_.end(), go.transform_.children_.begin(), go.transform_.children_.end());
    const std::size_t end = childScratch_.size();
    for (std::size_t k = first; k < end; ++k)
    {
        Transform* child = childScratch_[k];
        GameObject& cg = child->GetGameObject();
        if (child->parent_ == &go.transform_ && cg.activeSelf_ && !cg.dying_)
        {
            Activate(cg);
        }
    }
    childScratch_.resize(first);
}

void World::Deactivate(GameObject& go)
{
    BusyScope busy(busy_);
    ++go.deactivations_;
    for (std::size_t i = 0; i < go.components_.size(); ++i)
    {
        Disable(*go.components_[i]);
    }
    const std::size_t first = childScratch_.size();
    childScratch_.insert(childScratch_.end(), go.transform_.children_.begin(), go.transform_.children_.end());
    const std::size_t end = childScratch_.size();
    for (std::size_t k = first; k < end; ++k)
    {
        Transform* child = childScratch_[k];
        GameObject& cg = child->GetGameObject();
        if (child->parent_ == &go.transform_ && cg.activeSelf_)
        {
            Deactivate(cg);
        }
    }
    childScratch_.resize(first);
}

void World::Destroy(Object& object)
{
    if (object.destroyPending_ || object.dying_)
    {
        return;
    }
    object.destroyPending_ = true;
    pendingDestroy_.push_back(object.Id());
}

void World::DestroyImmediate(Object& object)
{
    if (object.dying_ || Resolve(object.Id()) != &object)
    {
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(&object))
    {
        DestroyTree(*go);
    }
    else if (auto* c = dynamic_cast<Component*>(&object))
    {
        c->dying_ = true;
        {
            BusyScope busy(busy_);
            Disable(*c);
            if (c->awoken_)
            {
                c->OnDestroy();
            }
        }
        ReleaseComponent(*c);
    }
    EmptyGraveyardIfIdle();
}

void World::DestroyTree(GameObject& go)
{
    // Mark the whole tree first so callbacks cannot destroy a part of it twice.
    auto mark = [](auto& self, GameObject& g) -> void
    {
        g.dying_ = true;
        for (auto& c : g.components_)
        {
            c->dying_ = true;
        }
        for (Transform* child : g.transform_.children_)
        {
            self(self, child->GetGameObject());
        }
    };
    mark(mark, go);
    {
        BusyScope busy(busy_);
        if (go.ActiveInHierarchy())
        {
            Deactivate(go);
        }
        auto destroyCallbacks = [](auto& self, GameObject& g) -> void
        {
            for (std::size_t i = 0; i < g.components_.size(); ++i)
            {
                if (g.components_[i]->awoken_)
                {
                    g.components_[i]->OnDestroy();
                }
            }
            std::vector<Transform*> children = g.transform_.children_;
            for (Transform* child : children)
            {
                self(self, child->GetGameObject());
            }
        };
        destroyCallbacks(destroyCallbacks, go);
    }
    // Unlink from the parent or the scene, then release the tree.
    if (go.transform_.parent_ != nullptr)
    {
        auto& siblings = go.transform_.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &go.transform_));
        go.transform_.parent_ = nullptr;
    }
    else if (!go.detached_)
    {
        auto& roots = RootsOf(go.scene_);
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    ReleaseTree(go);
}

void World::ReleaseTree(GameObject& go)
{
    for (Transform* child : go.transform_.children_)
    {
        ReleaseTree(child->GetGameObject());
    }
    while (!go.components_.empty())
    {
        ReleaseComponent(*go.components_.back());
    }
    std::uint32_t index = go.Id().index;
    Unregister(go);
    graveyard_.push_back(std::move(slots_[index].owned));
}

void World::ReleaseComponent(Component& c)
{
    if (c.walkIndex_ < components_.size() && components_[c.walkIndex_] == &c)
    {
        components_[c.walkIndex_] = nullptr;
        holes_ = true;
        --componentCount_;
        for (std::size_t kind = 0; kind < Component::kWalkKinds; ++kind)
        {
            if ((c.walks_ & (1u << kind)) != 0)
            {
                frameWalks_[kind][c.frameWalkIndex_[kind]] = nullptr;
            }
        }
    }
    Unregister(c);
    auto& owned = c.gameObject_->components_;
    auto own = std::find_if(owned.begin(), owned.end(), [&](const auto& p) { return p.get() == &c; });
    graveyard_.push_back(std::move(*own));
    owned.erase(own);
}

void World::EmptyGraveyardIfIdle()
{
    if (busy_ == 0)
    {
        if (holes_)
        {
            Compact();
        }
        graveyard_.clear();
    }
}

void World::Compact()
{
    if (!holes_)
    {
        return;
    }
    components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
    for (std::size_t i = 0; i < components_.size(); ++i)
    {
        components_[i]->walkIndex_ = i;
    }
    for (std::size_t kind = 0; kind < Component::kWalkKinds; ++kind)
    {
        std::vector<Component*>& walk = frameWalks_[kind];
        walk.erase(std::remove(walk.begin(), walk.end(), nullptr), walk.end());
        for (std::size_t i = 0; i < walk.size(); ++i)
        {
            walk[i]->frameWalkIndex_[kind] = i;
        }
    }
    holes_ = false;
}

void World::DontDestroyOnLoad(GameObject& object)
{
    GameObject& root = object.GetTransform().Root().GetGameObject();
    if (root.detached_ || root.dying_)
    {
        return;
    }
    const SceneInfo* survivor = FindScene(kDontDestroyOnLoadScene);
    int handle = survivor != nullptr ? survivor->handle : CreateScene(std::string{kDontDestroyOnLoadScene});
    if (root.scene_ == handle)
    {
        return;
    }
    auto& roots = RootsOf(root.scene_);
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    root.scene_ = handle;
    RootsOf(handle).push_back(&root);
}

GameObject* World::Find(std::string_view nameOrPath) const
{
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    if (isPath && nameOrPath.front() == '/')
    {
        nameOrPath.remove_prefix(1);
    }
    for (const SceneInfo& scene : scenes_)
    {
        for (GameObject* root : scene.roots)
        {
            if (isPath)
            {
                std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
                if (root->Name() != first)
                {
                    continue;
                }
                std::string_view rest = nameOrPath.substr(first.size());
                if (!rest.empty())
                {
                    rest.remove_prefix(1);
                }
                Transform* t = root->GetTransform().Find(rest);
                if (t != nullptr && t->GetGameObject().ActiveInHierarchy())
                {
                    return &t->GetGameObject();
                }
                continue;
            }
            GameObject* found = nullptr;
            root->WalkDown(false,
                           [&](const GameObject& go)
                           {
                               if (go.Name() == nameOrPath)
                               {
                                   found = const_cast<GameObject*>(&go);
                                   return false;
                               }
                               return true;
                           });
            if (found != nullptr)
            {
                return found;
            }
        }
    }
    return nullptr;
}

int World::CreateScene(std::string name)
{
    int handle = nextSceneHandle_++;
    SceneInfo& scene = scenes_.emplace_back(SceneInfo{handle, std::move(name), {}});
    // Objects become roots in play (debris let go of its obstacle): room made ahead, not at a doubling.
    constexpr std::size_t kRootsReserved = 256;
    scene.roots.reserve(kRootsReserved);
    return handle;
}

const SceneInfo* World::FindScene(int handle) const
{
    for (const SceneInfo& s : scenes_)
    {
        if (s.handle == handle)
        {
            return &s;
        }
    }
    return nullptr;
}

const SceneInfo* World::FindScene(std::string_view name) const
{
    for (const SceneInfo& s : scenes_)
    {
        if (s.name == name)
        {
            return &s;
        }
    }
    return nullptr;
}

SceneInfo* World::SceneOf(int handle)
{
    return const_cast<SceneInfo*>(FindScene(handle));
}

std::vector<GameObject*>& World::RootsOf(int handle)
{
    SceneInfo* scene = SceneOf(handle);
    assert(scene != nullptr && "object in a scene that is not loaded");
    return scene->roots;
}

bool World::SetActiveScene(int handle)
{
    const SceneInfo* scene = FindScene(handle);
    if (scene == nullptr || scene->name == kDontDestroyOnLoadScene)
    {
        return false;
    }
    activeScene_ = handle;
    return true;
}

bool World::UnloadScene(int handle)
{
    SceneInfo* scene = SceneOf(handle);
    if (scene == nullptr || scene->name == kDontDestroyOnLoadScene)
    {
        return false;
    }
    while (!scene->roots.empty())
    {
        DestroyImmediate(*scene->roots.back());
        scene = SceneOf(handle);  // a callback may have made scenes
    }
    scenes_.erase(
        std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.handle == handle; }));
    if (activeScene_ == handle)
    {
        // Another loaded scene becomes active; with none left, a fresh empty one.
        auto next = std::find_if(scenes_.begin(), scenes_.end(),
                                 [](const SceneInfo& s) { return s.name != kDontDestroyOnLoadScene; });
        activeScene_ = next != scenes_.end() ? next->handle : CreateScene("Untitled");
    }
    return true;
}

void World::Reparent(Transform& t, Transform* parent)
{
    GameObject& go = t.GetGameObject();
    bool wasActive = go.ActiveInHierarchy();
    int scene = go.SceneHandle();
    if (t.parent_ != nullptr)
    {
        auto& siblings = t.parent_->children_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &t));
    }
    else
    {
        auto& roots = RootsOf(go.scene_);
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
    t.parent_ = parent;
    if (parent != nullptr)
    {
        parent->children_.push_back(&t);
    }
    else
    {
        go.scene_ = scene;  // a new root stays in the scene it was in
        RootsOf(scene).push_back(&go);
    }
    bool nowActive = go.ActiveInHierarchy();
    if (wasActive && !nowActive)
    {
        Deactivate(go);
    }
    else if (!wasActive && nowActive)
    {
        Activate(go);
    }
}

void World::AttachDetached(GameObject& root, Transform* parent, int scene)
{
    auto clear = [](auto& self, GameObject& g) -> void
    {
        g.detached_ = false;
        for (Transform* child : g.transform_.children_)
        {
            self(self, child->GetGameObject());
        }
    };
    clear(clear, root);
    if (parent != nullptr)
    {
        root.transform_.parent_ = parent;
        parent->children_.push_back(&root.transform_);
    }
    else
    {
        root.scene_ = scene;
        RootsOf(scene).push_back(&root);
    }
    if (root.ActiveInHierarchy())
    {
        Activate(root);
    }
}

template <class F>
void World::Walk(std::size_t kind, F&& call)
{
    // Nothing to call and nothing to sweep after: the walk would change nothing.
    if (frameWalks_[kind].empty() && graveyard_.empty() && !holes_)
    {
        return;
    }
    {
        BusyScope busy(busy_);
        BusyScope walking(walking_[kind]);
        const std::vector<Component*>& walk = frameWalks_[kind];
        const std::vector<Joined>& joined = joinedInWalk_[kind];
        std::size_t seen = joined.size();
        const std::uint64_t madeBefore = nextOrder_;
        std::size_t n = walk.size();  // added during the walk: next frame
        for (std::size_t i = 0; i < n; ++i)
        {
            Component* c = walk[i];
            if (c != nullptr && c->started_ && c->on_)
            {
                call(*c);
                // One that joined in the call stands where it was made: what it pushed along is
                // passed over once, and one made before the walk began is still ahead of its end.
                for (; seen < joined.size(); ++seen)
                {
                    i += joined[seen].at <= i ? 1 : 0;
                    n += joined[seen].order < madeBefore ? 1 : 0;
                }
            }
        }
        if (walking_[kind] == 1)
        {
            joinedInWalk_[kind].clear();
        }
    }
    EmptyGraveyardIfIdle();
}

void World::JoinWalk(Component& c, std::size_t kind)
{
    const auto bit = static_cast<std::uint8_t>(1u << kind);
    if ((c.walks_ & bit) != 0 || c.walkIndex_ >= components_.size() || components_[c.walkIndex_] != &c)
    {
        return;  // already in it, or released
    }
    std::vector<Component*>& walk = frameWalks_[kind];
    // After the last listed component made before it (holes have no order and are passed over).
    std::size_t at = walk.size();
    while (at > 0 && (walk[at - 1] == nullptr || walk[at - 1]->order_ > c.order_))
    {
        --at;
    }
    walk.insert(walk.begin() + static_cast<std::ptrdiff_t>(at), &c);
    for (std::size_t i = at; i < walk.size(); ++i)
    {
        if (walk[i] != nullptr)
        {
            walk[i]->frameWalkIndex_[kind] = i;
        }
    }
    c.walks_ = static_cast<std::uint8_t>(c.walks_ | bit);
    if (walking_[kind] > 0)
    {
        joinedInWalk_[kind].push_back({at, c.order_});
    }
}

namespace
{

// The queue's entries in a vector of their own, the queue left empty with the spare's room (made as
// large as the queue's first). A run inside a run (a Start that flushes) finds no spare.
std::vector<ObjectId> TakeBatch(std::vector<ObjectId>& spare, std::vector<ObjectId>& queue)
{
    std::vector<ObjectId> batch = std::move(spare);
    spare.clear();
    batch.clear();
    batch.reserve(queue.capacity());
    batch.swap(queue);
    return batch;
}

void GiveBackBatch(std::vector<ObjectId>& spare, std::vector<ObjectId>& batch)
{
    if (batch.capacity() > spare.capacity())
    {
        batch.clear();
        spare.swap(batch);
    }
}

}  // namespace

void World::RunStarts()
{
    // Most frames start nothing: the queue and its spare would only trade their buffers.
    if (startQueue_.empty())
    {
        EmptyGraveyardIfIdle();
        return;
    }
    {
        BusyScope busy(busy_);
        std::vector<ObjectId> queue = TakeBatch(startBatch_, startQueue_);
        for (ObjectId id : queue)
        {
            auto* c = static_cast<Component*>(Resolve(id));
            if (c == nullptr)
            {
                continue;
            }
            c->startQueued_ = false;
            if (c->on_ && !c->started_)
            {
                c->started_ = true;
                c->Start();
            }
        }
        GiveBackBatch(startBatch_, queue);
    }
    EmptyGraveyardIfIdle();
}

void World::RunFixedUpdate()
{
    Walk(0, [](Component& c) { c.FixedUpdate(); });
}

void World::RunUpdate()
{
    Walk(1, [](Component& c) { c.Update(); });
}

void World::RunLateUpdate()
{
    Walk(2, [](Component& c) { c.LateUpdate(); });
}

void World::FlushDestroyed()
{
    // OnDestroy may ask for more destroys: they go in the same flush.
    while (!pendingDestroy_.empty())
    {
        std::vector<ObjectId> batch = TakeBatch(destroyBatch_, pendingDestroy_);
        for (ObjectId id : batch)
        {
            if (Object* object = Resolve(id))
            {
                DestroyImmediate(*object);
            }
        }
        GiveBackBatch(destroyBatch_, batch);
    }
    EmptyGraveyardIfIdle();
}

}  // namespace dm::engine::scene
