#include "tests/lobby/support/QuietNeighbours.h"

#include "core/log/BDebug.h"

#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/league/ILLeagueSystem.h"
#include "lobby/shop/ui/ILShopWindows.h"
#include "tests/lobby/support/BindIfUnbound.h"

#include "generated/protocol/session.dm.h"

#include <string>

namespace dm::tests
{

namespace
{

QuietShopNeighbours shop;
QuietInventoryNeighbours inventory;
QuietHeroNeighbours heroes;

class QuietShopWindows final : public WithoutEquipment<Quillmere::UI::ILShopWindows>
{
};

}  // namespace

void QuietHeroNeighbours::ReciveDropItem(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubRewards& rewards)
{
    Quillmere::UI::ILCharacterSystem::Instance()->ReciveCharacterList(rewards.Characters(), true);
}

const ILCharacterLeagueLevelCfg* QuietHeroNeighbours::GetCharacterLevelCfgByTrophy(
    std::int32_t trophies) const
{
    return Quillmere::UI::ILLeagueSystem::GetCharacterLevelCfgByTrophy(trophies);
}

ScopedQuietHeroNeighbours::~ScopedQuietHeroNeighbours()
{
    UnbindIfStillBound<Quillmere::UI::ILHeroNeighbours>(heroes);
}

void QuietHeroNeighbours::BuyCommodity(std::int32_t commodityId, std::int32_t count)
{
    BDebug::LogError("QuietHeroNeighbours: no shop to buy commodity " + std::to_string(commodityId) + " x" +
                     std::to_string(count));
}

void BindQuietNeighbours()
{
    BindIfUnbound<Quillmere::UI::ILShopNeighbours>(shop);
    BindIfUnbound<Quillmere::UI::ILInventoryNeighbours>(inventory);
    BindIfUnbound<Quillmere::UI::ILHeroNeighbours>(heroes);
}

void UnbindQuietNeighbours()
{
    UnbindIfStillBound<Quillmere::UI::ILShopNeighbours>(shop);
    UnbindIfStillBound<Quillmere::UI::ILInventoryNeighbours>(inventory);
    UnbindIfStillBound<Quillmere::UI::ILHeroNeighbours>(heroes);
}

void InstallQuietShopWindows()
{
    static QuietShopWindows windows;
    Quillmere::UI::ILShopWindows::Install(windows);
}

}  // namespace dm::tests
