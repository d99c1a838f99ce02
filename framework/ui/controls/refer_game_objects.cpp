#include "framework/ui/controls/refer_game_objects.h"

#include <algorithm>

#include "engine/reflect/class.h"

namespace tarvo {

void ReferGameObjects::Describe(Class<ReferGameObjects>& c) {
    using Refer = ReferGameObjects;
    c.Base<Component>()
        .Field("names", &Refer::names)
        .Field("monos", &Refer::monos)
        .Field("isDestroyed", &Refer::isDestroyed, kNotAuthored)
        .Property("Length", &Refer::Length, kOutlivesObject)
        .Method("Get", [](Refer& self, const std::string& n) { return self.Get(n); })
        .Method("HasKey", &Refer::HasKey, kOutlivesObject)
        .Method("SaveCache", &Refer::SaveCache)
        .Method("GetCache", &Refer::GetCache, kOutlivesObject)
        .Method("Destroy", &Refer::Destroy, kOutlivesObject);
}

Object* ReferGameObjects::Get(const std::string& n) const {
    const auto position = std::ranges::find(names, n) - names.begin();
    if (position == std::ssize(names)) {
        Log::Warning(Name() + "ReferGameObjects : not found the key [" + n + "]");
        return nullptr;
    }
    if (position >= Length()) throw Error("\"" + Name() + "\" has no reference for the name " + n);
    return (*monos)[position].Get();
}

bool ReferGameObjects::HasKey(const std::string& key) const {
    return std::ranges::find(names, key) != names.end();
}

void ReferGameObjects::SaveCache(const std::string& k, const Value& v) {
    const bool inScene = v.As<Component>() || v.As<SceneObject>();
    cache[k] = inScene ? Stored{.inScene = v.AsObject()} : Stored{.value = v};
}

Value ReferGameObjects::GetCache(const std::string& k) const {
    const auto stored = cache.find(k);
    if (stored == cache.end()) return {};
    return stored->second.inScene ? ToValue(stored->second.inScene) : stored->second.value;
}

void ReferGameObjects::Destroy() { VantuUtils::Destroy_ReferGameObject(*this); }

void VantuUtils::Destroy_ReferGameObject(ReferGameObjects& referObjs) {
    if (referObjs.isDestroyed || !referObjs.monos) return;
    referObjs.isDestroyed = true;
    referObjs.monos.reset();
}

void ReferHashMapKeyValue::Describe(Class<ReferHashMapKeyValue>& c) {
    using Entry = ReferHashMapKeyValue;
    c.Constructor<>()
        .Field("allTypeString", &allTypeString)
        .Field("type", &Entry::type)
        .Field("key", &Entry::key)
        .Field("stringValue", &Entry::stringValue)
        .Field("floatValue", &Entry::floatValue)
        .Field("intValue", &Entry::intValue)
        .Field("boolValue", &Entry::boolValue);
}

void ReferHashMap::Describe(Class<ReferHashMap>& c) {
    c.Base<Component>().Field("values", &ReferHashMap::values).Method("Get", &ReferHashMap::Get);
}

Value ReferHashMap::Get(const std::string& n) {
    if (!cache) {
        cache.emplace();
        for (const auto& entry : values) {
            if (!entry || cache->emplace(entry->key, entry).second) continue;
            Log::Error("Duplicate ReferHashMapKeyValue Key Error " + entry->key);
        }
    }
    if (const auto found = cache->find(n); found != cache->end()) {
        const ReferHashMapKeyValue& entry = *found->second;
        if (entry.type == "int") return entry.intValue;
        if (entry.type == "string" || entry.type == "float" || entry.type == "bool") {
            return entry.stringValue;
        }
    }
    Log::Error("Cant Find ReferHashMapKeyValue Key Error " + n);
    return {};
}

}  // namespace tarvo
