// dm-soundgen AUDIO.json FOLDER: writes the sample content's sounds, one WAV file per row of the audio
// table, as FOLDER/<Resource>.wav. A file that would not change is left alone, so the build does not
// repack what it already has.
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

// A resource name stays inside the folder: plain words joined by "/".
bool SafeResource(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
    {
        return false;
    }
    for (const char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '_' || c == '-' || c == '/';
        if (!plain)
        {
            return false;
        }
    }
    return true;
}

// The audio table is a few hundred rows.
constexpr std::size_t kMaxTableBytes = std::size_t{4} << 20;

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
                      << " is not a plain relative name\n";
            return 2;
        }
        if (!seen.insert(name).second)
        {
            continue;
        }
        const auto pcm =
            dm::tools::SynthesiseSound(key->get<std::string>(), id->get<int>(), type->get<int>());
        const auto wav = dm::tools::EncodeWav(pcm, dm::tools::kSampleRate);
        const std::filesystem::path out = folder / (name + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(out.parent_path(), ec);
        std::string error;
        bool changed = false;
        if (!dm::engine::text::WriteFileIfChanged(out, wav, error, &changed))
        {
            std::cerr << "dm-soundgen: cannot write " << error << '\n';
            return 1;
        }
        written += changed ? 1 : 0;
    }
    std::cout << "dm-soundgen: " << seen.size() << " sounds, " << written << " written\n";
    return 0;
}
