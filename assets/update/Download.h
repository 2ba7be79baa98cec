#pragma once

#include "engine/text/RegularFile.h"

#include "assets/update/DownloadTransport.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Resvault
{

/// One file: fetched from `url` into a temporary file named by its CRC text (continuing a partial one
/// with a Range request), checked for length, CRC-32 (by setting), SHA-256 and, for code, the
/// publisher signature, and only then moved into place. Main thread only.
class Download final : public TransferSink
{
public:
    std::string url;
    /// Destination (the bundle folder + the bundle's name).
    std::filesystem::path filename;
    /// CRC-32 text from the manifest; also the temporary file's name.
    std::string hash;
    /// SHA-256 text from the manifest (64 hex digits).
    std::string sha256;
    /// The bundle holds code: its publisher signature must verify too.
    bool code = false;
    std::int64_t len = 0;
    std::int64_t position = 0;
    std::string error;
    bool isFinished = false;
    bool canceled = false;
    std::int32_t id = 0;
    /// Set by IsValid: the file is short, so its temporary file may be continued.
    bool resumable = false;
    /// Game-clock seconds of the last sign of life of the transfer.
    double lastActivity = 0.0;

    /// The temporary cache folder + "/" + hash. Empty when the hash is not a CRC text.
    std::filesystem::path tempPath() const;

    /// Opens (or makes) the temporary file and asks for what it lacks; nothing is asked when it is whole.
    /// Anything but a regular file at its name (a FIFO, a device, a link, a folder) is set aside as
    /// "<name>.corrupt", logged, and the download starts from nothing.
    void Start();
    /// Records the transfer's failure, closes the file and drops the transfer.
    void Finish();
    /// The file's own content decides: length, CRC-32 when asked, SHA-256, signature for code.
    bool IsValid();
    /// Moves the checked file into place and marks it current in the preferences. False (with `error`)
    /// when it could not be put in place; the temporary file then stays for the next attempt.
    bool Copy();
    /// Stops; `save` keeps the temporary file for a later Start.
    void Cancel(bool save);
    void Pause() { Cancel(true); }
    void UnPause() { Start(); }
    /// Starts over from nothing.
    void Retry();
    /// Appends to the temporary file.
    void Write(std::span<const std::uint8_t> buffer);
    std::string ToString() const;

    void OnResponse(long status, std::int64_t contentRangeStart) override;
    void OnData(std::span<const std::uint8_t> data) override;
    void OnComplete(const TransferResult& result) override;

    ~Download() override;

private:
    void Close();
    bool OpenTemp(dm::engine::text::FileAccess access);
    std::unique_ptr<Transfer> _request;
    dm::engine::text::RegularFile _stream;
    long status_ = 0;
    bool acceptBody_ = false;
    TransferResult result_;
};

}  // namespace Resvault
