/*
 * Serves assets by name out of open archives, building each from its file when first asked for and
 * sharing it from `loaded_` afterwards. A request runs from Load through Read to ObjectsOf, which
 * prepares the file and finishes it into objects; the references in it go through Resolve back
 * into Read, perhaps of another bundle. LoadAsync goes ahead of that path: it prepares a file and
 * its needs in the background, leaves the results in `prepared_`, then makes an ordinary Load that
 * picks them up. The built-in resources are one more entry in the list of open bundles.
 */
#include "engine/content/bundle.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/near_names.h"
#include "engine/base/scope_exit.h"
#include "engine/content/sprite_files.h"
#include "engine/reflect/class.h"
#include "engine/scene/background.h"
#include "engine/scene/frame.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {
namespace {

// In order of opening. The vector is never freed, so a bundle that is destroyed while the program
// exits can still take itself out.
std::vector<Bundle*>& OpenBundles() {
    static auto* const bundles = new std::vector<Bundle*>;
    return *bundles;
}

std::shared_ptr<Bundle>& BuiltIn() {
    static auto* const bundle = new std::shared_ptr<Bundle>;
    return *bundle;
}

// Gives what `step` gives, or logs what it throws and gives null.
template <class Step>
auto OrLoggedNull(Step step) -> decltype(step()) {
    // An exception that is not an Error passes through to the caller.
    try {
        return step();
    } catch (const Error& failure) {
        Log::Error(failure.what());
        return nullptr;
    }
}

// Touches no bundle's state, so LoadAsync can run it in the background on an archive that it
// shares.
PreparedAsset Prepare(const Archive& archive, const std::string& name, const std::string& file) {
    const auto sidecar = [&](std::string_view suffix) -> std::optional<Bytes> {
        // The suffix goes after the whole file name: ".x" beside "a.png" is "a.png.x".
        const std::string beside = file + std::string(suffix);
        return archive.Has(beside) ? std::optional(archive.Read(beside)) : std::nullopt;
    };
    return NamingFailure(archive.PathOf(file), [&] {
        return FormatOf(file)({name, archive.PathOf(file), archive.Read(file), sidecar});
    });
}

void DestroyAsset(Object& object) {
    if (auto* asset = dynamic_cast<Asset*>(&object)) asset->Destroy();
    if (auto* root = dynamic_cast<SceneObject*>(&object)) DestroyNow(*root);
}

}  // namespace

Bundle::Index::Index(std::shared_ptr<const Archive> files) : archive(std::move(files)) {
    for (const std::string& file : archive->Names()) {
        // Folders, and files that belong to a main file, are not assets themselves.
        if (file.ends_with('/') || archive->MainFileOf(file)) continue;
        const std::string name = AssetNameOf(file);
        // A failed emplace keeps the earlier entry, so `first` gives the file that took the name,
        // for the message.
        if (const auto [first, added] = fileOf.emplace(name, file); !added) {
            throw Error(fmt::format("{}: \"{}\" is the name of {} already", archive->PathOf(file),
                                    name, first->second));
        }
        if (!file.ends_with(".atlas")) continue;
        NamingFailure(archive->PathOf(file), [&] {
            // If two atlases have a sprite of the same name, the one listed later wins.
            for (std::string& sprite : SpriteNamesOfAtlas(archive->Read(file)))
                atlasOf[sprite] = name;
        });
    }
}

void Bundle::Describe(Class<Bundle>& c) {
    c.Summary("An opened asset bundle, a file of assets that are loaded by name.")
        .Method("Contains", &Bundle::Contains, "whether it holds an asset of a name")
        .Method("GetAllAssetNames", &Bundle::AssetNames, "the names of every asset it holds")
        .Method("LoadAsset", &Bundle::Load,
                "loads an asset by name, of a class if one is given; nil if it holds none such")
        .Method("Close", &Bundle::Close,
                "closes it; with true the assets loaded from it are destroyed too, with false "
                "they stay for those who hold them");
}

Bundle::Bundle(Index index) : index_(std::move(index)) { OpenBundles().push_back(this); }

// The list holds plain addresses, so this one must not outlive the bundle. After Close there is
// nothing left to erase.
Bundle::~Bundle() { std::erase(OpenBundles(), this); }

