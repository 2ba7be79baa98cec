#pragma once

#include "lobby/base/window/ILSubscriber.h"

namespace Quillmere::UI
{

/// A badge provider on `Base` (one of lobby/base/reddot/ILReddotProviders.h) whose counting handlers are
/// hooked from Init to Destroy, as ILHookedWindow hooks a window's. The provider hooks them in OnSubscribe.
template <class Base>
class ILHookedReddot : public Base, public ILSubscriber
{
public:
    using Base::Base;

    void Init() override
    {
        Base::Init();
        Subscribe(true);
    }
    void Destroy() override
    {
        Subscribe(false);
        Base::Destroy();
    }
};

}  // namespace Quillmere::UI
