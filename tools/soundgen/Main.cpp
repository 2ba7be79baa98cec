// dm-soundgen AUDIO.json FOLDER: writes the sample content's sounds, one Ogg Vorbis file per resource of
// the audio table, music as FOLDER/bgm/<Resource>.ogg and the rest as FOLDER/effect/<Resource>.ogg: the
// packaged content's "Assets/HotfixRes/Audio/" tree, whose sounds the name lookup finds by file name. A
// file that would not change is left alone, so the build does not repack what it already has; a sound
// file no row makes any more goes.
#include "engine/text/FileRead.h"
#include "engine/text/Printable.h"
#include "engine/text/SafeJson.h"

#include "tools/soundgen/SoundSynth.h"

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace
{

// A resource is the bare file name the lookup knows the sound by: one plain word, so it stays inside the
// folder.
bool SafeResource(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (const char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-';
        if (!plain)
        {
            return false;
        }
    }
    return true;
}

// The audio table is a few hundred rows.
constexpr std::size_t kMaxTableBytes = std::size_t{4} << 20;

// Sound files below `folder` that this run did not make (a row gone, an older layout), and the folders
// they leave empty.
void RemoveStale(const std::filesystem::path& folder, const std::set<std::filesystem::path>& made)
{
    std::error_code ec;
    std::vector<std::filesystem::path> stale;
    std::vector<std::filesystem::path> folders;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    {
        const auto extension = it->path().extension();
        if (it->is_directory(ec))
        {
            folders.push_back(it->path());
        }
        else if ((extension == ".ogg" || extension == ".wav") &&
                 !made.contains(it->path().lexically_normal()))
        {
            stale.push_back(it->path());
        }
    }
    for (const auto& file : stale)
    {
        std::filesystem::remove(file, ec);
    }
    // Deepest first; a folder that still holds something stays.
    for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    {
        if (std::filesystem::is_empty(*it, ec))
        {
            std::filesystem::remove(*it, ec);
        }
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: dm-soundgen AUDIO.json FOLDER\n";
        return 2;
    }
    const std::filesystem::path table = argv[1];
    const std::filesystem::path folder = argv[2];
    const dm::engine::text::FileRead text = dm::engine::text::ReadFile(table, kMaxTableBytes);
    if (!text)
    {
        std::cerr << "dm-soundgen: " << text.error << '\n';
        return 2;
    }
    dm::engine::text::JsonError jsonError;
    const auto rows = dm::engine::text::ParseJson(text.bytes, jsonError);
    if (!rows || !rows->is_array())
    {
        std::cerr << "dm-soundgen: " << dm::engine::text::Printable(table.string()) << ": "
                  << (rows ? std::string("the audio table must be an array of rows") : jsonError.message)
                  << '\n';
        return 2;
    }
    int written = 0;
    std::set<std::string> seen;
    std::set<std::filesystem::path> made;
    for (std::size_t i = 0; i < rows->size(); ++i)
    {
        const auto& row = (*rows)[i];
        const auto field = [&](const char* name) { return row.is_object() ? row.find(name) : row.end(); };
        const auto id = field("ID");
        const auto key = field("AudioKey");
        const auto resource = field("Resource");
        const auto type = field("AudioType");
        if (!row.is_object() || id == row.end() || !id->is_number_integer() || key == row.end() ||
            !key->is_string() || resource == row.end() || !resource->is_string() || type == row.end() ||
            !type->is_number_integer())
        {
            std::cerr << "dm-soundgen: row " << i << ": needs ID, AudioKey, Resource and AudioType\n";
            return 2;
        }
        const std::string name = resource->get<std::string>();
        if (!SafeResource(name))
        {
            std::cerr << "dm-soundgen: row " << i << ": the resource " << dm::engine::text::Printable(name)
                      << " is not a plain file name (letters, digits, '_' and '-')\n";
            return 2;
        }
        if (!seen.insert(name).second)
        {
            continue;
        }
        const int audioType = type->get<int>();
        const auto ogg = dm::tools::EncodeOgg(
            dm::tools::SynthesiseSound(key->get<std::string>(), id->get<int>(), audioType),
            dm::tools::kSampleRate, static_cast<std::uint32_t>(id->get<int>()));
        if (ogg.empty())
        {
            std::cerr << "dm-soundgen: the encoder refused the sample rate\n";
            return 1;
        }
        const std::filesystem::path out = folder / (audioType == 1 ? "bgm" : "effect") / (name + ".ogg");
        made.insert(out.lexically_normal());
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        std::string error;
        bool changed = false;
        if (!dm::engine::text::WriteFileIfChanged(out, ogg, error, &changed))
        {
            std::cerr << "dm-soundgen: cannot write " << error << '\n';
            return 1;
        }
        written += changed ? 1 : 0;
    }
    RemoveStale(folder, made);
    std::cout << "dm-soundgen: " << seen.size() << " sounds, " << written << " written\n";
    return 0;
}
