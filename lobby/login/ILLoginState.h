#pragma once

#include "core/events/EventData.h"

#include "lobby/base/define/ILState.h"
#include "lobby/base/window/ILSubscriber.h"

#include <cstdint>

namespace Quillmere::UI
{

/// The lobby's first game state: entering it announces "AppLogin" and logs in at once with the login
/// type of the account record (a new record holds 1, a guest), or opens the log-in window after a
/// log-out (type 0). It takes the account token for the type (the device id for a guest, the stored one
/// when it matches, else the platform's log-in) and connects the gateway, which starts the log-in road.
/// A stored account that cannot be opened (and that nothing else finds) first asks the player: a new
/// guest account, or quitting with nothing changed. Main thread.
class ILLoginState : public Quillmere::Core::ILState, public ILSubscriber
{
public:
    ~ILLoginState() override;
    static ILLoginState* Instance() { return _instance; }
    void Init() override { _instance = this; }
    void OnEnter() override;
    void OnExit() override;

    /// `loginType`: 1 guest, 2 Google Play, 3 Facebook, 4 Apple.
    void Login(std::int32_t loginType);
    /// The platform's log-in result ("ReciveChannelLoginToken").
    void LoginCallback(Quillmere::Core::EventData& ev);

private:
    void Connect(const std::string& token);
    void AskAccountChoice();
    void OnSubscribe(bool on) override;

    static inline ILLoginState* _instance = nullptr;
};

}  // namespace Quillmere::UI