std::shared_ptr<Bundle> Bundle::Open(const std::string& path) {
    return OrLoggedNull([&] { return std::make_shared<Bundle>(Index(Archive::OpenZip(path))); });
}

Routine Bundle::OpenAsync(std::string path, std::shared_ptr<Bundle>& opened) {
    // Only the index is made in the background. The Bundle waits until after the co_await, because
    // its constructor changes the shared list. `opened` is written then too, so the caller's
    // pointer must outlive the routine.
    Background<Index> opening([path] { return Index(Archive::OpenZip(path)); });
    co_await opening.Finish();
    opened = OrLoggedNull([&] { return std::make_shared<Bundle>(opening.Take()); });
}

// With the built-in bundle and two others open this is 3 - 1 = 2.
int Bundle::OpenCount() { return static_cast<int>(OpenBundles().size()) - IsAlive(BuiltIn()); }

bool Bundle::Contains(std::string_view name) const {
    return index_.fileOf.contains(name) || index_.atlasOf.contains(name);
}

// Sorted, as the map is. Sprites inside atlases are left out, although Contains knows them.
std::vector<std::string> Bundle::AssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : index_.fileOf) names.push_back(entry.first);
    return names;
}

std::vector<std::string> Bundle::NeedsOf(const std::string& name) const {
    // Reads the file anew on each call. The name must be a file's: for a sprite in an atlas `at`
    // throws.
    return Prepare(*index_.archive, name, index_.fileOf.at(name)).needs;
}

std::shared_ptr<Object> Bundle::Load(const std::string& name, const Type* type) {
    return OrLoggedNull([&] { return Read(name, type); });
}

std::shared_ptr<Object> Bundle::Read(const std::string& name, const Type* type) {
    const auto fits = [&](const std::shared_ptr<Object>& object) {
        return IsAlive(object) && (!type || object->GetType().Is(*type));
    };
    if (index_.fileOf.contains(name)) {
        const Objects& objects = ObjectsOf(name);
        // A file may give several objects; the first living one that fits is taken. If none fits,
        // the search goes on among the atlases' sprites.
        if (const auto found = std::ranges::find_if(objects, fits); found != objects.end())
            return *found;
    }
    const auto atlasName = index_.atlasOf.find(name);
    if (atlasName == index_.atlasOf.end()) return nullptr;
    const auto sprite = static_cast<SpriteAtlas&>(*ObjectsOf(atlasName->second)[0]).GetSprite(name);
    return fits(sprite) ? sprite : nullptr;
}

// An asset that someone has destroyed is read again.
const Bundle::Objects& Bundle::ObjectsOf(const std::string& name) {
    if (const auto known = loaded_.find(name); known != loaded_.end()) {
        // One dead object is enough to read the whole file again, which replaces its living ones
        // in `loaded_` too.
        if (std::ranges::all_of(known->second, IsAlive<Object>)) return known->second;
    }
    // `loading_` has the names still being built further up the stack. If a refers to b and b to
    // a, resolving b's reference comes back here for a, and the failed insert ends what would be
    // endless recursion.
    if (!loading_.insert(name).second) throw Error(fmt::format("\"{}\" refers to itself", name));
    const ScopeExit done([&] { loading_.erase(name); });

    const std::string& file = index_.fileOf.at(name);
    // Taken out, so a preparation serves one load; a later reread goes to the archive again.
    auto ready = prepared_.extract(name);
    const PreparedAsset prepared = ready ? ready.mapped() : Prepare(*index_.archive, name, file);
    // Finishing may re-enter this method for other names. `loaded_` is written only after it
    // succeeds, so a failure leaves no half-made entry.
    Objects objects = NamingFailure(index_.archive->PathOf(file), [&] {
        return prepared.finish(
            [this](const AssetReference& other) { return Resolve(other, this); });
    });
    // Releasing an asset goes by its name, so that is the file's whatever the content says.
    for (const auto& object : objects) {
        if (auto* asset = dynamic_cast<Asset*>(object.get())) asset->name = FileNameOf(name);
    }
    return loaded_[name] = std::move(objects);
}

