// An open archive of assets. Each is loaded once and then shared. An asset that names another finds
// it in its own bundle, in any other that is open, or among the built-in resources.
#pragma once

#include <map>
#include <set>

#include "engine/base/callback.h"
#include "engine/content/archive.h"
#include "engine/content/asset_format.h"
#include "engine/scene/routine.h"

namespace tarvo::engine {

template <class T>
const Type& TypeOf();

class Bundle final : public Object {
public:
    // What opening finds out; it can be made on any thread.
    struct Index {
        explicit Index(std::shared_ptr<const Archive> files);

        std::shared_ptr<const Archive> archive;
        // The file of each asset, and the atlas of each sprite that is in one.
        std::map<std::string, std::string, std::less<>> fileOf;
        std::map<std::string, std::string, std::less<>> atlasOf;
    };

    static void Describe(Class<Bundle>& c);

    // A file that is missing or damaged is logged and gives null.
    static std::shared_ptr<Bundle> Open(const std::string& path);
    static Routine OpenAsync(std::string path, std::shared_ptr<Bundle>& opened);
    // Without the built-in resources.
    static int OpenCount();

    explicit Bundle(Index index);
    Bundle(const Bundle&) = delete;
    ~Bundle() override;

    bool Contains(std::string_view name) const;
    std::vector<std::string> AssetNames() const;
    // The assets that one of this bundle's names directly.
    std::vector<std::string> NeedsOf(const std::string& name) const;

    // Null if there is no asset of that name and type; without a type any will do. One that cannot
    // be read is logged and gives null.
    std::shared_ptr<Object> Load(const std::string& name, const Type* type = nullptr);
    // The same, with the reading and decoding of all that it needs done off the main thread. It
    // takes at least a frame, and gives null if the bundle is closed meanwhile.
    Routine LoadAsync(std::string name, const Type* type, std::shared_ptr<Object>& loaded);
    // As Load, but an asset that cannot be read is an Error.
    std::shared_ptr<Object> Read(const std::string& name, const Type* type);

    // The assets that were loaded are destroyed too, or left to those who hold them.
    void Close(bool withAssets);

    // Finds an asset as a reference in a file does, starting with `home` if there is one.
    static std::shared_ptr<Object> Resolve(const AssetReference& reference, Bundle* home = nullptr);

private:
    using Objects = std::vector<std::shared_ptr<Object>>;

    static std::vector<Bundle*> Holders(std::string_view name, Bundle* home);
    static std::vector<std::string> NamesFoundFrom(Bundle* home);
    static Routine PrepareAsync(std::shared_ptr<Bundle> bundle, std::string name,
                                std::set<std::string>& visited);

    const Objects& ObjectsOf(const std::string& name);

    Index index_;
    std::map<std::string, PreparedAsset> prepared_;
    std::map<std::string, Objects> loaded_;
    std::set<std::string> preparing_;
    std::set<std::string> loading_;
};

// The assets that are installed with the app. They stay loaded until it quits.
class Resources {
public:
    static void Describe(Class<Resources>& c);

    // Where in the scripts a load was asked for ("ui.main:12"), for the warning of a miss; set by
    // the script host.
    static inline Callback<std::string()> askingPlace;

    static Bundle& Mount(std::shared_ptr<const Archive> files);

    // Names include their folders: "shaders/blur". Null as for Bundle::Load.
    static std::shared_ptr<Object> Load(const std::string& name, const Type* type = nullptr);
    // Every asset of a type in a folder and below, by name.
    static std::vector<std::shared_ptr<Object>> LoadAll(std::string_view folder, const Type* type);

    // These need engine/reflect/class.h.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::static_pointer_cast<T>(Load(name, &TypeOf<T>()));
    }
};

}  // namespace tarvo::engine
