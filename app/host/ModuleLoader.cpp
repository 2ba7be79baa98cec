#include "app/host/ModuleLoader.h"

#include "assets/loader/PublisherSignature.h"

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

namespace dm::app::host
{

namespace
{

constexpr std::array<std::uint8_t, 4> kElfMagic{0x7f, 'E', 'L', 'F'};

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
        {
            continue;
        }
        if (n <= 0)
        {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

ModuleLoader::Result Refuse(ModuleRefusal why, std::string error)
{
    return {std::nullopt, why, std::move(error)};
}

}  // namespace

std::optional<ModuleFile> ModuleLoader::Verify(std::span<const std::uint8_t> file, ModuleKind kind,
                                               std::string& error, ModuleRefusal* refusal)
{
    const auto set = [&](ModuleRefusal why)
    {
        if (refusal != nullptr)
        {
            *refusal = why;
        }
    };
    auto read = ModuleFile::Read(file, &Resvault::PublisherSignature::Verify, error);
    if (!read)
    {
        set(ModuleRefusal::Unsigned);
        return std::nullopt;
    }
    if (read->kind != kind)
    {
        error = "it is not the expected kind of code file";
        set(ModuleRefusal::WrongKind);
        return std::nullopt;
    }
    if (read->abi != kModuleAbi)
    {
        error = "it was built for \"" + read->abi + "\", this client is \"" + kModuleAbi + "\"";
        set(ModuleRefusal::WrongInterface);
        return std::nullopt;
    }
    set(ModuleRefusal::None);
    return read;
}

ModuleLoader::Result ModuleLoader::Load(std::span<const std::uint8_t> file, const std::string& name)
{
    std::string error;
    ModuleRefusal refusal = ModuleRefusal::None;
    const auto read = Verify(file, ModuleKind::Lobby, error, &refusal);
    if (!read)
    {
        return Refuse(refusal, name + ": " + error);
    }
    if (read->payload.size() < kElfMagic.size() ||
        !std::equal(kElfMagic.begin(), kElfMagic.end(), read->payload.begin()))
    {
        return Refuse(ModuleRefusal::NotLoadable, name + ": the payload is not a shared object");
    }
    const int fd = ::memfd_create(name.c_str(), MFD_CLOEXEC);
    if (fd < 0)
    {
        return Refuse(ModuleRefusal::NotLoadable, name + ": no memory file: " + std::strerror(errno));
    }
    if (!WriteAll(fd, read->payload))
    {
        ::close(fd);
        return Refuse(ModuleRefusal::NotLoadable, name + ": cannot fill the memory file");
    }
    // Local binding: a module's own symbols never serve later modules; the core's come from the host.
    // Named by this process's id, not "self": a debugger reads the loaded file by its name, and in the
    // debugger's process "self" is the debugger, whose descriptor of that number is one of its pipes.
    const std::string path = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ::close(fd);  // the mapping stays without the descriptor
    if (handle == nullptr)
    {
        const char* why = ::dlerror();
        return Refuse(ModuleRefusal::NotLoadable, name + ": " + (why != nullptr ? why : "dlopen failed"));
    }
    auto entryFunction = reinterpret_cast<EntryFunction>(::dlsym(handle, kEntrySymbol));
    const ModuleEntry* entry = entryFunction != nullptr ? entryFunction() : nullptr;
    if (entry == nullptr || entry->define == nullptr)
    {
        ::dlclose(handle);
        return Refuse(ModuleRefusal::NoEntry, name + ": no module entry");
    }
    if (entry->abi == nullptr || std::strcmp(entry->abi, kModuleAbi) != 0)
    {
        ::dlclose(handle);
        return Refuse(ModuleRefusal::NoEntry, name + ": its code was built for another interface");
    }
    return {LoadedModule{entry, read->version, file.size()}, ModuleRefusal::None, {}};
}

}  // namespace dm::app::host
