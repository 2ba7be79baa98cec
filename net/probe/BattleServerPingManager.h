#pragma once

#include "protocol/battle/PingFigures.h"

#include "net/kcp/PingInfo.h"
#include "net/kcp/UdpSocket.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Drakmoor2::Network
{

class PingPongConnection;
class PingPongSocket;

/// The probe's values from the constants table.
struct PingProbeSettings
{
    float clientUdpPingInterval = 2.0f;        ///< seconds between pings of one server
    float clientUdpPingCheckTime = 3.0f;       ///< length of the first probe, seconds
    float clientUdpLongPingCheckTime = 5.0f;   ///< length of every later probe, seconds
    float clientUdpPingCheckInterval = 30.0f;  ///< pause between probes, seconds
    std::int32_t clientUdpPingMaxCount = 30;   ///< history size at which the oldest samples go
    std::int32_t clientUdpPingSingleCount = 10;
    std::int32_t lossLatency = 500;  ///< ms
};

/// Decides when to probe the battle servers, keeps a short history per server and turns it into the
/// latency, jitter and loss of the join-battle request. Main thread only.
class BattleServerPingManager
{
public:
    using Server = Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingInfo;
    using UtcClock = std::function<std::int64_t()>;

    BattleServerPingManager(PingProbeSettings settings, UtcClock clock);
    virtual ~BattleServerPingManager() = default;

    /// Replaces the instance by a socket-measuring one with an empty history.
    static void CreateInstance(PingProbeSettings settings = {}, UtcClock clock = {});
    /// The instance; null before CreateInstance.
    static BattleServerPingManager* instance();

    /// Keeps the list; starts a probe at once when none runs, else the next one comes 2 s after it.
    void InitServerIPList(const Server& list);
    /// The schedule step, once per frame with the frame time in seconds.
    void Update(float deltaSeconds);
    virtual void StartPing();
    virtual void StopPing();
    virtual void Connect(const std::string& ip, std::int32_t port);
    bool CanStartPing() const;
    bool CanStopPing() const { return isStart; }
    bool IsFirstPing() const { return isFirstPing; }

    /// The list with latency, jitter and loss filled in; none before a list arrived.
    std::optional<Server> GetLocalServerPingInfoList() const;
    /// Figures of one history; an empty or undecided one reports the unmeasured figures.
    PingFigures GetChannelInfo(const std::vector<Info::PingInfo>& list) const;

protected:
    /// Appends one probe's samples of (host, port) to its history; an unresolvable host keeps none.
    void KeepSamples(const std::string& host, std::int32_t port, std::vector<Info::PingInfo> samples);

    PingProbeSettings settings_;
    UtcClock clock_;
    std::optional<Server> serverInfoList;
    std::map<KcpProject::UdpAddress, std::vector<Info::PingInfo>> dataList;
    float checkTime = 0.0f;
    float nextTime = 0.0f;
    bool isFirstPing = true;
    bool isStart = false;
    bool needUpdate = false;
};

/// Measures with one PingPongSocket per probe.
class BattleServerSocketPingManager final : public BattleServerPingManager
{
public:
    using BattleServerPingManager::BattleServerPingManager;
    ~BattleServerSocketPingManager() override;
    void StartPing() override;
    void StopPing() override;
    void Connect(const std::string& ip, std::int32_t port) override;

private:
    std::unique_ptr<PingPongSocket> socket;
    std::vector<std::shared_ptr<PingPongConnection>> connection_list;
};

}  // namespace Drakmoor2::Network