Routine Bundle::LoadAsync(std::string name, const Type* type, std::shared_ptr<Object>& loaded) {
    // Keeps the bundle in existence across the waits, even if the caller lets go of it.
    const std::shared_ptr<Bundle> self = Share<Bundle>();
    const std::int64_t firstFrame = Time::Frame();
    std::set<std::string> visited;
    loaded = nullptr;
    try {
        co_await PrepareAsync(self, name, visited);
    } catch (const Error& failure) {
        Log::Error(failure.what());
        co_return;
    }
    // If all was prepared or loaded before, nothing above has waited, and the promised frame is
    // spent here.
    if (Time::Frame() == firstFrame) co_await NextFrame{};
    // After a Close the index is empty, so this finds nothing and gives null.
    loaded = Load(name, type);
}

Routine Bundle::PrepareAsync(std::shared_ptr<Bundle> bundle, std::string name,
                             std::set<std::string>& visited) {
    const Index& index = bundle->index_;
    // A sprite without a file of its own is prepared by way of its atlas.
    if (!index.fileOf.contains(name) && index.atlasOf.contains(name)) name = index.atlasOf.at(name);
    // Asked again after each wait: another routine may have loaded the asset, or Close may have
    // emptied the index that this refers to.
    const auto isWanted = [&] {
        return index.fileOf.contains(name) && !bundle->loaded_.contains(name);
    };
    // The whole walk shares `visited`, so needs that form a circle, or that two assets have in
    // common, are followed once.
    if (!isWanted() || !visited.insert(name).second) co_return;

    // Many may ask for sprites of one atlas in the same frame: the first prepares it for all.
    while (isWanted() && bundle->preparing_.contains(name)) co_await NextFrame{};
    if (isWanted() && !bundle->prepared_.contains(name)) {
        bundle->preparing_.insert(name);
        // Runs on failure too; otherwise those waiting in the loop above would never go on.
        const ScopeExit done([&] { bundle->preparing_.erase(name); });
        // The task owns copies of all it uses, since Close may clear the index while it runs.
        Background<PreparedAsset> preparing(
            [archive = index.archive, name, file = index.fileOf.at(name)] {
                return Prepare(*archive, name, file);
            });
        co_await preparing.Finish();
        if (isWanted()) bundle->prepared_.emplace(name, preparing.Take());
    }
    if (!isWanted()) co_return;

    // A copy, because a Load during the waits below may take the entry out of `prepared_`.
    const std::vector<std::string> needs = bundle->prepared_.at(name).needs;
    for (const std::string& need : needs) {
        const std::vector<Bundle*> holders = Holders(need, bundle.get());
        // Only the first holder prepares it. If its asset turns out not to fit the type, Resolve
        // moves on to the next holder, which then reads its file during the final Load.
        if (!holders.empty()) co_await PrepareAsync(holders[0]->Share<Bundle>(), need, visited);
    }
}

void Bundle::Close(bool withAssets) {
    // Only the first call counts: Close(true) after Close(false) destroys nothing.
    if (IsDestroyed()) return;
    MarkDestroyed();
    std::erase(OpenBundles(), this);
    index_.archive.reset();
    index_.fileOf.clear();
    index_.atlasOf.clear();
    prepared_.clear();
    // Moved out first, so `loaded_` is already empty while assets are being destroyed. Without
    // `withAssets` only the bundle's own shares are dropped.
    for (const auto& [name, objects] : std::exchange(loaded_, {})) {
        if (!withAssets) break;
        for (const auto& object : objects) DestroyAsset(*object);
    }
}

// The built-in resources are opened first, and so are asked last.
std::vector<Bundle*> Bundle::Holders(std::string_view name, Bundle* home) {
    // Home comes first, then the newest. If A (built in), B and C were opened in that order and
    // all have the name, home B gives B, C, A.
    std::vector<Bundle*> holders;
    if (home && home->Contains(name)) holders.push_back(home);
    // What is built in stays for good, so it must not hold on to what a bundle may take away.
    if (home && home == BuiltIn().get()) return holders;
    std::copy_if(OpenBundles().rbegin(), OpenBundles().rend(), std::back_inserter(holders),
                 [&](const Bundle* bundle) { return bundle != home && bundle->Contains(name); });
    return holders;
}

