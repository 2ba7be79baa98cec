/*
 * Keeps a tree of counts addressed by integer ids and shows them as pooled badge objects.
 * RegisterIReddot stores the providers, CreateTree builds the tree from them, and UpdateReddot
 * changes a count and carries the sums up to the root. Changed roots are queued and published as
 * events by SecondTick, while badges are refreshed only when a caller uses UpdateReddotShow.
 * Everything lives in one static State; Init must run before badges can be handed out, and counts
 * and badges are otherwise independent of each other.
 */
#include "ui/system/ReddotManager.h"

#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include "core/events/EventsManager.h"
#include "core/log/BDebug.h"
#include "core/pools/SceneWorld.h"
#include "core/time/SecondTicker.h"
#include "core/util/ExtensionUtil.h"
#include "core/util/MonoUtils.h"

#include "ui/windows/WindowManager.h"

#include <algorithm>

namespace Quillmere::UI
{

using dm::engine::scene::GameObject;
using dm::engine::scene::Ref;
using dm::engine::scene::Transform;
using dm::engine::scene::Vector2;

namespace
{

struct State
{
    bool isinited = false;
    // Parent id to child ids; the parent is the child id divided by 100, so 30501 sits under 305
    // and 305 under 3.
    std::map<int, std::vector<int>> dots;
    // Current count of each id known to the tree; UpdateReddot ignores ids that are not in here.
    std::map<int, int> dotStates;
    // Filled for root ids only, with the event name of the provider that listed the root first.
    std::map<int, std::string> dotEvents;
    std::vector<std::shared_ptr<IReddot>> reddots;
    // Roots whose count changed since the last pass, without duplicates.
    std::vector<int> waitforUpdateRoot;
    // Badge currently shown for an id. The Ref can turn empty when the badge is destroyed along
    // with its parent, while the entry remains.
    std::map<int, Ref<GameObject>> bound;
    std::vector<Ref<GameObject>> reddotPool;
    // First clone, kept out of the pool and never handed out; Get only checks that it exists.
    Ref<GameObject> reddot;
    Ref<GameObject> reddotRoot;
};

State& S()
{
    static State state;
    return state;
}

bool IsRoot(int id)
{
    // 100 itself counts as a child of 1, in the tree and in updates alike.
    return id < ReddotManager::CALCULATE_NODE_COUNT;
}

void Tick()
{
    ReddotManager::SecondTick();
}

Quillmere::Core::Action TickAction()
{
    // Built from the same free function each time, so the action removed in Destroy matches the
    // one added in Init.
    return Quillmere::Core::Action(&Tick);
}

void Park(GameObject& badge)
{
    // With the root gone the badge stays under its current parent but is still reset and hidden.
    GameObject* root = S().reddotRoot.Get();
    Transform& t = badge.GetTransform();
    if (root != nullptr)
    {
        t.SetParent(&root->GetTransform(), false);
    }
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    t.SetLocalScale({ReddotManager::NO_NUM_SCALE, ReddotManager::NO_NUM_SCALE, ReddotManager::NO_NUM_SCALE});
    badge.SetActive(false);
    MonoUtils::SetActive(ExtensionUtil::FindGo(t, "num"), false);
}

// A new badge from the template, parked inactive; the canvas toolkit copies trees from templates only.
GameObject* Clone()
{
    GameObject* root = S().reddotRoot.Get();
    auto* templates = WindowManager::Services().templates;
    if (root == nullptr || templates == nullptr)
    {
        return nullptr;
    }
    GameObject* badge =
        templates->Instantiate("Panel/" + std::string(ReddotManager::REDDOT_RES_ID), &root->GetTransform());
    if (badge != nullptr)
    {
        Park(*badge);
    }
    return badge;
}

void InitReddotPool()
{
    State& s = S();
    // Destroy leaves the root and pool in place, so a later Init reuses them and clones nothing.
    if (s.reddotRoot)
    {
        return;
    }
    GameObject& root = Quillmere::Core::SceneWorld::Get().CreateGameObject({.name = "Reddot"});
    root.GetTransform().SetLocalPosition({0.0f, 0.0f, 0.0f});
    s.reddotRoot = &root;
    s.reddot = Clone();
    if (!s.reddot)
    {
        BDebug::LogError("ReddotManager: the badge template " + std::string(ReddotManager::REDDOT_RES_ID) +
                         " did not load; no badges");
        return;
    }
    for (int i = 0; i < ReddotManager::REDDOT_INIT_POOL_COUNT; ++i)
    {
        if (GameObject* badge = Clone())
        {
            s.reddotPool.emplace_back(badge);
        }
    }
}

void SetScale(GameObject& badge, float scale)
{
    badge.GetTransform().SetLocalScale({scale, scale, scale});
}

void Bind(int id, Transform* parent, const std::function<void(GameObject*)>& place)
{
    if (parent == nullptr)
    {
        BDebug::LogError("红点父级为空 检查!!! 类型为 " + std::to_string(id));
        return;
    }
    // Binding an id again returns its old badge to the pool first; otherwise overwriting the entry
    // would lose that badge. A null parent is refused earlier and leaves the old binding alone.
    if (S().bound.contains(id))
    {
        ReddotManager::UnRegister(id);
    }
    GameObject* badge = ReddotManager::Get(parent);
    if (badge == nullptr)
    {
        return;
    }
    S().bound[id] = badge;
    // Placed last, because Get resets the badge's local position.
    place(badge);
}

}  // namespace

void ReddotManager::Init()
{
    State& s = S();
    // Repeated calls do nothing until Destroy clears the flag, so the tick handler is added only
    // once.
    if (s.isinited)
    {
        return;
    }
    s.isinited = true;
    InitReddotPool();
    SecondTicker::AddHandler(TickAction());
}

void ReddotManager::RegisterIReddot(std::vector<std::shared_ptr<IReddot>> reddots)
{
    S().reddots = std::move(reddots);
}

void ReddotManager::CreateTree()
{
    State& s = S();
    // Iterates over a copy, so a provider's Init may replace the registered list without upsetting
    // the loop.
    for (const auto& provider : std::vector<std::shared_ptr<IReddot>>(s.reddots))
    {
        if (!provider)
        {
            continue;
        }
        provider->Init();
        const std::vector<int> ids = provider->GetTree();
        const std::string eventName = provider->GetEventName();
        for (int id : ids)
        {
            if (IsRoot(id))
            {
                // Counts, roots and event names that exist already are kept, but child ids are
                // appended again, so call Destroy before building the tree anew.
                s.dots.try_emplace(id);
                s.dotEvents.try_emplace(id, eventName);
            }
            else
            {
                // No duplicate check: an id listed twice counts twice in its parent's sum.
                s.dots[id / CALCULATE_NODE_COUNT].push_back(id);
            }
            s.dotStates.try_emplace(id, 0);
        }
    }
}

// Stores the count and climbs with recomputed sums. With 30501 at 2 and 30502 at 3 under 305,
// setting 30501 to 4 makes 305 equal 4 + 3 = 7; root 3 then takes the sum of its own children and
// is queued.
void ReddotManager::UpdateReddot(int id, int count)
{
    State& s = S();
    // Bounded by the tree's depth: each step divides the id by 100.
    for (;;)
    {
        auto it = s.dotStates.find(id);
        // An unchanged count ends the climb, since no sum above it can change either. An unknown
        // id ends it too, so a parent that no provider listed cuts its children off from the root.
        if (it == s.dotStates.end() || it->second == count)
        {
            return;
        }
        it->second = count;
        if (IsRoot(id))
        {
            if (std::find(s.waitforUpdateRoot.begin(), s.waitforUpdateRoot.end(), id) ==
                s.waitforUpdateRoot.end())
            {
                s.waitforUpdateRoot.push_back(id);
            }
            return;
        }
        const int parent = id / CALCULATE_NODE_COUNT;
        // The parent is recomputed from all its children, so a count set directly on a parent
        // lasts only until a child's change reaches it.
        int sum = 0;
        if (auto children = s.dots.find(parent); children != s.dots.end())
        {
            for (int child : children->second)
            {
                auto c = s.dotStates.find(child);
                sum += c != s.dotStates.end() ? c->second : 0;
            }
        }
        id = parent;
        count = sum;
    }
}

int ReddotManager::GetReddotNum(int id)
{
    auto it = S().dotStates.find(id);
    // Unknown ids read as 0, the same as a known id with nothing to show.
    return it != S().dotStates.end() ? it->second : 0;
}

bool ReddotManager::GetReddotState(int id)
{
    return GetReddotNum(id) > 0;
}

const std::vector<std::shared_ptr<IReddot>>& ReddotManager::GetRedDotList()
{
    return S().reddots;
}

void ReddotManager::SecondTick()
{
    State& s = S();
    if (s.waitforUpdateRoot.empty())
    {
        return;
    }
    // Taken out first: a root queued by a handler during the pass waits for the next pass.
    std::vector<int> pass;
    pass.swap(s.waitforUpdateRoot);
    for (int root : pass)
    {
        // Looked up afresh for each root, since a handler may have altered the tree. A root
        // without an event name leaves the queue unpublished.
        auto ev = S().dotEvents.find(root);
        if (ev != S().dotEvents.end() && !ev->second.empty())
        {
            Quillmere::Core::EventsManager::Publish(static_cast<std::int32_t>(root), ev->second);
        }
    }
}

void ReddotManager::Register(int id, Transform* parent, ReddotPositionMode mode)
{
    Bind(id, parent, [mode](GameObject* badge) { SetReddotPos(badge, mode); });
}

void ReddotManager::Register(int id, Transform* parent, Vector2 position)
{
    Bind(id, parent, [position](GameObject* badge) { SetReddotPos(badge, position); });
}

void ReddotManager::Register(int id, Transform* parent, float x, float y)
{
    Register(id, parent, Vector2{x, y});
}

void ReddotManager::RegisterAndUpdateShow(int id, Transform* parent, ReddotPositionMode mode)
{
    Register(id, parent, mode);
    // Shows the badge at once without a number, or leaves it hidden when the count is 0.
    UpdateReddotShow(id, false, false);
}

void ReddotManager::RegisterAndUpdateShow(int id, Transform* parent, float x, float y)
{
    Register(id, parent, x, y);
    UpdateReddotShow(id, false, false);
}

void ReddotManager::UpdateReddotShow(int id, bool showNumber, bool forceHide)
{
    auto it = S().bound.find(id);
    if (it == S().bound.end())
    {
        BDebug::Log("红点 更新失败 没有注册 ReddotType." + std::to_string(id) + " 类型 ");
        return;
    }
    GameObject* badge = it->second.Get();
    if (badge == nullptr)
    {
        return;
    }
    GameObject* num = ExtensionUtil::FindGo(badge->GetTransform(), "num");
    // Hidden up front, so the number is visible only on the path that reaches its end with
    // showNumber set.
    MonoUtils::SetActive(num, false);
    const int count = GetReddotNum(id);
    if (forceHide || count <= 0)
    {
        MonoUtils::SetActive(badge, false);
        return;
    }
    MonoUtils::SetActive(badge, true);
    if (!showNumber)
    {
        SetScale(*badge, NO_NUM_SCALE);
        return;
    }
    if (num != nullptr)
    {
        if (auto* text = num->GetComponent<dm::engine::ui::Text>())
        {
            text->term.clear();
            // Up to 99 the number itself is shown; from 100 on, three dots.
            text->SetText(count >= 100 ? "\u00B7\u00B7\u00B7" : std::to_string(count));
        }
        MonoUtils::SetActive(num, true);
    }
    SetScale(*badge, NUM_SCALE);
}

void ReddotManager::UnRegister(int id)
{
    auto it = S().bound.find(id);
    if (it == S().bound.end())
    {
        return;
    }
    GameObject* badge = it->second.Get();
    // The pointer was taken before this, because erasing invalidates the iterator. A badge
    // destroyed in the meantime just loses its entry.
    S().bound.erase(it);
    if (badge != nullptr)
    {
        Recycle(badge);
    }
}

// Hands out a badge that is inactive and reset under the parent; the caller activates it and gives
// it back through Recycle. The pool is used from the front, and a new clone is made only when it
// has run dry.
GameObject* ReddotManager::Get(Transform* parent)
{
    if (parent == nullptr)
    {
        return nullptr;
    }
    State& s = S();
    if (!s.reddot)
    {
        BDebug::LogError("克隆的原红点是空的");
        return nullptr;
    }
    if (!s.reddotRoot)
    {
        BDebug::LogError("克隆的红点父级是空的");
        return nullptr;
    }
    GameObject* badge = nullptr;
    while (badge == nullptr && !s.reddotPool.empty())
    {
        // One destroyed meanwhile is dropped and the next tried.
        badge = s.reddotPool.front().Get();
        s.reddotPool.erase(s.reddotPool.begin());
    }
    if (badge == nullptr)
    {
        badge = Clone();
    }
    if (badge == nullptr)
    {
        return nullptr;
    }
    Transform& t = badge->GetTransform();
    t.SetParent(parent, false);
    t.SetLocalPosition({0.0f, 0.0f, 0.0f});
    SetScale(*badge, NO_NUM_SCALE);
    badge->SetActive(false);
    MonoUtils::SetActive(ExtensionUtil::FindGo(t, "num"), false);
    return badge;
}

GameObject* ReddotManager::Get(Transform* parent, ReddotPositionMode mode)
{
    GameObject* badge = Get(parent);
    SetReddotPos(badge, mode);
    return badge;
}

GameObject* ReddotManager::Get(Transform* parent, Vector2 position)
{
    GameObject* badge = Get(parent);
    SetReddotPos(badge, position);
    return badge;
}

GameObject* ReddotManager::Get(Transform* parent, float x, float y)
{
    return Get(parent, Vector2{x, y});
}

void ReddotManager::SetReddotPos(GameObject* badge, ReddotPositionMode mode)
{
    if (badge == nullptr)
    {
        return;
    }
    auto& rect = badge->GetOrAddComponent<dm::engine::ui::RectTransform>();
    if (mode == ReddotPositionMode::GreenButton)
    {
        // Both anchors sit at (1, 1) of the parent, so the offset is measured from that corner and
        // follows it when the parent is resized.
        rect.anchorMin = rect.anchorMax = {1.0f, 1.0f};
        rect.anchoredPosition = {-2.0f, -7.0f};
    }
    else
    {
        rect.anchoredPosition = {1.0f, 1.0f};
    }
}

void ReddotManager::SetReddotPos(GameObject* badge, Vector2 position)
{
    if (badge == nullptr)
    {
        return;
    }
    auto& rect = badge->GetOrAddComponent<dm::engine::ui::RectTransform>();
    // Both anchors sit at the parent's centre, so the position is an offset from there.
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    rect.anchoredPosition = position;
}

void ReddotManager::Recycle(GameObject* badge)
{
    if (badge == nullptr)
    {
        return;
    }
    State& s = S();
    const Ref<GameObject> ref(badge);
    // A badge pooled twice could be handed to two holders at once, so the second return is
    // refused. Recycle does not touch the id bindings; a badge bound by Register should go back
    // through UnRegister.
    if (std::find(s.reddotPool.begin(), s.reddotPool.end(), ref) != s.reddotPool.end())
    {
        BDebug::LogError("ReddotManager::Recycle: badge " + badge->Name() + " is in the pool already");
        return;
    }
    Park(*badge);
    s.reddotPool.push_back(ref);
}

void ReddotManager::Recycle(const std::vector<GameObject*>* badges)
{
    if (badges == nullptr)
    {
        return;
    }
    // Walks from last to first, so the last badge of the list is the first of them to be reused;
    // null entries are skipped by Recycle.
    for (auto it = badges->rbegin(); it != badges->rend(); ++it)
    {
        Recycle(*it);
    }
}

void ReddotManager::Destroy()
{
    State& s = S();
    // Forgets the tree, providers and pending roots, but keeps the bindings, the pool and the root
    // object for the next Init.
    SecondTicker::RemoveHandler(TickAction());
    s.dots.clear();
    s.dotStates.clear();
    s.dotEvents.clear();
    s.waitforUpdateRoot.clear();
    s.reddots.clear();
    s.isinited = false;
}

std::size_t ReddotManager::PoolCount()
{
    // May include badges already destroyed, which are dropped only when Get comes across them.
    return S().reddotPool.size();
}

const std::vector<int>& ReddotManager::PendingRoots()
{
    // Refers to the live queue, which the next pass empties.
    return S().waitforUpdateRoot;
}

void ReddotManager::Reset()
{
    // Goes first so that the tick handler is removed. The root is then destroyed while its Ref is
    // still held, taking the badges parked beneath it along. Badges bound under other parents are
    // not destroyed here, only forgotten when the state is replaced.
    Destroy();
    State& s = S();
    if (GameObject* root = s.reddotRoot.Get())
    {
        root->GetWorld().DestroyImmediate(*root);
    }
    s = {};
}

}  // namespace Quillmere::UI
