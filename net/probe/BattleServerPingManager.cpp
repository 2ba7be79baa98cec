/*
 * Runs timed ping probes against a list of battle servers and turns the samples into a report.
 * InitServerIPList stores the list and starts a probe if none runs; Update counts down the probe,
 * then the pause. The socket variant opens its connections in StartPing and moves their samples
 * into dataList in StopPing, so a running probe's samples are not yet in the report. The history
 * is keyed by resolved address, so it carries over to a new list that names the same server.
 */
#include "net/probe/BattleServerPingManager.h"

#include "core/log/BDebug.h"
#include "core/log/Logger.h"
#include "core/time/TimeTool.h"

#include "protocol/runtime/MessageBytes.h"

#include "net/probe/PingPongConnection.h"
#include "net/probe/PingPongSocket.h"

#include <chrono>

namespace Drakmoor2::Network
{

namespace
{

// Empty until CreateInstance, whose assignment destroys the previous manager, so a pointer taken
// from instance() does not outlive the next CreateInstance.
std::unique_ptr<BattleServerPingManager>& Instance()
{
    static std::unique_ptr<BattleServerPingManager> s_instance;
    return s_instance;
}

// A new list during a probe brings the next one this close.
constexpr float kUpdatedListWaitSeconds = 2.0f;
// The most servers one probe measures.
constexpr std::size_t kMostServers = 32;

// The records are move-only; a copy goes through their wire form.
BattleServerPingManager::Server Copy(const BattleServerPingManager::Server& from)
{
    BattleServerPingManager::Server to;
    const std::vector<std::uint8_t> bytes = Quillmere::Protocol::ToBytes(from);
    Quillmere::Protocol::MergeFromBytes(to, bytes);
    return to;
}

std::vector<PingSample> Samples(const std::vector<Info::PingInfo>& list)
{
    std::vector<PingSample> samples;
    samples.reserve(list.size());
    for (const Info::PingInfo& info : list)
    {
        // The network logger's line per sample: silent unless its debug switch is on.
        Drakmoor2::DM2Logger::Logger::Log("Ping List pingSend = " + std::to_string(info.ping) +
                                          ", pongReceive =" + std::to_string(info.pong));
        samples.push_back({info.ping, info.pong});
    }
    return samples;
}

}  // namespace

BattleServerPingManager::BattleServerPingManager(PingProbeSettings settings, UtcClock clock)
    : settings_(settings), clock_(std::move(clock))
{
    // Calling an empty std::function throws, so a missing clock is replaced here and later calls
    // of clock_ need no check.
    if (!clock_)
    {
        clock_ = &Drakmoor2::Tools::TimeTool::UtcNowStampMillisec;
    }
}

void BattleServerPingManager::CreateInstance(PingProbeSettings settings, UtcClock clock)
{
    Instance() = std::make_unique<BattleServerSocketPingManager>(settings, std::move(clock));
}

BattleServerPingManager* BattleServerPingManager::instance()
{
    return Instance().get();
}

void BattleServerPingManager::InitServerIPList(const Server& list)
{
    serverInfoList = Copy(list);
    // A list is the server's word: a long one would open a socket's worth of connections per entry.
    auto& servers = serverInfoList->BattlePingV2List();
    // With 40 entries the last 8 are dropped from the stored copy, so the report leaves them out
    // too.
    if (servers.size() > kMostServers)
    {
        BDebug::LogWarning("ping: the server names " + std::to_string(servers.size()) +
                           " battle servers; the first " + std::to_string(kMostServers) + " are measured");
        servers.erase(servers.begin() + static_cast<std::ptrdiff_t>(kMostServers), servers.end());
    }
    if (!isStart)
    {
        StartPing();
    }
    else
    {
        // The running probe goes on with the servers it connected to; StopPing sees the flag and
        // shortens the pause.
        needUpdate = true;
    }
}

bool BattleServerPingManager::CanStartPing() const
{
    return !isStart && serverInfoList && !serverInfoList->BattlePingV2List().empty();
}

void BattleServerPingManager::Update(float deltaSeconds)
{
    if (!serverInfoList || serverInfoList->BattlePingV2List().empty())
    {
        return;
    }
    // A frame that ends a probe does not also count down the wait for the next one.
    if (isStart)
    {
        // With a 3 s probe and frames of 0.5 s, the sixth frame ends it.
        checkTime -= deltaSeconds;
        if (checkTime <= 0.0f)
        {
            StopPing();
        }
        return;
    }
    nextTime -= deltaSeconds;
    if (nextTime <= 0.0f)
    {
        StartPing();
    }
}

void BattleServerPingManager::StartPing()
{
    checkTime = isFirstPing ? settings_.clientUdpPingCheckTime : settings_.clientUdpLongPingCheckTime;
    isStart = true;
}

void BattleServerPingManager::StopPing()
{
    isStart = false;
    checkTime = 0.0f;
    // A list that came in during the probe leaves isFirstPing as it was, so if that was the first
    // probe, the next one has the short first length again.
    if (needUpdate)
    {
        needUpdate = false;
        nextTime = kUpdatedListWaitSeconds;
    }
    else
    {
        isFirstPing = false;
        nextTime = settings_.clientUdpPingCheckInterval;
    }
}

// The base class only keeps the schedule; the socket variant overrides this to measure.
void BattleServerPingManager::Connect(const std::string&, std::int32_t) {}

void BattleServerPingManager::KeepSamples(const std::string& host, std::int32_t port,
                                          std::vector<Info::PingInfo> samples)
{
    // The range is checked before the cast, which would wrap: 65537 would become port 1.
    const auto key = port > 0 && port <= 65535
                         ? KcpProject::UdpAddress::Resolve(host, static_cast<std::uint16_t>(port))
                         : std::nullopt;
    if (!key)
    {
        BDebug::LogWarning("ping host cannot be resolved, left unmeasured: " + host);
        return;
    }
    auto& history = dataList[*key];
    // A negative setting counts as 0; cast directly, it would become a huge size.
    const auto single = static_cast<std::size_t>(std::max(settings_.clientUdpPingSingleCount, 0));
    // With the limits at 30 and 10, a history of 30 loses its oldest 10 before the new samples go
    // in. One of 29 is left alone and can grow to 39, so the maximum is a trigger for trimming and
    // not a hard cap.
    if (history.size() >= static_cast<std::size_t>(std::max(settings_.clientUdpPingMaxCount, 0)))
    {
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(std::min(single, history.size())));
    }
    if (samples.size() >= single)
    {
        // Cuts from the back, so the samples at the front of the list are the ones kept.
        samples.resize(single);
    }
    history.insert(history.end(), samples.begin(), samples.end());
}

