/*
 * Turns JSON into dormant trees of scene objects or into data assets, and copies such trees.
 * Building and copying a tree both take two passes: the first makes the objects and components and
 * queues the components, and the second fills those components once whatever they may refer to in
 * the tree exists. The root starts as a template and is destroyed if either pass throws. For a
 * file, PrepareJsonAsset parses the text and lists the assets it names, and building waits until
 * its finish function is given a resolver.
 */
#include "engine/content/object_template.h"

#include <unordered_map>

#include "engine/base/files.h"
#include "engine/base/scope_exit.h"
#include "engine/content/authored_reader.h"
#include "engine/reflect/class.h"
#include "engine/scene/scene.h"

namespace tarvo::engine {
namespace {

using Reader = AuthoredReader;

// Made on first use, so a static initializer in another file can already set it. While it is
// empty, FillComponents checks nothing.
TemplateCheck& Check() {
    static TemplateCheck check;
    return check;
}

// Makes a root that stays dormant while `build` works on it, and is gone again if that fails.
template <class Build>
SceneObject& BuildDormant(Build build) {
    SceneObject& root = SceneObject::Create("Object");
    root.SetTemplate(true);
    bool built = false;
    // Stands between the making of the root and the call of `build`, so that an exception from
    // `build` unwinds through it. It reads the flag by reference at the end of the scope.
    const ScopeExit discard([&] {
        if (!built) DestroyNow(root);
    });
    build(root);
    built = true;
    return root;
}

// References may point anywhere in the tree, so all of it is made before any member is read.
class TemplateBuilder {
public:
    TemplateBuilder(SceneObject& root, const AssetResolver& resolve) : reader_(resolve, &root) {}

    // Goes depth first, with an object's components before its children, and queues the components
    // in that order. The keys listed for Fill are those that this method reads itself. `place`
    // grows on the way down, to `children[0].components[1]` for the second component of the root's
    // first child.
    void MakeTree(SceneObject& object, const Json& json, const std::string& place) {
        reader_.Fill(object, json, place, {"layer", "rect", "transform", "components", "children"});
        if (json.contains("layer"))
            ReadLayer(object, json["layer"], Reader::PlaceOf(place, "layer"));
        ReadPlacement(object.GetTransform(), json, place);
        ForEach(json, "components", place, [&](const Json& item, const std::string& at) {
            const Type& type = Reader::TypeNamedBy(item, at);
            if (!type.create || !type.Is(TypeOf<Component>())) {
                Reader::Refuse(at, type.name + " is not a component that can be added");
            }
            unfilled_.push_back({&object.AddComponent(type), &item, at});
        });
        ForEach(json, "children", place, [&](const Json& item, const std::string& at) {
            SceneObject& child = SceneObject::Create("Object", &object.GetTransform());
            // Set before the child's own JSON is read, so the parent's layer is a default: under a
            // parent on layer 5, a child without a "layer" gets 5, and one with "layer": 8 gets 8
            // and hands that on to its own children.
            child.SetLayer(object.Layer());
            MakeTree(child, item, at);
        });
    }

    // The check has a loop of its own, so that it sees the other components of the tree filled in
    // too, whatever their order.
    void FillComponents() const {
        for (const auto& [component, json, place] : unfilled_) {
            reader_.Fill(*component, *json, place, {"type"});
        }
        if (!Check()) return;
        for (const auto& [component, json, place] : unfilled_) Check()(*component, place);
    }

private:
    struct Unfilled {
        Component* component;
        // Points into the parsed document, which has to outlive the builder.
        const Json* json;
        std::string place;
    };

    // A missing key counts as an empty list, but a null or a single object under the key is
    // refused.
    template <class Visit>
    static void ForEach(const Json& json, const char* key, const std::string& place, Visit visit) {
        if (!json.contains(key)) return;
        const std::string at = Reader::PlaceOf(place, key);
        if (!json[key].is_array()) Reader::Refuse(at, "expected a list");
        for (std::size_t i = 0; i < json[key].size(); ++i)
            visit(json[key][i], Reader::PlaceOf(at, i));
    }

