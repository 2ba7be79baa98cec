#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace dm::tests
{

/// The things a reader of a named file meets from a hostile user or disk, each put in place by Plant.
enum class Hostile
{
    Nested,        ///< JSON 100,000 arrays deep
    DuplicateKey,  ///< one object naming a key twice
    Zero,          ///< a link to /dev/zero, which never ends
    Fifo,          ///< a FIFO no one writes to, whose plain open never returns
    Sparse,        ///< a 2 GiB file that takes no disk
    Folder,        ///< a folder where the file should be
    Loop,          ///< a link to itself, which no open gets through
};

inline constexpr std::array<Hostile, 6> kHostileFiles{
    Hostile::Nested, Hostile::DuplicateKey, Hostile::Zero, Hostile::Fifo, Hostile::Sparse, Hostile::Folder};

/// What is no regular file a reader may take, whatever it would hold: each is refused before it is read.
inline constexpr std::array<Hostile, 5> kHostileSpecials{Hostile::Zero, Hostile::Fifo, Hostile::Sparse,
                                                         Hostile::Folder, Hostile::Loop};

/// The words a reader's refusal of each special gives as its cause.
inline std::string_view HostileCause(Hostile kind)
{
    switch (kind)
    {
        case Hostile::Zero:
        case Hostile::Fifo:
            return "is not a regular file";
        case Hostile::Sparse:
            return "larger than";
        case Hostile::Folder:
            return "is a folder";
        case Hostile::Loop:
            return "Too many levels of symbolic links";
        default:
            return "";
    }
}

/// A link at `path` to `target`, a file outside the folder a reader is kept to.
inline void LinkOut(const std::filesystem::path& path, const std::filesystem::path& target)
{
    std::filesystem::create_directories(path.parent_path());
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    std::filesystem::create_symlink(target, path);
}

inline std::string_view HostileName(Hostile kind)
{
    switch (kind)
    {
        case Hostile::Nested:
            return "nested 100,000 deep";
        case Hostile::DuplicateKey:
            return "a duplicate key";
        case Hostile::Zero:
            return "/dev/zero";
        case Hostile::Fifo:
            return "a FIFO with no writer";
        case Hostile::Sparse:
            return "a 2 GiB sparse file";
        case Hostile::Folder:
            return "a folder";
        case Hostile::Loop:
            return "a link loop";
    }
    return "?";
}

/// `{"key":[[[...]]]}` with `depth` arrays.
inline std::string NestedJson(std::string_view key = "a", std::size_t depth = 100000)
{
    return "{\"" + std::string(key) + "\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
}

/// Puts `kind` at `path` (its folder made, whatever was there replaced). `key` is the member the JSON
/// cases use, so a reader that knows its keys gets past its own checks to the fault. Everything stays in
/// the path's folder: a link is a link, and the sparse file is removed with its folder.
inline void Plant(Hostile kind, const std::filesystem::path& path, std::string_view key = "a")
{
    std::filesystem::create_directories(path.parent_path());
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
    const auto write = [&path](const std::string& text)
    { std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size())); };
    switch (kind)
    {
        case Hostile::Nested:
            write(NestedJson(key));
            return;
        case Hostile::DuplicateKey:
            write("{\"" + std::string(key) + "\":1,\"" + std::string(key) + "\":2}");
            return;
        case Hostile::Zero:
            std::filesystem::create_symlink("/dev/zero", path);
            return;
        case Hostile::Fifo:
            if (::mkfifo(path.c_str(), 0600) != 0)
            {
                throw std::runtime_error("cannot make a FIFO at " + path.string());
            }
            return;
        case Hostile::Sparse:
            std::ofstream(path, std::ios::binary).flush();
            std::filesystem::resize_file(path, std::uintmax_t{2} << 30);
            return;
        case Hostile::Folder:
            std::filesystem::create_directories(path);
            return;
        case Hostile::Loop:
            std::filesystem::create_symlink(path.filename(), path);
            return;
    }
}

}  // namespace dm::tests
