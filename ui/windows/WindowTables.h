#pragma once

#include "ui/windows/BaseWindow.h"
#include "ui/windows/HistoryCookie.h"
#include "ui/windows/WindowManager.h"
#include "ui/windows/WindowServices.h"
#include "ui/windows/WindowType.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Quillmere::UI::detail
{

/// A name-keyed table that keeps the order entries were made in, as walks over it must.
template <class V>
class OrderedTable
{
public:
    using Entry = std::pair<std::string, V>;

    V* Find(const std::string& key)
    {
        for (auto& e : entries_)
        {
            if (e.first == key)
            {
                return &e.second;
            }
        }
        return nullptr;
    }
    bool Contains(const std::string& key) { return Find(key) != nullptr; }
    /// Adds the key with `value` unless it is there; the entry either way.
    V& Add(const std::string& key, V value)
    {
        if (V* v = Find(key))
        {
            return *v;
        }
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    void Set(const std::string& key, V value) { Add(key, V{}) = std::move(value); }
    bool Erase(const std::string& key)
    {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
        {
            if (it->first == key)
            {
                entries_.erase(it);
                return true;
            }
        }
        return false;
    }
    void Clear() { entries_.clear(); }
    bool Empty() const { return entries_.empty(); }
    std::size_t Size() const { return entries_.size(); }
    /// A copy to walk while the table changes.
    std::vector<Entry> Snapshot() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

struct Layer
{
    OrderedTable<BaseWindowPtr> cache;  // an entry without a wrapper: loading or failed
    std::vector<BaseWindowPtr> shown;   // bottom first
    std::vector<BaseWindowPtr> hidden;  // in order of closing
};

/// Everything the manager keeps, one per process.
struct WindowTables
{
    bool inited = false;
    WindowServices services;
    std::vector<HistoryCookiePtr> histories;
    double uilocktime = 0.0;
    double interactlocktime = 0.0;
    std::array<int, 3> minDepth{500, 1000, 2000};
    std::array<Layer, 3> layers;
    OrderedTable<bool> zombiesUI;
    OrderedTable<BaseWindowPtr> windowFloorCache;
    std::vector<BaseWindowPtr> windowFloorShow;
    int secondcounter = 0;
    bool isAbleCheckTopClose = false;
    std::map<std::string, WindowManager::NativeFactory, std::less<>> natives;
    WindowManager::OpenFailedHandler openFailed;
};

WindowTables& Tables();
/// The tables of Window, Dialog or TopDialog once Init has run; null for any other value or before.
Layer* LayerOf(WindowType type);
bool Contains(const std::vector<BaseWindowPtr>& list, const BaseWindow* w);
void Remove(std::vector<BaseWindowPtr>& list, const BaseWindow* w);
/// Switches all UI input on or off (nothing without an event system).
void EnableEventSystem(bool enabled);
/// Seconds of real time since start-up, as sampled this frame.
double Now();
inline constexpr std::array kLayers = {WindowType::Window, WindowType::Dialog, WindowType::TopDialog};

}  // namespace Quillmere::UI::detail
