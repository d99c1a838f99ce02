/*
 * Resolves names to the parts of a template through two parallel lists, and registers this lookup
 * for scripts together with a store of values and a table of constants. Get finds a name's index
 * in `names` and reads `monos` at that index, with Length as the bound. The teardown empties
 * `monos` but leaves `names` and `cache` as they are, so HasKey and GetCache go on answering after
 * it. ReferHashMap is separate: its first Get indexes the entries by key, and later calls read
 * that index.
 */
#include "framework/ui/controls/refer_game_objects.h"

#include <fmt/core.h>

#include <algorithm>

#include "engine/base/near_names.h"
#include "engine/reflect/class.h"

namespace tarvo {

void ReferGameObjects::Describe(Class<ReferGameObjects>& c) {
    using Refer = ReferGameObjects;
    c.Base<Component>()
        .Summary(
            "The parts of a template that scripts may reach, listed by its author under names, "
            "with a small store of script values beside them.")
        .Field("names", &Refer::names,
               "the names, one for each entry of monos at the same place; the first of a name "
               "counts")
        .Field("monos", &Refer::monos,
               "the objects and components that the names refer to; nil after the teardown")
        .Field("isDestroyed", &Refer::isDestroyed, kNotAuthored,
               "whether the teardown has dropped the references")
        .Property("Length", &Refer::Length, kOutlivesObject,
                  "how many references there are, 0 after the teardown")
        .Method(
            "Get", [](Refer& self, const std::string& n) { return self.Get(n); },
            "the object or component listed under a name; an unknown name logs a warning "
            "and gives nil, and a known one after the teardown is an error")
        .Method("HasKey", &Refer::HasKey, kOutlivesObject,
                "whether a name is listed, without a warning")
        .Method("SaveCache", &Refer::SaveCache,
                "stores a value under a key, in place of an earlier one; an object or component "
                "stored reads as nil once destroyed")
        .Method("GetCache", &Refer::GetCache, kOutlivesObject,
                "the value stored under a key, or nil; the store outlasts the teardown")
        .Method("Destroy", &Refer::Destroy, kOutlivesObject,
                "the teardown: drops the references, not what they refer to; runs by itself when "
                "the component is destroyed, and only once");
}

Object* ReferGameObjects::Get(const std::string& n) const {
    // The distance from the start is the index shared with `monos`. In {"icon", "title"}, "title"
    // gives 1, while a name that is not listed gives 2, the size of the list.
    const auto position = std::ranges::find(names, n) - names.begin();
    if (position == std::ssize(names)) {
        // The first part is the line that content tools look for; what follows it tells the object
        // from the class that it is glued to, and the key that was meant.
        Log::Warning(Name() + "ReferGameObjects : not found the key [" + n + "]" +
                     fmt::format(" (on the object \"{}\"{})", Name(), DidYouMean(n, names)));
        return nullptr;
    }
    // Length is 0 while `monos` is empty, so this also keeps the next line from dereferencing an
    // empty optional. It catches lists of unequal length too: with three names and two references,
    // the third name is at 2 and throws, although HasKey finds it.
    if (position >= Length()) throw Error("\"" + Name() + "\" has no reference for the name " + n);
    return (*monos)[position].Get();
}

bool ReferGameObjects::HasKey(const std::string& key) const {
    return std::ranges::find(names, key) != names.end();
}

void ReferGameObjects::SaveCache(const std::string& k, const Value& v) {
    const bool inScene = v.As<Component>() || v.As<SceneObject>();
    // The whole record is replaced and just one of its two members is filled, so nothing of an
    // earlier value under the key remains. GetCache relies on `value` being empty whenever
    // `inScene` was set.
    cache[k] = inScene ? Stored{.inScene = v.AsObject()} : Stored{.value = v};
}

Value ReferGameObjects::GetCache(const std::string& k) const {
    const auto stored = cache.find(k);
    if (stored == cache.end()) return {};
    // Once the stored object is destroyed, `inScene` tests false and the answer comes from
    // `value`, which is empty for such a record, so the script reads nil.
    return stored->second.inScene ? ToValue(stored->second.inScene) : stored->second.value;
}

void ReferGameObjects::Destroy() { VantuUtils::Destroy_ReferGameObject(*this); }

void VantuUtils::Destroy_ReferGameObject(ReferGameObjects& referObjs) {
    // Scripts may call Destroy before OnDestroy does, and the second call ends here. With `monos`
    // already empty there is nothing to drop, and `isDestroyed` keeps its value.
    if (referObjs.isDestroyed || !referObjs.monos) return;
    referObjs.isDestroyed = true;
    referObjs.monos.reset();
}

void ReferHashMapKeyValue::Describe(Class<ReferHashMapKeyValue>& c) {
    using Entry = ReferHashMapKeyValue;
    c.Summary("One named constant of a ReferHashMap.")
        .Constructor<>("an entry of type \"string\" under the key \"tmp\"")
        .Field("allTypeString", &allTypeString,
               "the four types an entry may have: \"string\", \"int\", \"float\", \"bool\"")
        .Field("type", &Entry::type,
               "which value the entry has: \"int\" gives intValue, the others give stringValue")
        .Field("key", &Entry::key, "the name the entry is found under")
        .Field("stringValue", &Entry::stringValue,
               "the text that a \"string\", \"float\" or \"bool\" entry gives")
        .Field("floatValue", &Entry::floatValue, "carried with the entry; Get does not read it")
        .Field("intValue", &Entry::intValue, "the integer that an \"int\" entry gives")
        .Field("boolValue", &Entry::boolValue, "carried with the entry; Get does not read it");
}

void ReferHashMap::Describe(Class<ReferHashMap>& c) {
    c.Base<Component>()
        .Summary("Named constants, of a few types, that a template carries for scripts.")
        .Field("values", &ReferHashMap::values,
               "the entries; the first of a key counts, and the first Get fixes which there are")
        .Method("Get", &ReferHashMap::Get,
                "the value of a key: the integer of an \"int\" entry, the text of any other; "
                "an unknown key logs an error and gives nil");
}

Value ReferHashMap::Get(const std::string& n) {
    // The optional, not the size of the map, tells whether the index has been built, so an empty
    // `values` is also read just once. The index shares the entries: a changed intValue shows in
    // later calls, a changed key does not.
    if (!cache) {
        cache.emplace();
        for (const auto& entry : values) {
            // Null entries are skipped before their key is read, so the map holds no null pointer.
            // `emplace` does not overwrite: of two entries with the key "hp" the first stays, and
            // the second is logged.
            if (!entry || cache->emplace(entry->key, entry).second) continue;
            Log::Error("Duplicate ReferHashMapKeyValue Key Error " + entry->key);
        }
    }
    if (const auto found = cache->find(n); found != cache->end()) {
        const ReferHashMapKeyValue& entry = *found->second;
        if (entry.type == "int") return entry.intValue;
        // A "float" entry with the text "2.50" gives that text, whatever its floatValue. A type
        // outside the four falls through to the same error and nil as an unknown key.
        if (entry.type == "string" || entry.type == "float" || entry.type == "bool") {
            return entry.stringValue;
        }
    }
    Log::Error("Cant Find ReferHashMapKeyValue Key Error " + n);
    return {};
}

}  // namespace tarvo
