#pragma once

#include "core/events/EventData.h"
#include "core/events/EventsManager.h"

#include "lobby/base/define/ILEventHooks.h"
#include "lobby/base/reddot/ILCountedReddot.h"

#include <span>
#include <string_view>

namespace Quillmere::UI
{

/// A feature's badge of the one id `Id`, counted again on each of a fixed list of events. Its feature
/// defines the constructor, which hands ILCountedReddot the event its root goes out on, those events and
/// the count (0 while the feature's module is locked).
template <int Id>
class ILBadge final : public ILCountedReddot
{
public:
    static constexpr int kId = Id;

    ILBadge();
};

// The badges counted so, by the providers' ids (ILReddotProviders), each constructor defined by its feature.
template <>
ILBadge<16>::ILBadge();  // treasures
template <>
ILBadge<17>::ILBadge();  // parts
template <>
ILBadge<19>::ILBadge();  // the tower's star chests
template <>
ILBadge<23>::ILBadge();  // adventure

/// The provider of its place's badge tree (`Tree`, one of ILReddotProviders) whose feature sets the tree's
/// counts again on each of a fixed list of events (constants of the feature, which outlive it).
template <class Tree>
class ILRecountedTree : public Tree
{
public:
    void Init() override { Hook(true); }
    void Destroy() override { Hook(false); }

protected:
    explicit ILRecountedTree(std::span<const std::string_view> events) : events_(events) {}
    /// Sets the tree's counts now.
    virtual void Recount() = 0;

private:
    void OnEvent(Quillmere::Core::EventData& /*data*/) { Recount(); }
    void Hook(bool on)
    {
        HookEvents(events_,
                   Quillmere::Core::EventsManager::EventHandler::Bind<&ILRecountedTree::OnEvent>(this), on);
    }

    std::span<const std::string_view> events_;
};

}  // namespace Quillmere::UI