PingFigures BattleServerPingManager::GetChannelInfo(const std::vector<Info::PingInfo>& list) const
{
    const std::vector<PingSample> samples = Samples(list);
    return ComputePingFigures(samples, settings_.lossLatency, clock_());
}

std::optional<BattleServerPingManager::Server> BattleServerPingManager::GetLocalServerPingInfoList() const
{
    if (!serverInfoList)
    {
        return std::nullopt;
    }
    // The figures go into a copy, which leaves the stored list as it arrived.
    Server report = Copy(*serverInfoList);
    // Lives outside the callback because the returned span points into it. Each call overwrites
    // it, so a span holds only until the next call.
    std::vector<PingSample> scratch;
    WritePingReport(
        report,
        [&](const Com::Quillmere::Drakmoor2::Protocol::Msg::SubBattlePingV2& server)
            -> std::span<const PingSample>
        {
            scratch.clear();
            // The same range check and lookup as in KeepSamples, so both arrive at the same key. A
            // server without a history yields an empty span.
            const auto port = server.PingPort();
            const auto key =
                port > 0 && port <= 65535
                    ? KcpProject::UdpAddress::Resolve(server.ServerIP(), static_cast<std::uint16_t>(port))
                    : std::nullopt;
            if (key)
            {
                auto it = dataList.find(*key);
                if (it != dataList.end())
                {
                    scratch = Samples(it->second);
                }
            }
            return scratch;
        },
        settings_.lossLatency, clock_());
    return report;
}

// Defined here because the header only declares PingPongSocket, and destroying the unique_ptr
// needs the complete type.
BattleServerSocketPingManager::~BattleServerSocketPingManager() = default;

void BattleServerSocketPingManager::StartPing()
{
    // Keeps a second call from replacing the socket of a running probe.
    if (!CanStartPing())
    {
        return;
    }
    socket = std::make_unique<PingPongSocket>(clock_);
    connection_list.clear();
    for (const auto& server : serverInfoList->BattlePingV2List())
    {
        Connect(server.ServerIP(), server.PingPort());
    }
    // Comes last because it sets isStart, which has to be false for the check at the top to pass.
    BattleServerPingManager::StartPing();
}

void BattleServerSocketPingManager::Connect(const std::string& ip, std::int32_t port)
{
    BDebug::Log("ping ip:" + ip + ",port:" + std::to_string(port));
    auto connection = socket->Connect(ip, port);
    connection->SetAttribute("PingInterval", settings_.clientUdpPingInterval);
    connection_list.push_back(connection);
}

void BattleServerSocketPingManager::StopPing()
{
    if (!CanStopPing())
    {
        return;
    }
    // The samples are copied out before the connections and the socket go. A ping still unanswered
    // is kept with pong 0.
    for (const auto& connection : connection_list)
    {
        KeepSamples(connection->Host(), connection->Port(), connection->getPingList());
    }
    connection_list.clear();
    socket.reset();  // closes and joins the thread
    BattleServerPingManager::StopPing();
}

}  // namespace Drakmoor2::Network
