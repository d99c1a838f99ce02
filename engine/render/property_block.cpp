/*
 * Numbers shader property names and keeps values under those numbers. Making a PropertyId from a
 * name looks it up in one table for the whole process, which gives a new name the next number, so
 * equal names give equal ids. A block is a plain list of entries, which Set and Find search by
 * number, without comparing text.
 */
#include "engine/render/property_block.h"

#include <algorithm>
#include <deque>
#include <map>

#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

struct PropertyNames {
    std::map<std::string, int, std::less<>> numbers;
    // A deque does not move its strings when one is added at the end, so the references that
    // Name() gives out stay good.
    std::deque<std::string> names;
};

PropertyNames& Known() {
    static auto* const known = new PropertyNames;
    return *known;
}

int NumberOf(std::string_view name) {
    auto& [numbers, names] = Known();
    if (const auto found = numbers.find(name); found != numbers.end()) return found->second;
    names.emplace_back(name);
    // The size is read after the append, so the first name gets 1, and a name's place in `names`
    // is its number less one.
    return numbers[names.back()] = static_cast<int>(names.size());
}

}  // namespace

PropertyId::PropertyId(std::string_view name) : number(NumberOf(name)) {}

const std::string& PropertyId::Name() const {
    // The constructor that takes an int checks nothing, so a bad number is caught here.
    if (number < 1 || number > std::ssize(Known().names)) {
        throw Error("no shader property has the id " + std::to_string(number));
    }
    return Known().names[number - 1];
}

PropertyId MainTextureId() {
    static const PropertyId id("_MainTex");
    return id;
}

PropertyId MainColorId() {
    static const PropertyId id("_Color");
    return id;
}

void PropertyBlock::Describe(Class<PropertyBlock>& c) {
    using B = PropertyBlock;
    using Name = std::string_view;
    c.Summary("Shader values for one renderer alone, which go before its material's own.")
        .Constructor<>("an empty block")
        .Method(
            "SetFloat", [](B& self, Name name, float v) { self.SetFloat(name, v); },
            "sets a float of the shader, by name")
        .Method(
            "SetVector", [](B& self, Name name, Vector4 v) { self.SetVector(name, v); },
            "sets a vector of the shader, by name")
        .Method(
            "SetColor", [](B& self, Name name, Color v) { self.SetColor(name, v); },
            "sets a colour of the shader, by name")
        .Method(
            "SetTexture",
            [](B& self, Name name, std::shared_ptr<Texture> v) { self.SetTexture(name, v); },
            "sets a texture of the shader, by name")
        .Method("Clear", &B::Clear, "removes every value");
}

// An id that is already there has its value replaced in place, even by one of another type, so an
// id never has two entries.
void PropertyBlock::Set(PropertyId id, Data data) {
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    if (found == entries_.end()) {
        entries_.push_back({id, std::move(data)});
    } else {
        found->data = std::move(data);
    }
}

const PropertyBlock::Data* PropertyBlock::Find(PropertyId id) const {
    // The pointer leads into the vector, so it must not be kept across a Set that adds an entry,
    // or a Clear.
    const auto found = std::ranges::find(entries_, id, &Entry::id);
    return found == entries_.end() ? nullptr : &found->data;
}

}  // namespace tarvo::engine
