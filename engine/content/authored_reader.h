// Fills described objects in from JSON. Whatever does not fit is an Error that names the place, as
// in `children[0].components[1].color`.
#pragma once

#include <initializer_list>
#include <string>

#include "engine/content/asset_format.h"
#include "engine/content/json.h"
#include "engine/reflect/type.h"

namespace tarvo::engine {

class SceneObject;

class AuthoredReader {
public:
    // `root` is what a { "ref": path } counts from; without it there can be none.
    explicit AuthoredReader(AssetResolver resolve, SceneObject* root = nullptr)
        : resolve_(std::move(resolve)), root_(root) {}

    // Sets the authored members that `json` names, in the order of the class's description.
    void Fill(Object& object, const Json& json, const std::string& place,
              std::initializer_list<std::string_view> otherKeys = {}) const;

    Value Read(const Json& json, const Shape& shape, const std::string& place) const;

    // The registered class that the "type" key names.
    static const Type& TypeNamedBy(const Json& json, const std::string& place);

    [[noreturn]] static void Refuse(const std::string& place, std::string_view reason);
    static std::string PlaceOf(const std::string& place, std::string_view key);
    static std::string PlaceOf(const std::string& place, std::size_t index);

private:
    Value ReadObject(const Json& json, const Type& type, const std::string& place) const;
    Value ReadRef(const Json& json, const Type& type, const std::string& place) const;
    Value ReadAsset(const Json& json, const Type& type, const std::string& place) const;

    AssetResolver resolve_;
    SceneObject* root_;
};

// The names in every { "asset": name } of a document.
std::vector<std::string> AssetsNamedIn(const Json& json);

}  // namespace tarvo::engine
