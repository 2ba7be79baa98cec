/*
 * Binds one character view to a slot and swaps its model only when the current hero's model
 * differs from the one the view holds.
 */
#include "lobby/base/widgets/ILHeroStand.h"

#include "lobby/base/views/ILModelPicture.h"
#include "lobby/base/views/ILModelReads.h"
#include "lobby/base/widgets/ILCharacterView.h"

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
    // The drag gets a weak pointer, so it does not keep the view alive once Cleanup has reset
    // `view_`.
    TurnOnDrag(slot, std::weak_ptr<ILCharacterView>(view_));
}

void ILHeroStand::Show()
{
    if (view_)
    {
        const ILHeroReads& heroes = ILHeroReads::Get();
        ILHeroFacts hero;
        // An id without hero facts leaves the stand as it is.
        if (heroes.Find(heroes.CurrentHeroId(), hero) && hero.modelId != view_->modelID)
        {
            view_->SetCharacter(hero.modelId);
        }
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
