#include "framework/app/downloaded_content.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "engine/base/files.h"
#include "engine/scene/app.h"
#include "engine/scene/frame.h"
#include "framework/app/app_version.h"
#include "framework/app/edition_trial.h"
#include "framework/app/lua_helper.h"
#include "framework/assets/app_config.h"
#include "framework/assets/asset_bundle_path_define.h"
#include "framework/assets/loader.h"
#include "framework/core/cryptograph_helper.h"
#include "framework/core/folder_switch.h"
#include "framework/core/quick_acess_utils.h"

namespace tarvo {
namespace {

namespace fs = std::filesystem;

using Outcome = DownloadedContent::Outcome;

// Refused editions beyond these many are forgotten, the oldest first.
constexpr std::size_t kRefusalsKept = 16;
// A digest and its line end: what is read of the list is bounded by what it may hold.
constexpr std::size_t kRefusalSize = 33;

bool startingAgain = false;
// The editions found damaged in this process.
std::set<std::string> damagedEditions;
// What this process refused, whether or not the list on the disk could be written.
std::set<std::string> refusedHere;

const std::string& Folder() { return AssetBundlePathDefine::deCompressPath(); }

std::string RefusalsFile() { return Folder() + ".refused"; }

// An edition is known by the digest of its manifest; none for a folder without one.
std::optional<std::string> EditionIn(const std::string& folder) {
    const std::string manifest = JoinPath(folder, BundleFileName(AppConfig::configAssetName));
    if (!FileExists(manifest)) return std::nullopt;
    return CryptographHelper::Md5File(manifest);
}

bool IsDigest(std::string_view line) {
    return line.size() == kRefusalSize - 1 &&
           std::ranges::all_of(line, [](char c) { return std::isxdigit(c & 0xFF); });
}

std::vector<std::string> Refusals() {
    std::vector<std::string> editions;
    if (!FileExists(RefusalsFile())) return editions;
    std::string text;
    Succeeds([&] { text = AsText(ReadFileStart(RefusalsFile(), kRefusalsKept * kRefusalSize)); });
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (IsDigest(line)) editions.push_back(line);
    }
    return editions;
}

bool IsRefused(const std::string& edition) {
    const std::vector<std::string> refused = Refusals();
    return refusedHere.contains(edition) || std::ranges::find(refused, edition) != refused.end();
}

void Refuse(const std::optional<std::string>& edition) {
    if (!edition) return;
    refusedHere.insert(*edition);
    std::vector<std::string> editions = Refusals();
    if (std::ranges::find(editions, *edition) != editions.end()) return;
    editions.push_back(*edition);
    if (editions.size() > kRefusalsKept) editions.erase(editions.begin());
    std::string text;
    for (const std::string& line : editions) text += line + "\n";
    Succeeds([&] { WriteFile(RefusalsFile(), AsBytes(text)); });
}

bool Exists(const std::string& path) {
    std::error_code unreadable;
    return fs::exists(fs::symlink_status(path, unreadable));
}

bool HasFiles(const std::string& folder) {
    std::error_code unreadable;
    for (const auto& entry : fs::recursive_directory_iterator(folder, unreadable)) {
        if (!entry.is_directory()) return true;
    }
    return false;
}

// What runs once the folder has been set aside.
std::string_view WhatComesBack() {
    return FolderExists(FolderSwitch::Previous(Folder())) ? "the edition before it"
                                                          : "its shipped content";
}

// The edition kept from before the last switch takes the folder's place, if there is one. An
// empty folder is left where there is not, so that the path stays a folder.
void BringBackPrevious() {
    const std::string previous = FolderSwitch::Previous(Folder());
    std::error_code failure;
    if (FolderExists(previous)) fs::rename(previous, Folder(), failure);
    if (failure) Log::Error(fmt::format("cannot bring back {}: {}", previous, failure.message()));
    fs::create_directories(Folder(), failure);
}

// The files that a manifest in `from` lists, itself included; any file where there is none.
FolderSwitch::Only ListedIn(const std::string& from) {
    const std::string manifest = JoinPath(from, BundleFileName(AppConfig::configAssetName));
    if (!FileExists(manifest)) return nullptr;
    const auto config =
        Loader::BlockLoadAssetWithPath<AppConfig>(manifest, AppConfig::configAssetName);
    if (!config) throw Error(fmt::format("the manifest {} cannot be read", manifest));
    std::set<std::string> listed(config->depends->abs.begin(), config->depends->abs.end());
    listed.insert(config->depends->luas.begin(), config->depends->luas.end());
    listed.insert(FileNameOf(manifest).data());
    return [listed = std::move(listed)](const std::string& name) {
        if (listed.contains(name)) return true;
        Log::Warning(fmt::format("{} is not in the edition's manifest; it is left out", name));
        return false;
    };
}

bool Switch(const std::string& from) {
    if (!FolderExists(from)) return false;
    QuickAcessUtils::LogCopy(from, Folder());
    return Succeeds([&] { FolderSwitch::Overlay(from, Folder(), true, ListedIn(from)); });
}

Outcome StartAgain() {
    startingAgain = true;
    LuaHelper::ReStart();
    return Outcome::StartsAgain;
}

// Only content that has gone from the folder is worth a restart: anything else would come back.
Outcome SetAsideFolder() {
    if (!FolderSwitch::MoveAside(Folder(), Folder() + ".damaged")) return Outcome::Kept;
    BringBackPrevious();
    return StartAgain();
}

// True for content that was made for another app than the one which is installed.
bool IsOutdated(const AppConfig& config) {
    const auto parse = [](std::string_view text) {
        const std::optional<DottedVersion> version = DottedVersion::Parse(text);
        if (!version)
            Log::Error(fmt::format("\"{}\" is not a dotted version that ends in a number", text));
        return version;
    };
    const std::optional<DottedVersion> content = parse(config.version);
    const std::optional<DottedVersion> app = content ? parse(App::version) : std::nullopt;
    return app && IsOutdatedFor(*content, *app);
}

}  // namespace

