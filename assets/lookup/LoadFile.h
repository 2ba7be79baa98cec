/*
 * Gives the content tree's file suffixes one compile-time spelling, each with its leading dot, so
 * they can be compared with the end of a path or appended to a stem.
 */
#pragma once

#include <string_view>

namespace Quillmere::Resource
{

/// File extensions of the content tree.
struct LoadFile
{
    static constexpr std::string_view FILE_JPG = ".jpg";
    static constexpr std::string_view FILE_PNG = ".png";
    static constexpr std::string_view FILE_PSD = ".psd";
    static constexpr std::string_view FILE_TGA = ".tga";
    // Also ends in FILE_TXT, as FILE_XLUA does, so code telling suffixes apart has to test these
    // longer ones first.
    static constexpr std::string_view FILE_JSON = ".json.txt";
    static constexpr std::string_view FILE_TXT = ".txt";
    static constexpr std::string_view FILE_DB = ".db";
    static constexpr std::string_view FILE_FBX = ".fbx";
    static constexpr std::string_view FILE_KERNO = ".kerno";
    static constexpr std::string_view FILE_PREFAB = ".prefab";
    static constexpr std::string_view FILE_BUNDLE = ".assetsb";
    // Begins with FILE_BUNDLE, so a substring search for that one matches both; comparing the end
    // of the name does not.
    static constexpr std::string_view FILE_BUNDLE_CP = ".assetsbcp";
    static constexpr std::string_view FILE_XLUA = ".lua.txt";
    static constexpr std::string_view FILE_ATLAS = ".spriteatlas";
    static constexpr std::string_view FILE_BYTES = ".bytes";
    static constexpr std::string_view FILE_MAT = ".mat";
    static constexpr std::string_view FILE_OGG = ".ogg";
    static constexpr std::string_view FILE_MP3 = ".mp3";
    static constexpr std::string_view FILE_ANIM = ".anim";
    static constexpr std::string_view FILE_MP4 = ".mp4";
    static constexpr std::string_view FILE_SHADER = ".shader";
};

}  // namespace Quillmere::Resource
