// Any bytes as the client's stored settings table: read through the storage folder as a start reads it,
// the table comes back or is set aside for its defaults; nothing else.
#include "engine/platform/LogConsole.h"

#include "core/log/Notices.h"
#include "core/storage/LocalData.h"
#include "core/storage/LocalStorage.h"
#include "core/util/GameOptions.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz/ScratchFolder.h"

namespace
{

// The storage folder of the run.
struct Folder : dm::fuzz::ScratchFolder
{
    Folder() : ScratchFolder("dm_fuzz_storage")
    {
        std::filesystem::create_directories(path / "storage");
        Quillmere::Core::LocalData::SetPersistentDataPath(path);
        dm::engine::platform::LogConsole::Global().SetEnabled(false);  // a warning per input otherwise
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using Quillmere::Tools::LocalStorage;
    static const Folder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!LocalStorage::WriteTxtFile(text, LocalStorage::SETTING_TB))
    {
        return 0;
    }
    if (const auto options = LocalStorage::ReadTable<Role::GameOptions>(LocalStorage::SETTING_TB))
    {
        (void)LocalStorage::WriteTable(*options, LocalStorage::SETTING_TB);
    }
    (void)Quillmere::Core::Notices::Take();
    return 0;
}
