// Values for a shader's uniforms. A material has one; a renderer may have another on top of it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/content/texture.h"

namespace tarvo::engine {

// A property's name as a number. Functions that take one take the name as well.
struct PropertyId {
    explicit PropertyId(int id) : number(id) {}
    PropertyId(std::string_view name);
    PropertyId(const std::string& name) : PropertyId(std::string_view(name)) {}
    PropertyId(const char* name) : PropertyId(std::string_view(name)) {}

    // An Error for a number that no name has been given.
    const std::string& Name() const;
    bool operator==(const PropertyId&) const = default;

    int number;
};

// "_MainTex" and "_Color".
PropertyId MainTextureId();
PropertyId MainColorId();

class PropertyBlock : public Object {
public:
    using Data = std::variant<float, Vector4, Matrix4, std::shared_ptr<Texture>>;
    struct Entry {
        PropertyId id;
        Data data;
    };

    static void Describe(Class<PropertyBlock>& c);

    void Set(PropertyId id, Data data);
    void SetFloat(PropertyId id, float value) { Set(id, value); }
    void SetVector(PropertyId id, Vector4 value) { Set(id, value); }
    void SetColor(PropertyId id, Color c) { Set(id, Vector4(c.r, c.g, c.b, c.a)); }
    void SetMatrix(PropertyId id, const Matrix4& value) { Set(id, value); }
    void SetTexture(PropertyId id, std::shared_ptr<Texture> value) { Set(id, std::move(value)); }
    void Clear() { entries_.clear(); }

    const Data* Find(PropertyId id) const;
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

// What `data` holds if that is a T, else `fallback`.
template <class T>
T ValueOr(const PropertyBlock::Data* data, T fallback) {
    const T* const value = std::get_if<T>(data);
    return value ? *value : fallback;
}

}  // namespace tarvo::engine
