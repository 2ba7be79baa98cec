#pragma once

#include "core/pools/ILModuleSystem.h"

#include "net/connection/ILGameNetwork.h"
#include "net/connection/RCxRouteRespondData.h"
#include "net/frame/NetworkMessage.h"

#include "app/config/GCxLoginRespondData.h"
#include "lobby/base/define/ILRequest.h"
#include "lobby/base/window/ILSubscriber.h"
#include "lobby/login/ILLoginMsg.h"

#include "generated/protocol/session.dm.fwd.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Quillmere::UI
{

/// The log-in road from a verified gateway connection to the hall: the route (repeated as long as the
/// route servers point onward), the game log-in at the gate, a pending deletion offered for cancelling,
/// the server clock and the next UTC midnight, the agreement, then 22 start-up requests strictly one
/// after another. A failed step (other than the challenge tower's, which goes on) stops the road with a
/// box offering to try that step again or to go back to the log-in screen; the network's request
/// time-out covers a peer that says nothing. Its fields outlive log-outs and reconnects. Main thread.
class ILLoginSystem : public Quillmere::Core::ILModuleSystem<ILLoginSystem>, public ILSubscriber
{
public:
    using Callback = std::function<void()>;
    /// Sends one chain step: `done` after its answer was stored, `fail` with the code otherwise.
    using StepSender = std::function<void(Callback done, ILLoginMsg::Fail fail)>;

    /// One step of the start-up chain.
    struct ChainStep
    {
        std::string_view name;
        std::string_view log;
        std::int32_t request = 0;
        std::int32_t answer = 0;
        /// Its failure does not stop the chain.
        bool goesOnWhenFailed = false;
    };
    static constexpr std::size_t CHAIN_LENGTH = 22;
    static const std::array<ChainStep, CHAIN_LENGTH>& Chain();

    /// A feature system's sender for the chain step of `requestId` (its answer stored by the feature);
    /// an empty sender goes back to the plain one, which checks the answer's class and keeps nothing.
    static void BindStep(std::int32_t requestId, StepSender sender);
    /// A chain step whose answer, of the class `apply` takes, `apply` stores; a refusal or an answer of
    /// another class fails the step.
    template <class Request, class Apply>
    static StepSender AnswerStep(Apply apply)
    {
        return [apply](Callback done, ILLoginMsg::Fail fail)
        { Send(Request{}, apply, std::move(done), std::move(fail)); };
    }
    /// What runs once every start-up answer arrived (the start object's data-complete entry).
    static inline std::function<void()> enterGame;
    /// What hears the game log-in answer once this system kept it: the novice guide, which the hall
    /// holds and the start object hooks in here.
    static inline std::function<void(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond&)>
        loggedIn;
    /// The result codes of a route failure that open the maintenance window.
    static bool IsMaintenance(std::int32_t code) { return code == 9 || code == 10 || code == 401; }

    bool needJumpNoAcceleration = true;
    std::optional<Drakmoor2::Network::RCxRouteRespondData> _gateway;
    /// The last game log-in answer (its role token a secret).
    GCxLoginRespondData _loginRspData;
    bool isPauseEnterGame = false;
    bool isReciveAllData = false;

    ~ILLoginSystem() override;
    void Init() override;
    void Destroy() override;

    // Route.
    void SendGetGateway();
    void OnConnectGetewaySucc(const Com::Quillmere::Drakmoor2::Protocol::Msg::RCxRouteRespond& answer);
    /// True: the road told the player (see RoadFailed).
    bool SendGatewayFail(std::int32_t code, const Drakmoor2::Network::NetworkMessage& message);
    // Game log-in, account and clock, agreement.
    void SendLogin();
    void ReciveLoginResponse(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond& answer);
    void DealDeleteAccount(const Com::Quillmere::Drakmoor2::Protocol::Msg::GCxLoginRespond& answer);
    void SendServerTimeReq();
    void SendServerTimeReqComplete();
    void NextUTC0Handler();
    void DealAgreementSecret();
    void DealAgreementComplete();
    // The chain: step `index` (0-based) of Chain(), then the next, then ReqAllMsgComplete.
    void SendChainStep(std::size_t index);
    void ReqAllMsgComplete();
    // The server's log-in notice: entering the game waits for it to close.
    void OpenLoginNotice(const Com::Quillmere::Drakmoor2::Protocol::Msg::SubPopUpNoticeData& notice);
    void CloseLoginNoticeUI();

    /// The maintenance notice of a refused log-in (`stamp`: ms since 1970, 0 for none).
    static void OpenMaintenance(std::int32_t code, const std::string& key, std::int64_t stamp);
    /// The road stopped at `what` with `code`: a box to try it again or to go back to the log-in screen.
    static void RoadStopped(const std::string& what, std::int32_t code, Callback retry);
    /// RoadStopped as a request's fail handler: the road's box tells the failure (true), but for a
    /// server's code the error table explains, whose tip then shows beside the road's way on.
    static bool RoadFailed(const std::string& what, std::int32_t code, Callback retry);

private:
    void OnSubscribe(bool on) override;

    static inline std::map<std::int32_t, StepSender> senders_;
};

}  // namespace Quillmere::UI
