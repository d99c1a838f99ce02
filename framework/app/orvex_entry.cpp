/*
 * Hosts the script VM from start to shutdown. BeginLua creates the VM, installs the module loader,
 * and runs the macro file and then the launcher module, in that order. Module requests reach
 * LoaderDel, which tries the downloaded folders before the built-in resources; both kinds of file
 * are decoded by DealLuaBytes. DownloadedContent is asked before the VM is made and again after
 * the launcher has run, and an answer of StartsAgain drops the steps that remain.
 */
#include "framework/app/orvex_entry.h"

#include "build_settings.h"
#include "engine/base/files.h"
#include "engine/reflect/class.h"
#include "engine/scene/app.h"
#include "framework/app/bind_custom.h"
#include "framework/app/downloaded_content.h"
#include "framework/app/edition_trial.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/loader.h"
#include "framework/core/script_file.h"
#include "framework/core/tarvo_alg.h"

namespace tarvo {

void OrvexEntry::Describe(Class<OrvexEntry>& c) {
    c.Base<Component>().Summary(
        "Starts the scripts, finds their modules (a downloaded file before a built-in one), and "
        "closes their VM at a restart.");
}

void OrvexEntry::BeginLua() {
    if (lua) throw Error("the scripts are running already");
    if (DownloadedContent::Begins() == DownloadedContent::Outcome::StartsAgain) return;
    luaEncodePaths = {AssetBundlePathDefine::deCompressPath()};
    lua = std::make_unique<LuaSvr>();
    lua->BlockInit(AllBinders());
    Vm::loader = [this](const std::string& name) { return LoaderDel(name); };
    try {
        RunMacroFile();
        lua->vm->Run("RELEASE = true");
    } catch (const Error& failure) {
        Log::Error(std::string("the scripts cannot start: ") + failure.what());
        return App::Quit(1);
    }
    RunLauncher();
}

// A launcher that raises an error has logged it, and the app stays up as the scripts left it; one
// that cannot be run at all ends the app. A downloaded edition on trial whose own code failed is
// rolled back in either case.
void OrvexEntry::RunLauncher() {
    // The failure is kept as text instead of being handled in the catch, because ScriptsRan has to
    // be called after a good run and a failed one alike, and its answer decides whether the app
    // still quits.
    std::optional<std::string> thrown;
    try {
        lua->vm->RunModule("launcher");
    } catch (const Error& failure) {
        thrown = failure.what();
    }
    if (DownloadedContent::ScriptsRan() == DownloadedContent::Outcome::StartsAgain) return;
    if (!thrown) return;
    Log::Error("the scripts cannot start: " + *thrown);
    App::Quit(1);
}

void OrvexEntry::RunMacroFile() {
    const std::string path = JoinPath(App::shippedFolder, kMacroFileName);
    std::optional<Bytes> file = Loader::BlockLoadBytes(path);
    if (!file) throw Error("cannot read " + path);
    NamingFailure(path, [&] {
        // This file is decoded with a key setting of its own, not the one that DealLuaBytes uses
        // for modules.
        lua->vm->Run(DecodeScriptFile(std::move(*file), settings::kMacroKey), "tmp");
    });
}

std::optional<Bytes> OrvexEntry::LoaderDel(const std::string& name) const {
    for (const std::string& folder : luaEncodePaths) {
        const std::string path = JoinPath(folder, ScriptFileName(name));
        if (!FileExists(path)) continue;
        EditionTrial::NoteOwnModule(name);
        return NamingFailure(path, [&] { return DecodeDownloaded(path); });
    }
    // Reached when no folder holds the file. A downloaded file that exists but does not decode
    // throws above, so it does not fall back to this copy.
    const auto shipped = Resources::Load<TextAsset>(TarvoALG::EncodeHexString(name));
    return shipped ? std::optional(DealLuaBytes(shipped->bytes)) : std::nullopt;
}

Bytes OrvexEntry::DecodeDownloaded(const std::string& path) {
    // Reading stays outside the try, so a file that cannot be read raises its Error without
    // setting the download aside.
    Bytes file = ReadFile(path);
    try {
        return DealLuaBytes(std::move(file));
    } catch (const Error& failure) {
        DownloadedContent::SetAsideDamaged(path, failure.what());
        throw;
    }
}

Bytes OrvexEntry::DealLuaBytes(Bytes data) {
    return DecodeScriptFile(std::move(data), settings::kScriptKey);
}

void OrvexEntry::OnDestroy() {
    if (!lua) return;
    // The loader is static and captures this, so it has to go before the component does.
    Vm::loader = nullptr;
    lua.reset();
}

}  // namespace tarvo
