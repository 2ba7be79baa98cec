#pragma once

namespace dm::tests
{

/// Binds `standIn` as `Kind`'s implementation when nobody bound one.
template <class Kind, class StandIn>
void BindIfUnbound(StandIn& standIn)
{
    if (!Kind::IsBound())
    {
        Kind::Bind(&standIn);
    }
}

/// Unbinds `Kind` when `standIn` is still what is bound.
template <class Kind, class StandIn>
void UnbindIfStillBound(StandIn& standIn)
{
    if (Kind::IsBound() && &Kind::Get() == &standIn)
    {
        Kind::Bind(nullptr);
    }
}

}  // namespace dm::tests
