/*
 * Relative paths of the code files as compile-time views: a plain and a _d variant, each with a
 * _pdb partner, and one patch per mobile platform.
 */
#pragma once

#include <string_view>

namespace Quillmere::Const
{

/// Names of the downloadable code files.
struct ConstStringDefine
{
    static constexpr std::string_view ILCODE = "Dll/hvmhf";
    static constexpr std::string_view ILPBCODE = "Dll/hvmhf_pdb";
    static constexpr std::string_view ILCODE_D = "Dll/hvmhf_d";
    static constexpr std::string_view ILPBCODE_D = "Dll/hvmhf_d_pdb";
    static constexpr std::string_view ILPATCH_ANDROID = "Dll/Android_MainPro.patch";
    static constexpr std::string_view ILPATCH_IOS = "Dll/iOS_MainPro.patch";
};

}  // namespace Quillmere::Const
