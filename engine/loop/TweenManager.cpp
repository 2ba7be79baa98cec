/*
 * Turns each request into a record of closures that begin, apply and finish it, then steps the
 * records in creation order. Add gives a record its id, Update runs its delay and progress, and
 * End is the one way out, whether a tween runs its time, is killed or is cleared. Ending only
 * marks the record and frees its handle; Compact erases it afterwards. updating_ counts the calls
 * still walking the list or running an onComplete, and the list is compacted only when it is back
 * at 0.
 */
#include "engine/loop/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dm::engine::loop
{

struct TweenManager::Tween
{
    TweenId id;
    TweenTarget target = nullptr;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    // Set just before begin runs, so the start value is read once.
    bool started = false;
    bool ended = false;
    float elapsed = 0.0f;
    std::function<void()> begin;       // reads the start value
    std::function<void(float)> apply;  // writes the value at an eased progress in [0, 1]
    std::function<void()> finish;      // writes the end value
    std::function<void()> onComplete;
};

namespace
{

// begin and apply are separate closures, so the start value lives in a shared box that both hold.
// finish hands the end value itself to the setter, so no interpolation rounding is left in it.
template <class T>
void Bind(TweenManager::Tween& t, std::function<T()> get, std::function<void(T)> set, T end)
{
    auto start = std::make_shared<T>();
    t.begin = [get = std::move(get), start] { *start = get(); };
    t.apply = [set, start, end](float e) { set(T::LerpUnclamped(*start, end, e)); };
    t.finish = [set, end] { set(end); };
}

// Floats have no LerpUnclamped of their own.
struct FloatBox
{
    float v;
    static FloatBox LerpUnclamped(FloatBox a, FloatBox b, float t) { return {a.v + (b.v - a.v) * t}; }
};

}  // namespace

TweenManager::TweenManager(std::uint32_t seed) : random_(seed) {}

TweenManager::~TweenManager() = default;

TweenId TweenManager::Add(std::unique_ptr<Tween> tween)
{
    scene::HandleAllocator::Handle h = handles_.Acquire();
    // Grown to the allocator's capacity before the write below, so the new index has a slot.
    byIndex_.resize(handles_.Capacity());
    tween->id = {h.index, h.generation};
    byIndex_[h.index] = tween.get();
    tweens_.push_back(std::move(tween));
    ++live_;
    return tweens_.back()->id;
}

namespace
{

std::unique_ptr<TweenManager::Tween> FromDef(const TweenDef& def)
{
    auto t = std::make_unique<TweenManager::Tween>();
    t->target = def.target;
    // Negative times become 0; a zero duration ends the tween in the same Update that starts it.
    t->duration = std::max(0.0f, def.duration);
    t->delay = std::max(0.0f, def.delay);
    t->ease = def.ease;
    t->unscaled = def.unscaled;
    t->onComplete = def.onComplete;
    return t;
}

}  // namespace

TweenId TweenManager::To(std::function<float()> get, std::function<void(float)> set, float end, TweenDef def)
{
    auto t = FromDef(def);
    // The type is spelled out because it cannot be deduced from a lambda passed as a
    // std::function.
    Bind<FloatBox>(
        *t, [get = std::move(get)] { return FloatBox{get()}; },
        [set = std::move(set)](FloatBox v) { set(v.v); }, FloatBox{end});
    return Add(std::move(t));
}

TweenId TweenManager::To(std::function<scene::Vector2()> get, std::function<void(scene::Vector2)> set,
                         scene::Vector2 end, TweenDef def)
{
    auto t = FromDef(def);
    Bind(*t, std::move(get), std::move(set), end);
    return Add(std::move(t));
}

TweenId TweenManager::To(std::function<scene::Vector3()> get, std::function<void(scene::Vector3)> set,
                         scene::Vector3 end, TweenDef def)
{
    auto t = FromDef(def);
    Bind(*t, std::move(get), std::move(set), end);
    return Add(std::move(t));
}

TweenId TweenManager::To(std::function<scene::Color()> get, std::function<void(scene::Color)> set,
                         scene::Color end, TweenDef def)
{
    auto t = FromDef(def);
    Bind(*t, std::move(get), std::move(set), end);
    return Add(std::move(t));
}

// A tween of zero duration: the first Update that finds the delay over completes it, and its
// onComplete is the call.
TweenId TweenManager::DelayedCall(float seconds, std::function<void()> call, bool unscaled,
                                  TweenTarget target)
{
    auto t = FromDef({.target = target,
                      .duration = 0.0f,
                      .delay = seconds,
                      .unscaled = unscaled,
                      .onComplete = std::move(call)});
    // begin and finish are called without a check, and an empty std::function would throw.
    t->begin = [] {};
    t->apply = [](float) {};
    t->finish = [] {};
    return Add(std::move(t));
}

TweenId TweenManager::ShakePosition(std::function<scene::Vector3()> get,
                                    std::function<void(scene::Vector3)> set, ShakeDef def)
{
    auto t = FromDef({.target = def.target,
                      .duration = def.duration,
                      .ease = Ease::Linear,
                      .unscaled = def.unscaled,
                      .onComplete = def.onComplete});
    struct Shake
    {
        scene::Vector3 origin;
        std::vector<scene::Vector3> points;  // offsets; the last is zero
    };
    auto shake = std::make_shared<Shake>();
    // Numbers are drawn when a shake begins, not when it is added, so the order in which shakes
    // start decides which numbers each one gets.
    fixmath::EngineRandom* random = &random_;
    t->begin = [shake, get = std::move(get), def, random]
    {
        shake->origin = get();
        // At least one way out and the way home, however short the shake.
        int count = std::max(2, static_cast<int>(std::lround(static_cast<double>(def.vibrato) *
                                                             static_cast<double>(def.duration))));
        float angle = random->Range(0.0f, 360.0f);
        shake->points.clear();
        for (int i = 0; i < count; ++i)
        {
            if (i == count - 1)
            {
                shake->points.push_back({});
                break;
            }
            // With 10 points the fade runs 1.0, 0.9, 0.8 and so on; the last way out, at i = 8,
            // still has 0.2.
            float fade = def.fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(count) : 1.0f;
            float radians = angle * std::numbers::pi_v<float> / 180.0f;
            shake->points.push_back({def.strength.x * fade * std::cos(radians),
                                     def.strength.y * fade * std::sin(radians),
                                     def.strength.z * fade * random->Range(-1.0f, 1.0f)});
            // Next way roughly back the other way, within the randomness.
            angle += 180.0f + random->Range(-def.randomness, def.randomness);
        }
    };
    t->apply = [shake, set, snapping = def.snapping](float e)
    {
        auto n = static_cast<float>(shake->points.size());
        float at = e * n;
        // With 10 points and e = 0.25, at is 2.5: i is 2, and the offset is halfway from points[1]
        // to points[2]. The first stretch leaves from zero. The cap keeps the index on the last
        // point if at reaches n.
        auto i = static_cast<std::size_t>(std::min(at, n - 1.0f));
        scene::Vector3 from = i == 0 ? scene::Vector3{} : shake->points[i - 1];
        scene::Vector3 offset =
            scene::Vector3::LerpUnclamped(from, shake->points[i], at - static_cast<float>(i));
        scene::Vector3 p = shake->origin + offset;
        if (snapping)
        {
            p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        }
        set(p);
    };
    t->finish = [shake, set] { set(shake->origin); };
    return Add(std::move(t));
}

// The generation check comes first: an index may have been reused, and an old id must not reach
// the tween that now holds it.
TweenManager::Tween* TweenManager::Live(TweenId id) const
{
    return handles_.IsLive(id.index, id.generation) ? byIndex_[id.index] : nullptr;
}

bool TweenManager::IsActive(TweenId id) const
{
    return Live(id) != nullptr;
}

// The handle is released before any callback runs, so inside onComplete the tween's own id is
// already stale and a new tween may take over its index.
void TweenManager::End(Tween& t, bool complete)
{
    t.ended = true;
    --live_;
    byIndex_[t.id.index] = nullptr;
    handles_.Release(t.id.index);
    if (complete)
    {
        // When completed before its delay is over, a tween must still begin: a shake's finish
        // writes back the origin that begin reads.
        if (!t.started)
        {
            t.started = true;
            t.begin();
        }
        t.finish();
        if (t.onComplete)
        {
            auto call = std::move(t.onComplete);
            ++updating_;  // whatever it kills is compacted by our caller, not under us
            call();
            --updating_;
        }
    }
}

void TweenManager::Kill(TweenId id, bool complete)
{
    if (Tween* t = Live(id))
    {
        End(*t, complete);
        // During an Update or another ending the record just stays marked, since erasing it here
        // would shift the list under the loop walking it.
        if (updating_ == 0)
        {
            Compact();
        }
    }
}

std::size_t TweenManager::KillAll(TweenTarget target, bool complete)
{
    // Ids are gathered first because an onComplete may add tweens and reallocate the list. Tweens
    // added that way are left alone, even with the same target. A null target matches the tweens
    // that were given none.
    std::vector<TweenId> ids;
    for (const auto& t : tweens_)
    {
        if (!t->ended && t->target == target)
        {
            ids.push_back(t->id);
        }
    }
    std::size_t killed = 0;
    ++updating_;
    for (TweenId id : ids)
    {
        if (Tween* t = Live(id))  // an onComplete may have ended it already
        {
            End(*t, complete);
            ++killed;
        }
    }
    --updating_;
    if (updating_ == 0)
    {
        Compact();
    }
    return killed;
}

void TweenManager::Clear()
{
    ++updating_;
    for (const auto& t : tweens_)
    {
        if (!t->ended)
        {
            // Without completion no callback runs, so the list cannot grow during this walk.
            End(*t, false);
        }
    }
    --updating_;
    if (updating_ == 0)
    {
        Compact();
    }
}

void TweenManager::Update(float scaledDelta, float unscaledDelta)
{
    ++updating_;
    std::size_t n = tweens_.size();  // begun during the update: next frame
    for (std::size_t i = 0; i < n; ++i)
    {
        // Looked up by index because a callback may add tweens and reallocate the list; the
        // reference holds, as each record has its own allocation.
        Tween& t = *tweens_[i];
        if (t.ended)
        {
            continue;
        }
        t.elapsed += t.unscaled ? unscaledDelta : scaledDelta;
        if (t.elapsed < t.delay)
        {
            continue;
        }
        if (!t.started)
        {
            t.started = true;
            t.begin();
        }
        // elapsed includes the delay: with delay 1 and duration 2, an elapsed of 1.5 gives 0.25.
        // Time by which a step overshoots the delay therefore counts towards the tween.
        float progress = t.duration > 0.0f ? (t.elapsed - t.delay) / t.duration : 1.0f;
        if (progress >= 1.0f)
        {
            End(t, true);
        }
        else
        {
            t.apply(Evaluate(t.ease, progress));
        }
    }
    --updating_;
    if (updating_ == 0)
    {
        Compact();
    }
}

void TweenManager::Compact()
{
    // Each tween is counted out of live_ once, when it ends: as many as are live, none has ended.
    if (tweens_.size() == live_)
    {
        return;
    }
    // remove_if keeps the order of the rest, so updates stay in creation order.
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->ended; }),
                  tweens_.end());
}

}  // namespace dm::engine::loop
