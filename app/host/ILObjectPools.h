#pragma once

#include "core/pools/ILObject.h"

#include "app/host/HotvmMgr.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Quillmere::Core
{

/// Pools of lobby objects by class full name: one last-in-first-out stack per name, at most MAX_COUNT
/// objects each; an empty stack makes a new object by class name through the lobby-module host. A stack
/// is made the first time a name is used and never removed. Main thread only.
template <class T>
class ILObjectPools
{
    static_assert(std::is_base_of_v<ILObject, T>, "lobby pools hold ILObject records");

public:
    static constexpr std::size_t MAX_COUNT = 128;

    /// The most recently given back object of that class, else a new one (the host's errors pass on:
    /// std::invalid_argument for a name that is not a lobby class, std::bad_cast for one that is not a T).
    static std::shared_ptr<T> GetObj(std::string_view clafname)
    {
        auto& stack = Stack(clafname);
        if (!stack.empty())
        {
            std::shared_ptr<T> last = std::move(stack.back());
            stack.pop_back();
            return last;
        }
        return HotvmMgr::Instantiate<T>(clafname);
    }
    /// Cleans the object and keeps it unless the stack is full or holds it already. A null object is
    /// ignored.
    static void Recycle(const std::shared_ptr<T>& obj, std::string_view clafname)
    {
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        auto& stack = Stack(clafname);
        if (stack.size() >= MAX_COUNT)
        {
            return;
        }
        if (std::find(stack.begin(), stack.end(), obj) == stack.end())
        {
            stack.push_back(obj);
        }
    }
    static void Cleanup(std::string_view clafname)
    {
        if (auto it = pools.find(clafname); it != pools.end())
        {
            it->second.clear();
        }
    }
    static std::size_t Count(std::string_view clafname)
    {
        auto it = pools.find(clafname);
        return it == pools.end() ? 0 : it->second.size();
    }
    static bool HasStack(std::string_view clafname) { return pools.find(clafname) != pools.end(); }

private:
    static std::vector<std::shared_ptr<T>>& Stack(std::string_view clafname)
    {
        auto it = pools.find(clafname);
        if (it == pools.end())
        {
            it = pools.emplace(std::string(clafname), std::vector<std::shared_ptr<T>>{}).first;
        }
        return it->second;
    }

    static inline std::map<std::string, std::vector<std::shared_ptr<T>>, std::less<>> pools;
};

}  // namespace Quillmere::Core
