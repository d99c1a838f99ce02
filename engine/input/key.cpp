/*
 * Gives the keys their names for reflection and finds a key by such a name.
 */
#include "engine/input/key.h"

#include "engine/reflect/class.h"

namespace tarvo::engine {

// Only names are given, with no values beside them, so they follow the order of the enumerators.
void Describe(Enum<Key>& e) {
    e.Summary("The keys that the engine tells apart; a phone's back button is Escape.")
        .Values({"None", "Escape", "Return", "Backspace", "Delete", "Tab", "Space"})
        .Values({"Left", "Right", "Up", "Down", "Home", "End"})
        .Values({"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"})
        .Values({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M"})
        .Values({"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"});
}

// The match is exact, so "a" does not find A; "None" and an unknown name give the same result.
Key KeyNamed(std::string_view name) {
    for (const Type::Enumerator& key : TypeOf<Key>().enumerators) {
        if (name == key.name) return static_cast<Key>(key.value);
    }
    return Key::None;
}

}  // namespace tarvo::engine
