// How scripts are stored: gzip, then the XOR layer under a key of the build.
#pragma once

#include "engine/base/bytes.h"
#include "framework/core/prelude.h"

namespace tarvo {

inline constexpr std::string_view kScriptExtension = ".bytes";
inline constexpr std::string_view kMacroFileName = "macro.bytes";

// The module "ui.main" is one file, named by its whole name scrambled.
std::string ScriptFileName(std::string_view module);

Bytes EncodeScriptFile(ByteView chunk, std::string_view key);
Bytes DecodeScriptFile(Bytes file, std::string_view key);

}  // namespace tarvo
