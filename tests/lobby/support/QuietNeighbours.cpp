#include "tests/lobby/support/QuietNeighbours.h"

#include "lobby/shop/ui/ILShopWindows.h"
#include "tests/lobby/support/BindIfUnbound.h"

namespace dm::tests
{

namespace
{

QuietShopNeighbours shop;
QuietInventoryNeighbours inventory;

class QuietShopWindows final : public WithoutEquipment<Quillmere::UI::ILShopWindows>
{
};

}  // namespace

void BindQuietNeighbours()
{
    BindIfUnbound<Quillmere::UI::ILShopNeighbours>(shop);
    BindIfUnbound<Quillmere::UI::ILInventoryNeighbours>(inventory);
}

void UnbindQuietNeighbours()
{
    UnbindIfStillBound<Quillmere::UI::ILShopNeighbours>(shop);
    UnbindIfStillBound<Quillmere::UI::ILInventoryNeighbours>(inventory);
}

void InstallQuietShopWindows()
{
    static QuietShopWindows windows;
    Quillmere::UI::ILShopWindows::Install(windows);
}

}  // namespace dm::tests
