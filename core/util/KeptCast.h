#pragma once

#include <typeinfo>

namespace dm::core
{

/// dynamic_cast<To*>(from), worked out again only when another object or another class is asked
/// about: the answer depends on nothing else, and a cross-cast searches the whole class hierarchy.
/// An object gone and another of its class made at its address gets the same answer, rightly.
template <typename To>
class KeptCast
{
public:
    template <typename From>
    To* Of(From* from)
    {
        const std::type_info* kind = from != nullptr ? &typeid(*from) : nullptr;
        if (from != from_ || kind != kind_)
        {
            from_ = from;
            kind_ = kind;
            to_ = dynamic_cast<To*>(from);
        }
        return to_;
    }

private:
    const void* from_ = nullptr;
    const std::type_info* kind_ = nullptr;
    To* to_ = nullptr;
};

}  // namespace dm::core
