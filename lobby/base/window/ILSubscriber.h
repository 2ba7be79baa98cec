#pragma once

namespace Quillmere::UI
{

/// The hook toggle of a window, view or lobby system whose handlers go on as it opens and off as it
/// closes: Subscribe(on) runs OnSubscribe(on) only when `on` changes what is hooked, so hooking twice, or
/// unhooking what was never hooked, touches no handler.
class ILSubscriber
{
public:
    virtual ~ILSubscriber() = default;

    void Subscribe(bool on)
    {
        if (on == subscribed_)
        {
            return;
        }
        subscribed_ = on;
        OnSubscribe(on);
    }

protected:
    /// Hooks (on) or unhooks its handlers; called only on a change.
    virtual void OnSubscribe(bool on) = 0;

private:
    bool subscribed_ = false;
};

}  // namespace Quillmere::UI
