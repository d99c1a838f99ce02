// Starts the scripts, finds their modules, and closes their VM when the registry goes.
#pragma once

#include "framework/core/lua_svr.h"
#include "framework/core/sington_mng.h"

namespace tarvo {

class OrvexEntry final : public Component, public ISington {
public:
    static void Describe(Class<OrvexEntry>& c);

    static OrvexEntry& Instance() { return SingtonMng::GetMono<OrvexEntry>(); }

    // Makes the VM and runs the macro file and the module "launcher". If either is missing or does
    // not compile, that is logged and the app quits with 1, unless the fault was downloaded.
    void BeginLua();

    // The chunk of a module: a downloaded file wins over a built-in resource. A downloaded file
    // that does not decode is an Error, and sets the downloaded content aside.
    std::optional<Bytes> LoaderDel(const std::string& name) const;
    static Bytes DealLuaBytes(Bytes data);

    void OnDestroy() override;

    std::vector<std::string> luaEncodePaths;
    std::unique_ptr<LuaSvr> lua;

private:
    static Bytes DecodeDownloaded(const std::string& path);
    void RunMacroFile();
    void RunLauncher();
};

}  // namespace tarvo
