// Any bytes as the stored account record "useraccount", read through the storage folder as a start reads
// it: a record, or none with the reason; a record taken writes back (its token protected again) and
// reads again as the same.
#include "engine/platform/LogConsole.h"
#include "engine/platform/SecretStore.h"

#include "core/log/Notices.h"
#include "core/storage/LocalData.h"

#include "lobby/base/define/ILLocalStorage.h"
#include "lobby/base/define/LocalTableDefine.h"
#include "lobby/player/ILAccountData.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/ScratchFolder.h"

namespace
{

struct Folder : dm::fuzz::ScratchFolder
{
    Folder()
        : ScratchFolder("dm_fuzz_account"),
          secrets(dm::engine::platform::AccountKeyFile(path), "useraccount.accountToken")
    {
        std::filesystem::create_directories(path / "storage");
        Quillmere::Core::LocalData::SetPersistentDataPath(path);
        dm::engine::platform::LogConsole::Global().SetEnabled(false);  // a line per input otherwise
    }
    dm::engine::platform::FileKeySecretStore secrets;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Ostrel::Tool::ILLocalStorage;
    using Ostrel::Tool::LocalTableDefine;
    static Folder folder;
    std::ofstream(folder.path / "storage" / (std::string(LocalTableDefine::ACCOUNT_DADA_PATH) + ".txt"),
                  std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto text = ILLocalStorage::ReadTxtFile(LocalTableDefine::ACCOUNT_DADA_PATH);
    (void)Quillmere::Core::Notices::Take();
    if (!text || text->empty())
    {
        return 0;
    }
    const auto read = Quillmere::UI::ILAccountData::FromJson(*text, folder.secrets);
    if (!read.record)
    {
        if (read.error.empty())
        {
            __builtin_trap();  // none says why
        }
        return 0;
    }
    const auto written = read.record->ToJson(folder.secrets);
    if (!written)
    {
        return 0;
    }
    const auto again = Quillmere::UI::ILAccountData::FromJson(*written, folder.secrets);
    if (!again.record || again.record->lastLoginType != read.record->lastLoginType ||
        again.record->accountToken != read.record->accountToken ||
        again.record->openAdverTimestamps != read.record->openAdverTimestamps)
    {
        __builtin_trap();  // what was taken must read again as the same
    }
    return 0;
}
