// How scripts reach the parts of a template: its author lists them under names.
#pragma once

#include <map>

#include "engine/reflect/value.h"
#include "framework/core/prelude.h"

namespace tarvo {

class ReferGameObjects : public Component {
public:
    static void Describe(Class<ReferGameObjects>& c);

    // The first of that name. An unknown name is a warning and gives null; a known one without a
    // place in `monos`, as after the teardown, is an Error.
    Object* Get(const std::string& n) const;
    template <class T>
    T* Get(const std::string& n) const {
        return dynamic_cast<T*>(Get(n));
    }
    bool HasKey(const std::string& key) const;
    int Length() const { return monos ? static_cast<int>(monos->size()) : 0; }

    // A store for scripts, which outlasts the teardown.
    void SaveCache(const std::string& k, const Value& v);
    Value GetCache(const std::string& k) const;

    // The teardown: it drops the references, and leaves alone what they refer to.
    void Destroy();
    void OnDestroy() override { Destroy(); }

    // Parallel.
    std::vector<std::string> names;
    std::optional<std::vector<Ref<Object>>> monos = std::vector<Ref<Object>>();
    bool isDestroyed = false;

private:
    // What the scene owns is not kept alive from here: two views may well store each other.
    struct Stored {
        Value value;
        Ref<Object> inScene;
    };
    std::map<std::string, Stored> cache;
};

struct VantuUtils {
    static void Destroy_ReferGameObject(ReferGameObjects& referObjs);
};

struct ReferHashMapKeyValue : Object {
    static void Describe(Class<ReferHashMapKeyValue>& c);

    static inline std::vector<std::string> allTypeString{"string", "int", "float", "bool"};

    std::string type = "string";
    std::string key = "tmp";
    std::string stringValue = "tmp";
    float floatValue = 0;
    int intValue = 0;
    bool boolValue = false;
};

// Named constants for scripts.
class ReferHashMap final : public Component {
public:
    static void Describe(Class<ReferHashMap>& c);

    // The integer of an "int" entry. Every other type gives its text, which content relies on.
    // The first call fixes which entries there are.
    Value Get(const std::string& n);

    std::vector<std::shared_ptr<ReferHashMapKeyValue>> values;

private:
    std::optional<std::map<std::string, std::shared_ptr<ReferHashMapKeyValue>>> cache;
};

}  // namespace tarvo