    // A string is taken as a layer's name, even if it is made of digits; anything else has to read
    // as an integer from 0 to 31.
    void ReadLayer(SceneObject& object, const Json& json, const std::string& place) const {
        if (json.is_string()) return object.SetLayer(LayerNamed(json.get<std::string>()));
        constexpr Shape kNumber{.kind = Kind::Integer, .min = 0, .max = 31};
        object.SetLayer(static_cast<int>(reader_.Read(json, kNumber, place).AsInteger()));
    }

    // Only an object that has a "transform" and no "rect" goes without a rectangle.
    void ReadPlacement(Transform& transform, const Json& json, const std::string& place) const {
        if (json.contains("rect") || !json.contains("transform"))
            transform.SetAnchoredPosition({0, 0});
        // Comes after the position is zeroed, so that what the JSON gives replaces the zeros.
        for (const char* key : {"rect", "transform"}) {
            if (json.contains(key)) reader_.Fill(transform, json[key], Reader::PlaceOf(place, key));
        }
    }

    Reader reader_;
    std::vector<Unfilled> unfilled_;
};

SceneObject& BuildTemplate(const Json& json, const AssetResolver& resolve, std::string_view name) {
    return BuildDormant([&](SceneObject& root) {
        root.SetName(std::string(name));
        TemplateBuilder builder(root, resolve);
        builder.MakeTree(root, json, "");
        builder.FillComponents();
    });
}

// The type is tested before anything is made, which also makes the static cast below valid.
// OnLoaded runs last, when the members have their values.
std::shared_ptr<Object> BuildDataAsset(const Json& json, const AssetResolver& resolve) {
    const Type& type = Reader::TypeNamedBy(json, "");
    if (!type.create || !type.Is(TypeOf<Asset>())) throw Error(type.name + " is not a data asset");
    const auto asset = std::static_pointer_cast<Asset>(type.create());
    Reader(resolve).Fill(*asset, json, "", {"type"});
    asset->OnLoaded();
    return asset;
}

// Copies one tree: call CopyTree on the root, then FillComponents once. Filling any earlier would
// leave a reference to a later sibling pointing at the original, as its copy would not be in the
// map yet.
class Cloner {
public:
    void CopyTree(const SceneObject& original, SceneObject& copy) {
        copy.SetName(original.Name());
        copy.SetActive(original.IsActive());
        copy.SetLayer(original.Layer());
        copy.GetTransform().CopyPlacement(original.GetTransform());
        copies_[&original] = &copy;
        // The transform has its own entry because a member may refer to it instead of to its
        // object.
        copies_[&original.GetTransform()] = &copy.GetTransform();
        for (const auto& component : original.Components().subspan(1)) {
            // Parts about to be destroyed are left out, unless the object itself is doomed: then
            // they are copied too, or the copy would come out without them.
            if (component->IsDoomed() && !original.IsDoomed()) continue;
            Component& twin = copy.AddComponent(component->GetType());
            copies_[component.get()] = &twin;
            unfilled_.emplace_back(component.get(), &twin);
        }
        for (const Transform* child : original.GetTransform().Children()) {
            if (child->IsDoomed() && !original.IsDoomed()) continue;
            CopyTree(child->GetSceneObject(), SceneObject::Create("", &copy.GetTransform()));
        }
    }

    void FillComponents() {
        for (const auto& [original, copy] : unfilled_) CopyMembers(*original, *copy);
    }

private:
    // Both objects must be of the same type, as the original's members are used to write to the
    // copy. Members that are not authored keep what a new object starts with.
    void CopyMembers(Object& original, Object& copy) {
        for (const Member* member : original.GetType().AuthoredMembers()) {
            const Value value = Copy(member->get(&original));
            member->set(&copy, &value);
        }
    }