void DownloadedContent::Recover() {
    startingAgain = false;
    FolderSwitch::Recover(Folder(), true);
}

Outcome DownloadedContent::DiscardIfOutdated() {
    if (!AppConfig::instance || !IsOutdated(*AppConfig::instance)) return Outcome::Kept;
    if (!EditionIn(Folder())) {
        Log::Error(fmt::format("the content's version {} does not fit the app's version {}",
                               AppConfig::instance->version, App::version));
        return Outcome::Kept;
    }
    return Empty() ? StartAgain() : Outcome::Kept;
}

bool DownloadedContent::Empty() {
    EditionTrial::Close();
    FolderSwitch::DropPrevious(Folder());
    return Succeeds([] { FolderSwitch::Empty(Folder(), false); });
}

Outcome DownloadedContent::SetAsideDamaged(const std::string& file, std::string_view why) {
    if (startingAgain) return Outcome::StartsAgain;
    Log::Error(
        fmt::format("{} is damaged ({}); the downloaded content is set aside and the app "
                    "starts again from {}",
                    file, why, WhatComesBack()));
    const std::optional<std::string> edition = EditionIn(Folder());
    if (edition && !damagedEditions.insert(*edition).second) Refuse(edition);
    EditionTrial::Close();
    return SetAsideFolder();
}

Outcome DownloadedContent::RollBack(std::string_view why) {
    if (startingAgain) return Outcome::StartsAgain;
    EditionTrial::Close();
    if (!HasFiles(Folder())) return Outcome::Kept;
    Log::Error(
        fmt::format("the downloaded content cannot start ({}); it is set aside and "
                    "refused from now on, and the app starts again from {}",
                    why, WhatComesBack()));
    Refuse(EditionIn(Folder()));
    return SetAsideFolder();
}

Outcome DownloadedContent::Begins() {
    static bool listening = false;
    if (!std::exchange(listening, true)) Frame::Listen(FramePhase::Present, &AfterFrame);
    if (startingAgain) return Outcome::StartsAgain;
    if (EditionTrial::Begins(EditionIn(Folder())))
        return RollBack("it ended twice in a row before its trial was over");
    // Kept from before the last switch only for an edition on trial.
    if (!EditionTrial::IsOn() && Exists(FolderSwitch::Previous(Folder())))
        FolderSwitch::DropPrevious(Folder());
    return Outcome::Kept;
}

Outcome DownloadedContent::ScriptsRan() {
    if (startingAgain) return Outcome::StartsAgain;
    const std::optional<std::string> fault = EditionTrial::TakeFault();
    return fault ? RollBack(*fault) : Outcome::Kept;
}

void DownloadedContent::AfterFrame() {
    if (ScriptsRan() == Outcome::StartsAgain) return;
    if (EditionTrial::Passes()) FolderSwitch::DropPrevious(Folder());
}

bool DownloadedContent::Install(const std::string& given) {
    const std::string from = QuickAcessUtils::Normalised(given);
    const std::optional<std::string> edition =
        FileExists(JoinPath(from, BundleFileName(AppConfig::configAssetName)))
            ? EditionIn(from)
            : EditionIn(Folder());
    if (edition && IsRefused(*edition)) {
        Log::Error(
            fmt::format("the edition in {} could not start before; it is not switched in "
                        "again",
                        from));
        return false;
    }
    const std::optional<std::string> trialBefore = EditionTrial::Open(edition);
    if (Switch(from)) return true;
    // A switch that stopped half way is finished at the next start, and its edition tried then.
    if (!Exists(FolderSwitch::Journal(Folder()))) EditionTrial::Restore(trialBefore);
    return false;
}

bool DownloadedContent::IsTheFolder(const std::string& path) {
    std::error_code unreadable, unknown;
    const fs::path named =
        fs::weakly_canonical(fs::absolute(QuickAcessUtils::Normalised(path)), unreadable);
    return !unreadable && named == fs::weakly_canonical(fs::absolute(Folder()), unknown) &&
           !unknown;
}

bool DownloadedContent::IsStartingAgain() { return startingAgain; }

}  // namespace tarvo
