#include "framework/core/script_file.h"

#include "framework/core/custom_cryptograph.h"
#include "framework/core/lua_zip_helper.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

std::string ScriptFileName(std::string_view module) {
    return TarvoALG::EncodeHexString(module).append(kScriptExtension);
}

Bytes EncodeScriptFile(ByteView chunk, std::string_view key) {
    Bytes file = LuaZipHelper::GetCompressBytes(chunk);
    CustomCryptograph::Encrypt(file, key);
    return file;
}

Bytes DecodeScriptFile(Bytes file, std::string_view key, std::size_t largest) {
    CustomCryptograph::Decrypt(file, key);
    return LuaZipHelper::GetDecompressBytes(file, largest);
}

}  // namespace tarvo