    // Rebuilds lists and maps at any depth in values of its own. A list of a component in the tree
    // and an asset becomes a list of the component's copy and the same asset. A map's keys stay as
    // they are.
    Value Copy(const Value& value) {
        if (value.GetKind() == Kind::Object) return CopyObject(value);
        if (value.GetKind() == Kind::List) {
            Value::List items = value.AsList();
            for (Value& item : items) item = Copy(item);
            return Value(std::move(items));
        }
        if (value.GetKind() == Kind::Map) {
            Value::Map entries = value.AsMap();
            for (auto& entry : entries) entry.second = Copy(entry.second);
            return Value(std::move(entries));
        }
        return value;
    }

    // Assets and objects outside the tree are shared; records belong to their component.
    Value CopyObject(const Value& value) {
        Object& object = value.AsObject();
        // Has to come before the test below, which would hand back a component of the tree as the
        // original.
        if (const auto copy = copies_.find(&object); copy != copies_.end())
            return ToValue(copy->second);
        const Type& type = object.GetType();
        if (!type.create || value.As<Asset>() || value.As<Component>()) return value;
        // Records do not enter the map, so a record that two members share becomes two.
        const std::shared_ptr<Object> record = type.create();
        CopyMembers(object, *record);
        return Value(record);
    }

    std::unordered_map<const Object*, Object*> copies_;
    std::vector<std::pair<Component*, Component*>> unfilled_;
};

}  // namespace

// Replaces the earlier check; an empty one turns checking off.
void SetTemplateCheck(TemplateCheck check) { Check() = std::move(check); }

SceneObject& ReadTemplate(std::string_view json, const AssetResolver& resolve) {
    return BuildTemplate(ParseJson(json), resolve, "Object");
}

namespace {

// An object that is no template is most often data that was meant for the scripts.
constexpr std::string_view kShippingData =
    " (an object at the top of a .json is a template, or a data asset if it has a \"type\"; data "
    "for the scripts ships as a TextAsset with an array at the top, or in a file of another "
    "extension, such as .txt)";

std::shared_ptr<Object> BuildJsonAsset(const Json& json, const AssetResolver& resolve,
                                       std::string_view name) {
    const bool isData = json.contains("type");
    try {
        return isData ? BuildDataAsset(json, resolve)
                      : BuildTemplate(json, resolve, name).Share<Object>();
    } catch (const Error& refusal) {
        // A view into the caught error's text, valid until this handler ends.
        const std::string_view reason = refusal.what();
        // A key of the top object, which has no place in front of its reason, and no typo.
        const bool meantAsData = reason.starts_with("unknown key \"") &&
                                 reason.find("; did you mean") == std::string_view::npos &&
                                 (!isData || json["type"] == TypeOf<TextAsset>().name);
        if (!meantAsData) throw;
        throw Error(std::string(reason) + std::string(kShippingData));
    }
}

}  // namespace

PreparedAsset PrepareJsonAsset(AssetFile file) {
    Json json = ParseJson(DecodeText(file.bytes));
    if (!json.is_object()) return PrepareText(std::move(file));
    // The names are gathered before the next statement moves the document into the closure, which
    // keeps it and the file's name until the assets are there.
    PreparedAsset prepared{.needs = AssetsNamedIn(json)};
    prepared.finish = [json = std::move(json), name = file.name](const AssetResolver& resolve) {
        return std::vector{BuildJsonAsset(json, resolve, FileNameOf(name))};
    };
    return prepared;
}

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    SceneObject& copy = BuildDormant([&](SceneObject& root) {
        Cloner cloner;
        cloner.CopyTree(original, root);
        cloner.FillComponents();
        // Attached only after copying, so that `parent` may lie within the original: attached
        // earlier, the copy would be among the children still being copied.
        root.GetTransform().SetParent(parent, false);
    });
    copy.SetTemplate(false);
    return copy;
}

}  // namespace tarvo::engine
