#include "tests/lobby/support/EmptyModelReads.h"

#include "tests/lobby/support/BindIfUnbound.h"

namespace dm::tests
{

namespace
{

EmptyHeroReads heroes;
EmptyItemReads items;
EmptyPartReads parts;

}  // namespace

void BindEmptyModelReads()
{
    BindIfUnbound<Quillmere::UI::ILHeroReads>(heroes);
    BindIfUnbound<Quillmere::UI::ILItemReads>(items);
    BindIfUnbound<Quillmere::UI::ILPartReads>(parts);
}

void UnbindEmptyModelReads()
{
    UnbindIfStillBound<Quillmere::UI::ILHeroReads>(heroes);
    UnbindIfStillBound<Quillmere::UI::ILItemReads>(items);
    UnbindIfStillBound<Quillmere::UI::ILPartReads>(parts);
}

}  // namespace dm::tests
