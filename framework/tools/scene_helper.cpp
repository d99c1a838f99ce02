/*
 * Walks the reference tables of a level's template and logs what is miswired. check starts from
 * the table on its own object, takes "clues", "tips" and "tiles" from it and goes through the
 * clues by number, so a clue, its tip and its tiles are matched by the same key. A clue's
 * "icon_status" table goes to CheckStatuses, which asks FaultOfStatus about each well-formed name.
 * Faults of entries are logged and the walk goes on, while a missing top table ends it with an
 * Error.
 */
#include "framework/tools/scene_helper.h"

#include <set>

#include "engine/reflect/class.h"
#include "framework/ui/animation/appearance_animations.h"

namespace tarvo {
namespace {

// The named references of an entry, whether it names them or their object.
ReferGameObjects* ReferencesAt(const ReferGameObjects& parent, const std::string& name) {
    if (!parent.HasKey(name)) return nullptr;
    // A scene object is tried first and its answer is final: null if the object carries no table.
    if (auto* const object = parent.Get<SceneObject>(name)) {
        return object->GetComponent<ReferGameObjects>();
    }
    auto* const component = parent.Get<Component>(name);
    // The cast of a null component is null as well, so an entry that is neither object nor
    // component ends as null below.
    auto* const references = dynamic_cast<ReferGameObjects*>(component);
    if (references || !component) return references;
    return component->GetSceneObject().GetComponent<ReferGameObjects>();
}

// At least one digit must follow, and nothing else: "new_status12" passes, "new_status" fails on
// its length and "new_status1a" on the letter.
bool IsStatusName(std::string_view name) {
    constexpr std::string_view kStart = "new_status";
    return name.starts_with(kStart) && name.size() > kStart.size() &&
           name.find_first_not_of("0123456789", kStart.size()) == name.npos;
}

// Null for a status that is in order.
const char* FaultOfStatus(Transform& statusRoot, const std::string& name) {
    // The tests go from the outside in and stop at the first fault, since each needs what the one
    // before it found.
    Transform* const child = statusRoot.Find(name);
    if (!child) return "status name invalid";
    const auto* const references = child->GetSceneObject().GetComponent<ReferGameObjects>();
    // A child without a table declares no replacement, so there is nothing more to check.
    if (!references) return nullptr;
    if (!references->HasKey(name)) return "replace is invalid";
    const Transform* const replacement = child->Find(name);
    if (!replacement) return "replace name invalid";
    if (!replacement->GetSceneObject().GetComponent<AlphaAnimation>()) return "no alpha animation";
    return nullptr;
}

void CheckStatuses(const ReferGameObjects& statuses, const std::string& prefix) {
    // An absent list counts as an empty one.
    for (const Ref<Object>& entry : statuses.monos.value_or(std::vector<Ref<Object>>())) {
        if (!entry) Log::Error(prefix + "status nil");
    }
    std::set<std::string> seen;
    for (const std::string& name : std::vector(statuses.names)) {
        if (!IsStatusName(name)) {
            Log::Error(prefix + "status name invalid");
            continue;
        }
        Log::Message(prefix + name);
        // A repeated name is still checked below, so its fault is logged once for each time it
        // occurs.
        if (!seen.insert(name).second) Log::Error(prefix + name + " repeat");
        if (const char* const fault = FaultOfStatus(statuses.GetTransform(), name)) {
            Log::Error(prefix + "new_status:" + name + " " + fault);
        }
    }
}

}  // namespace

void SceneHelper::Describe(Class<SceneHelper>& c) {
    c.Base<Component>()
        .Summary(
            "Checks that a level's template is wired as the level scripts expect, and logs each "
            "fault that it finds.")
        .Method("check", &SceneHelper::check,
                "logs a line for each fault of the references \"clues\", \"tips\" and \"tiles\" "
                "and of each clue's \"icon_status\" entries; an error if one of the three is "
                "missing");
}

void SceneHelper::check() {
    const std::string prefix = "[SceneHelper] check => " + Name() + " : ";
    Log::Message("[SceneHelper] Begin check => " + Name());
    // Rebuilt on each call; of two children with the same name the later one stays.
    map.clear();
    for (Transform* child : GetTransform().Children()) map[child->Name()] = child;

    const auto* const level = GetSceneObject().GetComponent<ReferGameObjects>();
    // Gives a table or throws, so the code below needs no null tests. If this object has no table
    // at all, the first name asked for is reported.
    const auto required = [&](const std::string& name) -> const ReferGameObjects& {
        const ReferGameObjects* const found = level ? ReferencesAt(*level, name) : nullptr;
        if (!found) throw Error(prefix + "no references named " + name);
        return *found;
    };
    const ReferGameObjects& clues = required("clues");
    const ReferGameObjects& tips = required("tips");
    const ReferGameObjects& tiles = required("tiles");

    // Keys are expected to run from "1" without a gap. With three clues keyed "1", "2" and "4",
    // "3" is logged as missing and "4" is not visited.
    for (int number = 1; number <= clues.Length(); ++number) {
        const std::string key = std::to_string(number);
        if (!clues.HasKey(key)) {
            Log::Error(prefix + "no clue " + key);
            continue;
        }
        const std::string cluePrefix = prefix + "clue" + key + " ";
        const ReferGameObjects* const clue = ReferencesAt(clues, key);
        // A clue without a status table is no fault; its tip and tiles are still looked for.
        if (const auto* const statuses = clue ? ReferencesAt(*clue, "icon_status") : nullptr) {
            CheckStatuses(*statuses, cluePrefix);
        }
        if (!tips.HasKey(key)) Log::Error(cluePrefix + "merge bubble nil");
        if (!tiles.HasKey(key)) Log::Error(cluePrefix + "tiles bubble nil");
    }
    Log::Message("[SceneHelper] End check => " + Name());
}

void DebugUILine::Describe(Class<DebugUILine>& c) {
    c.Base<Component>().Summary("A marker that templates may carry; it does nothing.");
}

}  // namespace tarvo
