#include "lobby/base/widgets/ILHeroStand.h"

#include "lobby/base/views/ILModelPicture.h"
#include "lobby/base/widgets/ILCharacterView.h"
#include "lobby/heroes/ILCharacterSystem.h"
#include "lobby/heroes/ILHeroNeighbours.h"

namespace Quillmere::UI
{

void ILHeroStand::Init(dm::engine::scene::GameObject* slot)
{
    if (slot == nullptr || view_)
    {
        return;
    }
    view_ = std::make_shared<ILCharacterView>();
    view_->Init(slot);
    TurnOnDrag(slot, std::weak_ptr<ILCharacterView>(view_));
}

void ILHeroStand::Show()
{
    if (view_)
    {
        view_->SetCharacter(
            ILCharacterSystem::Instance()->GetCharacterData(ILHeroNeighbours::Get().CharacterId()));
    }
}

void ILHeroStand::Hide()
{
    if (view_)
    {
        view_->RecycleCharacter();
    }
}

void ILHeroStand::Cleanup()
{
    if (view_)
    {
        view_->Cleanup();
        view_.reset();
    }
}

}  // namespace Quillmere::UI
