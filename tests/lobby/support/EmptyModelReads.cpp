/*
 * Fills the hero, item and part reads with shared empty objects where nothing is bound, and takes
 * them out again. Binding skips a kind that is already bound and unbinding compares addresses, so
 * another implementation's binding survives both calls.
 */
#include "tests/lobby/support/EmptyModelReads.h"

namespace dm::tests
{

namespace
{

// Bound by address, hence static storage rather than locals.
EmptyHeroReads heroes;
EmptyItemReads items;
EmptyPartReads parts;

template <class Reads, class Empty>
void BindIfUnbound(Empty& empty)
{
    if (!Reads::IsBound())
    {
        Reads::Bind(&empty);
    }
}

template <class Reads, class Empty>
void UnbindIfEmpty(Empty& empty)
{
    if (Reads::IsBound() && &Reads::Get() == &empty)
    {
        Reads::Bind(nullptr);
    }
}

}  // namespace

void BindEmptyModelReads()
{
    BindIfUnbound<Quillmere::UI::ILHeroReads>(heroes);
    BindIfUnbound<Quillmere::UI::ILItemReads>(items);
    BindIfUnbound<Quillmere::UI::ILPartReads>(parts);
}

void UnbindEmptyModelReads()
{
    UnbindIfEmpty<Quillmere::UI::ILHeroReads>(heroes);
    UnbindIfEmpty<Quillmere::UI::ILItemReads>(items);
    UnbindIfEmpty<Quillmere::UI::ILPartReads>(parts);
}

}  // namespace dm::tests
