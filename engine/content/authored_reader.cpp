/*
 * Turns authored JSON into the members of objects, guided by what reflection says of their types.
 * Fill goes through an object's members and has Read make a value of the shape that each setter
 * takes; Read calls itself for lists and maps, and ReadObject for objects, which are references
 * into the scene, assets, or records that Fill fills in turn. A `place` such as "items[2].color"
 * grows along the way, so that the Error which ends a failed read says where it was. AssetsNamedIn
 * walks the same JSON without types and resolves nothing.
 */
#include "engine/content/authored_reader.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/near_names.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene_object.h"

namespace tarvo::engine {
namespace {

using Keys = std::initializer_list<std::string_view>;

[[noreturn]] void RefuseValue(const Json& json, std::string_view expected,
                              const std::string& place) {
    // Shows at most 60 characters of the value, so a large one does not swamp the message.
    AuthoredReader::Refuse(place, fmt::format("expected {}, got {:.60}", expected, ToText(json)));
}

bool IsAmong(std::string_view key, Keys keys) { return std::ranges::count(keys, key) > 0; }

void AllowOnly(const Json& json, Keys keys, const std::string& place) {
    for (const auto& entry : json.items()) {
        if (IsAmong(entry.key(), keys)) continue;
        const std::vector<std::string> known(keys.begin(), keys.end());
        AuthoredReader::Refuse(place, fmt::format("unknown key \"{}\"{}", entry.key(),
                                                  DidYouMean(entry.key(), known)));
    }
}

// What a template may say of an object of the type, besides `otherKeys`.
std::vector<std::string> KeysOf(const Type& type, Keys otherKeys) {
    std::vector<std::string> keys(otherKeys.begin(), otherKeys.end());
    for (const Member* member : type.AuthoredMembers()) keys.emplace_back(member->name);
    return keys;
}

std::string TextAt(const Json& json, const char* key, const std::string& place) {
    // A missing key reads as empty text, which is how "atlas" can be left out. The test must come
    // first: on a const Json, [] needs a key that exists.
    if (!json.contains(key)) return "";
    if (!json[key].is_string())
        RefuseValue(json[key], "string", AuthoredReader::PlaceOf(place, key));
    return json[key].get<std::string>();
}

Value ReadInteger(const Json& json, const Shape& shape, const std::string& place) {
    // An enumeration may also be given as its number, if the shape admits it.
    if (json.is_number_integer() && shape.Admits(json.get<std::int64_t>())) {
        return json.get<std::int64_t>();
    }
    if (!shape.type) {
        RefuseValue(json, fmt::format("an integer from {} to {}", shape.min, shape.max), place);
    }
    // Collected while the search passes them, so that a search that fails has the whole list for
    // its message.
    std::string names;
    for (const Type::Enumerator& enumerator : shape.type().enumerators) {
        if (json.is_string() && json.get<std::string>() == enumerator.name) return enumerator.value;
        names += fmt::format("{}\"{}\"", names.empty() ? "" : ", ", enumerator.name);
    }
    RefuseValue(json, "one of " + names, place);
}

// A colour may leave out its alpha, and a Vector3 its z.
Value ReadFloats(const Json& json, Kind kind, const std::string& place) {
    const std::size_t most = FloatCount(kind);
    const std::size_t least = kind == Kind::Color || kind == Kind::Vector3 ? most - 1 : most;
    if (!json.is_array() || json.size() < least || json.size() > most ||
        !std::all_of(json.begin(), json.end(), [](const Json& item) { return item.is_number(); })) {
        RefuseValue(json, fmt::format("{} as {} numbers", NameOf(kind), most), place);
    }
    // What is left out keeps these values: a colour [1, 0, 0] gets alpha 1, and a Vector3 [2, 3]
    // gets z 0.
    Value::Floats floats{0, 0, 0, kind == Kind::Color ? 1.0f : 0.0f};
    for (std::size_t i = 0; i < json.size(); ++i) floats[i] = json[i].get<float>();
    return {kind, floats};
}

Kind NaturalKind(const Json& json) {
    if (json.is_number()) return json.is_number_integer() ? Kind::Integer : Kind::Number;
    // Whatever is neither a number nor a boolean counts as text, so a list or an object given for
    // Kind::Any fails Read's test for a string and is refused.
    return json.is_boolean() ? Kind::Bool : Kind::Text;
}

void CollectAssets(const Json& json, std::vector<std::string>& names) {
    // Ends the recursion: a loop over a plain value would give that value itself, again and again.
    if (!json.is_structured()) return;
    if (json.is_object() && json.contains("asset") && json["asset"].is_string()) {
        names.push_back(json["asset"].get<std::string>());
    }
    // Goes into an object that named an asset as well, and keeps names that come up twice.
    for (const Json& item : json) CollectAssets(item, names);
}

}  // namespace

void AuthoredReader::Refuse(const std::string& place, std::string_view reason) {
    throw Error(fmt::format("{}{}{}", place, place.empty() ? "" : ": ", reason));
}

std::string AuthoredReader::PlaceOf(const std::string& place, std::string_view key) {
    // At the top the place is empty, so the first key stands without a dot: "size", then "size.x".
    return fmt::format("{}{}{}", place, place.empty() ? "" : ".", key);
}

std::string AuthoredReader::PlaceOf(const std::string& place, std::size_t index) {
    return fmt::format("{}[{}]", place, index);
}

const Type& AuthoredReader::TypeNamedBy(const Json& json, const std::string& place) {
    if (!json.is_object() || !json.contains("type"))
        RefuseValue(json, "an object with a \"type\"", place);
    const std::string name = TextAt(json, "type", place);
    const Type* const type = FindType(name);
    if (!type) {
        std::vector<std::string> known;
        for (const Type* other : RegisteredTypes()) known.push_back(other->name);
        // The registered names are gathered only on this path, for the suggestion.
        Refuse(place, fmt::format("unknown type \"{}\"{}", name, DidYouMean(name, known)));
    }
    return *type;
}

void AuthoredReader::Fill(Object& object, const Json& json, const std::string& place,
                          Keys otherKeys) const {
    const Type& type = object.GetType();
    if (!json.is_object()) RefuseValue(json, "the members of " + type.name, place);
    // All keys are tested before a member is set, so a misspelt one leaves the object untouched.
    // Those in `otherKeys` are the caller's to read.
    for (const auto& entry : json.items()) {
        if (IsAmong(entry.key(), otherKeys) || type.FindAuthored(entry.key())) continue;
        Refuse(place, fmt::format("unknown key \"{}\" for {}{}", entry.key(), type.name,
                                  DidYouMean(entry.key(), KeysOf(type, otherKeys))));
    }
    // Follows the type's order and not the file's, so setters run in the same order however the
    // keys are arranged. A member that is not given keeps the value it has.
    for (const Member* member : type.AuthoredMembers()) {
        const auto given = json.find(member->name);
        if (given == json.end() || IsAmong(member->name, otherKeys)) continue;
        const std::string at = PlaceOf(place, member->name);
        // The parameter of the setter says which shape the JSON must have.
        const Value value = Read(*given, *member->set.parameters[0], at);
        // A setter's Error does not know its place, so it is added here. Read stays outside, as
        // its errors name theirs already and would name it twice.
        try {
            member->set(&object, &value);
        } catch (const Error& refusal) {
            Refuse(at, refusal.what());
        }
    }
}

Value AuthoredReader::Read(const Json& json, const Shape& shape, const std::string& place) const {
    // Null is an empty value where the shape allows it; elsewhere it goes on and is refused like
    // any wrong value.
    if (json.is_null() && shape.nullable) return {};
    switch (const Kind kind = shape.kind == Kind::Any ? NaturalKind(json) : shape.kind) {
        case Kind::Bool:
            if (json.is_boolean()) return json.get<bool>();
            break;
        case Kind::Integer:
            // Where anything goes, the shape has no integer range to test against, so that of a
            // 64-bit integer stands in.
            return ReadInteger(json, kind == shape.kind ? shape : Convert<std::int64_t>::shape,
                               place);
        case Kind::Number:
            // Takes whole numbers too: 3 reads as 3.0.
            if (json.is_number()) return json.get<double>();
            break;
        case Kind::Text:
            if (json.is_string()) return json.get<std::string>();
            break;
        case Kind::Bytes:
            if (json.is_string()) return ToValue(ToBytes(json.get<std::string>()));
            break;
        case Kind::Object: return ReadObject(json, shape.type(), place);
        case Kind::List: {
            if (!json.is_array()) break;
            Value::List items;
            for (const Json& item : json) {
                // The size before the item is added is its index, so the third is at "[2]".
                items.push_back(Read(item, *shape.element, PlaceOf(place, items.size())));
            }
            return Value(std::move(items));
        }
        case Kind::Map: {
            if (!json.is_object()) break;
            Value::Map entries;
            for (const auto& [key, item] : json.items()) {
                entries.emplace_back(key, Read(item, *shape.element, PlaceOf(place, key)));
            }
            return Value(std::move(entries));
        }
        default:
            if (IsFloats(kind)) return ReadFloats(json, kind, place);
    }
    // Each case that did not fit its JSON breaks out to here.
    RefuseValue(json, shape.Name(), place);
}

Value AuthoredReader::ReadObject(const Json& json, const Type& type,
                                 const std::string& place) const {
    if (!json.is_object()) RefuseValue(json, type.name, place);
    // These two keys come before the type's own members: an object with either is a reference. If
    // it has both, ReadRef refuses "asset" as an unknown key.
    if (json.contains("ref")) return ReadRef(json, type, place);
    if (json.contains("asset")) return ReadAsset(json, type, place);
    // A component belongs to a scene object, so it cannot be written out in place; nor can a type
    // that has no way to create one.
    if (!type.create || type.Is(TypeOf<Component>())) {
        RefuseValue(json, "a \"ref\" or an \"asset\" for " + type.name, place);
    }
    const std::shared_ptr<Object> record = type.create();
    Fill(*record, json, place);
    // After Fill, so that OnLoaded sees the fields that were given.
    if (auto* asset = dynamic_cast<Asset*>(record.get())) asset->OnLoaded();
    return Value(record);
}

// Where a component is wanted, the object alone says enough.
Value AuthoredReader::ReadRef(const Json& json, const Type& type, const std::string& place) const {
    AllowOnly(json, {"ref", "type"}, place);
    const std::string path = TextAt(json, "ref", place);
    // Without a root there is nothing to search, and every "ref" is refused.
    const Transform* const at = root_ ? root_->GetTransform().Find(path) : nullptr;
    if (!at) Refuse(place, fmt::format("there is no object at \"{}\"", path));

    // A "type" in the JSON decides; without one it is the component that the member wants, or else
    // the scene object itself.
    const Type& wanted = json.contains("type")          ? TypeNamedBy(json, place)
                         : type.Is(TypeOf<Component>()) ? type
                                                        : TypeOf<SceneObject>();
    Object* target = &at->GetSceneObject();
    if (&wanted != &TypeOf<SceneObject>()) target = at->GetSceneObject().GetComponent(wanted);
    if (!target) Refuse(place, fmt::format("\"{}\" has no {}", path, wanted.name));
    // A "type" in the JSON can name something that the member does not take, so what was found is
    // tested against the member's own type. A subclass passes.
    if (!target->GetType().Is(type)) {
        Refuse(place, fmt::format("expected {}, got {}", type.name, target->GetType().name));
    }
    return ToValue(target);
}

// Where a component is wanted, the asset is a template that has one on its root.
Value AuthoredReader::ReadAsset(const Json& json, const Type& type,
                                const std::string& place) const {
    AllowOnly(json, {"asset", "type", "atlas"}, place);
    const Type& wanted = json.contains("type") ? TypeNamedBy(json, place) : type;
    // Tested before the resolver is called, so that a wrong type is refused without asking for the
    // asset.
    if (!wanted.Is(type)) Refuse(place, fmt::format("expected {}, got {}", type.name, wanted.name));
    const bool wantsComponent = wanted.Is(TypeOf<Component>());
    // A component is no asset by itself, so the resolver is asked for the template that carries
    // it.
    const AssetReference reference{TextAt(json, "asset", place),
                                   wantsComponent ? &TypeOf<SceneObject>() : &wanted,
                                   TextAt(json, "atlas", place)};
    // The resolver's errors, and the two thrown here, get their place in the catch. The reference
    // is read before the try, because TextAt names the place itself.
    try {
        const std::shared_ptr<Object> asset = resolve_(reference);
        if (!asset) throw Error(fmt::format("there is no asset \"{}\"", reference.name));
        if (!wantsComponent) return Value(asset);
        // The cast relies on the resolver to give the type it was asked for, here a SceneObject,
        // or to throw.
        Component* const component = static_cast<SceneObject&>(*asset).GetComponent(wanted);
        if (!component) throw Error(fmt::format("\"{}\" has no {}", reference.name, wanted.name));
        return ToValue(component);
    } catch (const Error& failure) {
        Refuse(place, failure.what());
    }
}

std::vector<std::string> AssetsNamedIn(const Json& json) {
    std::vector<std::string> names;
    CollectAssets(json, names);
    return names;
}

}  // namespace tarvo::engine
