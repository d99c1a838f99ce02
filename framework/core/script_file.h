// How scripts are stored: gzip, then the XOR layer under a key of the build.
#pragma once

#include "build_limits.h"
#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

inline constexpr std::string_view kScriptExtension = ".bytes";
inline constexpr std::string_view kMacroFileName = "macro.bytes";

// The module "ui.main" is one file, named by its whole name scrambled.
std::string ScriptFileName(std::string_view module);

Bytes EncodeScriptFile(ByteView chunk, std::string_view key);
// An Error for a file that is damaged, or that decodes to more than `largest` bytes, which then
// takes no more memory than that.
Bytes DecodeScriptFile(Bytes file, std::string_view key,
                       std::size_t largest = static_cast<std::size_t>(settings::kMaxScriptSize));

}  // namespace tarvo
