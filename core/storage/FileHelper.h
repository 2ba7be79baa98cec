#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// A static toolbox of file and folder operations. Paths are plain texts with "/" (a backslash is
/// turned into "/" where the operation says so). Move, Copy, ReadBytes and WriteBytes turn every
/// failure into false or none; the other operations raise std::filesystem::filesystem_error (or
/// std::runtime_error) to the caller. Whole-file writes are atomic. Main thread.
class FileHelper
{
public:
    /// Filled by the one-argument ListFiles; lives for the whole run and is never emptied here.
    static std::deque<std::string> q;

    /// Deletes the file at path; then, when a folder is there, the folder with everything in it.
    static void Delete(const std::string& path);
    static bool Move(const std::string& source, const std::string& destination);
    /// Overwrites the destination.
    static bool Copy(const std::string& source, const std::string& destination);
    /// None on any failure: a missing file, a file of 2 GiB or more, a read error.
    static std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path);
    static bool WriteBytes(const std::string& path, std::span<const std::uint8_t> bytes);

    static void createFileDirectory(const std::string& folder);
    static bool isDirectoryExists(const std::string& folder);
    static void deleteFile(const std::string& path);
    static bool FileExists(const std::string& path);
    /// Replaces the file with the UTF-8 text.
    static void WriteTextFile(const std::string& path, std::string_view text);
    static void WriteByteFile(const std::string& path, std::span<const std::uint8_t> bytes);
    /// Appends the first `length` bytes (clamped to what is given) when bytes are given and length > 0.
    static void WriteByteToFileByAdd(const std::string& path, std::span<const std::uint8_t> bytes,
                                     int length);
    /// Creates the destination's folder when missing, then copies, overwriting.
    static void CopyFile(const std::string& source, const std::string& destination);

    /// 32 upper-case hexadecimal digits.
    static std::string getMD5Hash(std::span<const std::uint8_t> bytes);
    /// 32 lower-case hexadecimal digits; a failure throws std::runtime_error
    /// "GetMD5HashFromFile() fail,error:" followed by the cause.
    static std::string GetMD5HashFromFile(const std::string& fileName);

    /// Empty when the file is missing; a leading byte-order mark is dropped.
    static std::string ReadTextFile(const std::string& path);
    /// The lines without line ends; a missing file throws.
    static std::vector<std::string> ReadTextFileByLine(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadByteFile(const std::string& path);
    /// Files directly in the folder whose extension (dot included) equals `extension` exactly.
    static std::vector<std::string> getAllFileByDirectory(const std::string& folder,
                                                          const std::string& extension);

    /// Copies source into destination as a subfolder of the same name; entries whose path holds
    /// ".DS_" are skipped.
    static void CopyDirectory(const std::string& source, const std::string& destination);
    /// Deletes everything inside the folder (read-only files included) and keeps the folder.
    static void DeleteFolder(const std::string& folder);
    static void DelectDir(const std::string& folder);
    static void DeleteDirByPlatform(const std::string& folder);
    /// The folder's content, the "<folder>.meta" file beside it, and the folder itself.
    static void DeleteFolderAndFile(const std::string& folder);
    /// Appends every file under the folder, recursively, to q (".meta" and ".s.xml" files skipped).
    static void ListFiles(const std::filesystem::path& folder);
    static void ListFiles(const std::filesystem::path& folder, std::vector<std::filesystem::path>& files);
    static void printListStr(std::span<const std::string> lines);
};
