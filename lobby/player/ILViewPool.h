#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

namespace Quillmere::UI
{

/// The pool of one kind of list row or cell of the player's dialogs: the last one given back is taken
/// first, and at most `kMax` wait. `Give` cleans the object first. Main thread only.
template <class T>
class ILViewPool
{
public:
    static constexpr std::size_t kMax = 128;

    static std::shared_ptr<T> Take()
    {
        auto& stack = Stack();
        if (stack.empty())
        {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> last = std::move(stack.back());
        stack.pop_back();
        return last;
    }
    static void Give(const std::shared_ptr<T>& obj)
    {
        if (!obj)
        {
            return;
        }
        obj->Cleanup();
        auto& stack = Stack();
        if (stack.size() < kMax && std::find(stack.begin(), stack.end(), obj) == stack.end())
        {
            stack.push_back(obj);
        }
    }
    static std::size_t Count() { return Stack().size(); }

private:
    static std::vector<std::shared_ptr<T>>& Stack()
    {
        static std::vector<std::shared_ptr<T>> stack;
        return stack;
    }
};

}  // namespace Quillmere::UI
