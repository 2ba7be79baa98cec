#pragma once

#include "core/events/EventData.h"

#include "ui/system/ReddotManager.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::UI
{

/// A badge of one id that is counted again on each of a fixed list of events: its feature gives the id,
/// the event its root goes out on, the events that may change it and its count (which says 0 while the
/// feature's module is locked). The names must outlive the badge (constants of the feature).
class ILCountedReddot : public IReddot
{
public:
    ILCountedReddot(int id, std::string_view eventName, std::span<const std::string_view> events,
                    int (*count)())
        : id_(id), eventName_(eventName), events_(events), count_(count)
    {
    }

    void Init() override;
    std::vector<int> GetTree() override { return {id_}; }
    std::string GetEventName() override { return std::string(eventName_); }
    void Destroy() override;

private:
    void Recount(Quillmere::Core::EventData& data);

    int id_;
    std::string_view eventName_;
    std::span<const std::string_view> events_;
    int (*count_)();
};

}  // namespace Quillmere::UI
