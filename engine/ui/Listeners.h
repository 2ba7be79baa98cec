#pragma once

#include <functional>
#include <map>
#include <utility>

namespace dm::engine::ui
{

/// Callbacks with ids, run in the order added; a callback may remove listeners while it runs.
template <class... Args>
class Listeners
{
public:
    int AddListener(std::function<void(Args...)> f)
    {
        listeners_.emplace(next_, std::move(f));
        return next_++;
    }
    void RemoveListener(int id) { listeners_.erase(id); }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t Count() const { return listeners_.size(); }
    void Invoke(Args... args)
    {
        auto copy = listeners_;
        for (auto& [id, f] : copy)
        {
            if (listeners_.contains(id))
            {
                f(args...);
            }
        }
    }

private:
    std::map<int, std::function<void(Args...)>> listeners_;
    int next_ = 1;
};

}  // namespace dm::engine::ui
