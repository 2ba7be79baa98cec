#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace Resvault
{

/// One GET. With `rangeStart` >= 0 the request carries "Range: bytes=<rangeStart>-".
struct TransferRequest
{
    std::string url;
    std::int64_t rangeStart = -1;
};

/// How a transfer ended.
struct TransferResult
{
    long responseCode = 0;    ///< the final HTTP status; 0 when no answer arrived
    std::string error;        ///< the transport's failure; empty when the body arrived whole
    bool allContent = false;  ///< the transfer says every byte of the body arrived
};

/// Receives a transfer's events, always on the main thread and in this order: OnResponse once (before
/// the first data), OnData for each piece of the body, OnComplete once. Nothing arrives after the
/// transfer was aborted.
class TransferSink
{
public:
    virtual ~TransferSink() = default;
    /// The status line of the final answer and, for 206, the first byte of its Content-Range (-1
    /// when absent).
    virtual void OnResponse(long status, std::int64_t contentRangeStart) = 0;
    virtual void OnData(std::span<const std::uint8_t> data) = 0;
    virtual void OnComplete(const TransferResult& result) = 0;
};

/// A running GET. Destroying it aborts it.
class Transfer
{
public:
    virtual ~Transfer() = default;
    /// Stops the transfer; no event reaches the sink afterwards. Main thread.
    virtual void Abort() = 0;
};

/// Sends GETs whose answers stream to a sink. Main thread.
class DownloadTransport
{
public:
    virtual ~DownloadTransport() = default;
    /// `sink` must outlive the returned transfer (or the transfer be aborted first).
    virtual std::unique_ptr<Transfer> Send(const TransferRequest& request, TransferSink& sink) = 0;
};

/// Addresses content may come from: https, or http to this machine's loopback (a local server).
/// Empty when allowed, else why not.
std::string CheckContentAddress(const std::string& url);

}  // namespace Resvault
