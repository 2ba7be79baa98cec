#pragma once

#include "core/events/Delegate.h"

#include "lobby/base/window/ILDialog.h"

namespace Quillmere::Define
{

/// Why the wait mask is up; the mask stays while any reason holds it.
enum class MaskLoadingEventType : int
{
    TCPReconnect = 1,  ///< the gateway reconnects; no automatic close
    SDKPayment = 2,    ///< a store payment is locked
};

}  // namespace Quillmere::Define

namespace Quillmere::UI
{

/// The wait mask that blocks input while the client reconnects or a payment is in progress. It is held
/// by reason bits and closes itself 30 seconds after it appeared, unless the reconnect reason holds it.
class ILLoadingMaskUI : public ILDialog
{
public:
    static constexpr std::string_view UINAME = "Loading/ILLoadingMaskUI";
    static constexpr int AUTO_CLOSE_SECOND = 30;

    int _secCount = 0;

    /// Adds reasons; shows the mask while any holds (a shown mask stays as it is).
    static void Show(int reasons);
    /// Clears reasons; closes the mask when none is left.
    static void Close(int reasons);
    static void ForceClose();
    static bool HasShowStatus(int reasons) { return (_showstatus & reasons) != 0; }
    static int ShowStatus() { return _showstatus; }

    void Init(BaseWindowPtr win) override;
    void Enter() override;
    void PlayUISound() override {}
    bool AbleCancelClose() override { return false; }
    void Hiding() override;
    void Destroy() override;

private:
    void OnSecond();
    Quillmere::Core::Action SecondHandler()
    {
        return Quillmere::Core::Action::Bind<&ILLoadingMaskUI::OnSecond>(this);
    }

    static inline int _showstatus = 0;
};

}  // namespace Quillmere::UI
