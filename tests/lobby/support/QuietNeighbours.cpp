#include "tests/lobby/support/QuietNeighbours.h"

#include "tests/lobby/support/BindIfUnbound.h"

namespace dm::tests
{

namespace
{

QuietShopNeighbours shop;

}  // namespace

void BindQuietNeighbours()
{
    BindIfUnbound<Quillmere::UI::ILShopNeighbours>(shop);
}

void UnbindQuietNeighbours()
{
    UnbindIfStillBound<Quillmere::UI::ILShopNeighbours>(shop);
}

}  // namespace dm::tests
