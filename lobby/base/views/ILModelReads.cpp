/*
 * Keeps one pointer per kind of reads, shared by the whole program, through which the views reach
 * the hero, item and part models. Bind stores the pointer as it is and takes no ownership, so a
 * bound object must outlive its binding.
 */
#include "lobby/base/views/ILModelReads.h"

namespace Quillmere::UI
{

namespace
{

// One bound pointer per kind of reads, and the defaults answered while none is bound.
template <class Reads>
Reads*& Bound()
{
    // Null until the first Bind; a later Bind simply replaces the earlier one, and binding null
    // undoes it.
    static Reads* bound = nullptr;
    return bound;
}

template <class Reads>
Reads& BoundOrDefaults()
{
    static Reads defaults;
    Reads* bound = Bound<Reads>();
    return bound != nullptr ? *bound : defaults;
}

}  // namespace

ILHeroReads& ILHeroReads::Get()
{
    return BoundOrDefaults<ILHeroReads>();
}
void ILHeroReads::Bind(ILHeroReads* reads)
{
    Bound<ILHeroReads>() = reads;
}
bool ILHeroReads::IsBound()
{
    return Bound<ILHeroReads>() != nullptr;
}

ILItemReads& ILItemReads::Get()
{
    return BoundOrDefaults<ILItemReads>();
}
void ILItemReads::Bind(ILItemReads* reads)
{
    Bound<ILItemReads>() = reads;
}
bool ILItemReads::IsBound()
{
    return Bound<ILItemReads>() != nullptr;
}

ILPartReads& ILPartReads::Get()
{
    return BoundOrDefaults<ILPartReads>();
}
void ILPartReads::Bind(ILPartReads* reads)
{
    Bound<ILPartReads>() = reads;
}
bool ILPartReads::IsBound()
{
    return Bound<ILPartReads>() != nullptr;
}

}  // namespace Quillmere::UI