// What a reference from `home` could name: its assets and sprites, and those of the bundles that
// it may look in.
std::vector<std::string> Bundle::NamesFoundFrom(Bundle* home) {
    std::vector<std::string> names;
    const auto add = [&](const Bundle& bundle) {
        for (const auto& entry : bundle.index_.fileOf) names.push_back(entry.first);
        for (const auto& entry : bundle.index_.atlasOf) names.push_back(entry.first);
    };
    if (home) add(*home);
    if (home && home == BuiltIn().get()) return names;
    for (const Bundle* bundle : OpenBundles()) {
        if (bundle != home) add(*bundle);
    }
    return names;
}

std::shared_ptr<Object> Bundle::Resolve(const AssetReference& reference, Bundle* home) {
    const std::vector<Bundle*> holders = Holders(reference.name, home);
    // An asset of the wrong type lets the next holder try, but one that cannot be read throws out
    // of the loop.
    for (Bundle* bundle : holders) {
        if (auto asset = bundle->Read(reference.name, reference.type)) return asset;
    }
    // A reference that names its atlas may miss for now: it gets a late sprite, provided that a
    // Sprite suits the wanted type.
    if (!reference.atlas.empty() && (!reference.type || TypeOf<Sprite>().Is(*reference.type))) {
        return SpriteAtlas::LateSprite(reference.atlas, reference.name);
    }
    // Testing the type here also keeps the last throw from reading a null one.
    if (holders.empty() || !reference.type) {
        throw Error(fmt::format("there is no asset \"{}\"{}", reference.name,
                                DidYouMean(reference.name, NamesFoundFrom(home))));
    }
    throw Error(fmt::format("the asset \"{}\" is not a {}", reference.name, reference.type->name));
}

namespace {

// A script's miss would otherwise surface only at the next call, as a nil with no name.
void WarnOfMissingResource(const std::string& name, const Type* type) {
    const std::vector<std::string> known =
        BuiltIn() ? BuiltIn()->AssetNames() : std::vector<std::string>{};
    // True if the name is there but not as the class asked for; the message then names the class
    // and suggests no other names.
    const bool exists = type && std::ranges::find(known, name) != known.end();
    const std::string place = Resources::askingPlace();
    Log::Warning(fmt::format(
        "\"{}\" is no built-in resource{}{}{}", name, exists ? " of class " + type->name : "",
        place.empty() ? "" : ", asked for at " + place, exists ? "" : DidYouMean(name, known)));
}

}  // namespace

void Resources::Describe(Class<Resources>& c) {
    c.Summary("The assets that come with every app and with the app itself, by their paths.")
        .Static(
            "Load",
            [](const std::string& name, const Type* type) {
                // Only this described Load warns; C++ callers of Resources::Load just get null.
                std::shared_ptr<Object> asset = Load(name, type);
                if (!asset) WarnOfMissingResource(name, type);
                return asset;
            },
            "loads a built-in asset by its path, such as \"shaders/blur\", of a class if one is "
            "given; nil, with a warning that names the path and the nearest one that exists, if "
            "there is none such")
        .Static("LoadAll", &LoadAll, "every built-in asset of a class in a folder and below it");
}

Bundle& Resources::Mount(std::shared_ptr<const Archive> files) {
    const auto unmount = [] {
        // Emptied before the old bundle closes, so whatever runs during its destruction finds no
        // built-in resources.
        if (const auto old = std::exchange(BuiltIn(), nullptr)) old->Close(true);
    };
    unmount();
    // If the index throws, nothing is mounted, as the old bundle is gone by now.
    BuiltIn() = std::make_shared<Bundle>(Bundle::Index(std::move(files)));
    Frame::Listen(FramePhase::Shutdown, unmount);
    return *BuiltIn();
}

std::shared_ptr<Object> Resources::Load(const std::string& name, const Type* type) {
    return BuiltIn() ? BuiltIn()->Load(name, type) : nullptr;
}

std::vector<std::shared_ptr<Object>> Resources::LoadAll(std::string_view folder, const Type* type) {
    std::vector<std::shared_ptr<Object>> assets;
    if (!BuiltIn()) return assets;
    for (const std::string& name : BuiltIn()->AssetNames()) {
        if (!name.starts_with(JoinPath(folder, ""))) continue;
        // Gives at most one object for each name; what does not fit or cannot be read is skipped.
        if (auto asset = Load(name, type)) assets.push_back(std::move(asset));
    }
    return assets;
}

}  // namespace tarvo::engine
