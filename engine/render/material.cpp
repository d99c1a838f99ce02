/*
 * Holds the values and keywords that a shader is drawn with. A read looks among the material's own
 * values, then the shader's defaults, and then takes a fixed fallback; a write changes the
 * material's own values alone. A texture's scale and offset share one vector, stored as a property
 * beside the texture. Describe offers the same accessors to scripts by name and by number, and to
 * content as one map for each kind of value. Materials that are to go after the frame wait in a
 * list until it is presented.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <cctype>

#include "engine/base/log.h"
#include "engine/reflect/class.h"
#include "engine/scene/frame.h"

namespace tarvo::engine {
namespace {

// Lowered once for each material: by OnDestroy, or by the destructor if the material was never
// destroyed.
int liveMaterials = 0;

// Takes "_A1", but not "1A", "A-B" or the empty word. The characters go through unsigned char
// because isalnum is undefined for negative values.
bool IsIdentifier(std::string_view word) {
    const auto fits = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
    return !word.empty() && (word[0] < '0' || word[0] > '9') && std::ranges::all_of(word, fits);
}

// Gives "_MainTexTiling" for "_MainTex". The map saves joining the names and looking up the result
// at each call.
PropertyId TilingId(PropertyId texture) {
    static std::map<int, PropertyId> known;
    const auto found = known.find(texture.number);
    if (found != known.end()) return found->second;
    return known.emplace(texture.number, texture.Name() + "Tiling").first->second;
}

// The first call registers the listeners, so a program that never dooms a material has none.
// Shutdown takes those that were added after the last Present. The list is never deleted, so that
// no material is released in a static destructor.
std::vector<std::shared_ptr<Material>>& Doomed() {
    static auto* const doomed = [] {
        for (const FramePhase phase : {FramePhase::Present, FramePhase::Shutdown}) {
            Frame::Listen(phase, [] {
                for (const auto& material : Doomed()) material->Destroy();
                Doomed().clear();
            });
        }
        return new std::vector<std::shared_ptr<Material>>;
    }();
    return *doomed;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : shader(std::move(shader)) { ++liveMaterials; }

Material::~Material() {
    if (!IsDestroyed()) --liveMaterials;
}

// Registers the accessors for one type of key, which PropertyId turns into an id. Describe calls
// this for names and for numbers, so each accessor has two overloads under one name.
template <class Key>
void Material::DescribeAccess(Class<Material>& c) {
    using M = Material;
    using Id = PropertyId;
    using Picture = std::shared_ptr<Texture>;
    c.Method(
         "SetFloat", [](M& m, Key key, float v) { m.SetFloat(Id(key), v); },
         "sets a float of the shader, by its name or by its number from Shader.PropertyId")
        .Method(
            "SetVector", [](M& m, Key key, Vector4 v) { m.SetVector(Id(key), v); },
            "sets a vector of the shader, by name or number")
        .Method(
            "SetColor", [](M& m, Key key, Color v) { m.SetColor(Id(key), v); },
            "sets a colour of the shader, by name or number")
        .Method(
            "SetTexture", [](M& m, Key key, Picture v) { m.SetTexture(Id(key), v); },
            "sets a texture of the shader, by name or number")
        .Method(
            "SetTextureOffset", [](M& m, Key k, Vector2 v) { m.SetTextureOffset(Id(k), v); },
            "moves a texture of the shader by a fraction of its size")
        .Method(
            "SetTextureScale", [](M& m, Key k, Vector2 v) { m.SetTextureScale(Id(k), v); },
            "repeats a texture of the shader that many times")
        .Method(
            "GetFloat", [](M& m, Key key) { return m.GetFloat(Id(key)); },
            "a float of the shader: the material's own, else the shader's default, else 0")
        .Method(
            "GetVector", [](M& m, Key key) { return m.GetVector(Id(key)); },
            "a vector of the shader, in the same way")
        .Method(
            "GetColor", [](M& m, Key key) { return m.GetColor(Id(key)); },
            "a colour of the shader, in the same way")
        .Method(
            "GetTexture", [](M& m, Key key) { return m.GetTexture(Id(key)); },
            "a texture of the shader, or nil")
        .Method(
            "GetTextureOffset", [](M& m, Key key) { return m.TextureOffset(Id(key)); },
            "how far a texture is moved")
        .Method(
            "GetTextureScale", [](M& m, Key key) { return m.TextureScale(Id(key)); },
            "how many times a texture repeats");
}

// Content writes the properties of each kind as a map from their names.
template <class T>
void Material::DescribeAuthored(Class<Material>& c, const char* key) {
    using Values = std::map<std::string, T>;
    const auto get = [](Material& self) {
        Values values;
        // Only the material's own values are listed. A shader's default is left out, and so is not
        // written into content as if the material had set it.
        for (const auto& [id, data] : self.properties_.Entries()) {
            if (const T* value = std::get_if<T>(&data)) values[id.Name()] = *value;
        }
        return values;
    };
    const auto set = [](Material& self, const Values& values) {
        // Adds to what is there: setting _A to 1 on a material with _A 0 and _B 2 leaves _A 1 and
        // _B 2.
        for (const auto& [property, value] : values) self.properties_.Set(property, value);
    };
    c.Property(key, get, set, kHidden, "the shader's values of one kind, by name, for content");
}

void Material::Describe(Class<Material>& c) {
    // Goes through EnableKeyword instead of assigning the list, because content may name keywords
    // in any order or twice, and the lookups need them sorted.
    const auto setKeywords = [](Material& self, const std::vector<std::string>& keywords) {
        self.keywords_.clear();
        for (const std::string& keyword : keywords) self.EnableKeyword(keyword);
    };
    c.Base<Asset>()
        .Summary("A shader with the values it draws with: keywords, colours, numbers and textures.")
        .Constructor([](Shader& s) { return std::make_shared<Material>(s.Share<Shader>()); },
                     "a new material of a shader, or a copy of another material")
        .Constructor([](Material& original) { return original.Copy(); })
        .StaticProperty("liveCount", &Material::LiveCount,
                        "how many materials exist that have not been destroyed")
        .Field("shader", &Material::shader,
               "the shader it draws with; without one, the error colour")
        .Property("keywords", &Material::Keywords, setKeywords,
                  "the shader keywords that are on, sorted")
        .Property("color", &Material::MainColor, &Material::SetMainColor, "the colour \"_Color\"")
        .Property("mainTexture", &Material::MainTexture, &Material::SetMainTexture,
                  "the texture \"_MainTex\"")
        .Method("EnableKeyword", &Material::EnableKeyword,
                "turns a shader keyword on; it must be an identifier")
        .Method("DisableKeyword", &Material::DisableKeyword, "turns a shader keyword off")
        .Method("IsKeywordEnabled", &Material::IsKeywordEnabled, "whether a keyword is on");
    DescribeAccess<std::string_view>(c);
    DescribeAccess<int>(c);
    DescribeAuthored<float>(c, "floats");
    DescribeAuthored<Vector4>(c, "vectors");
    DescribeAuthored<std::shared_ptr<Texture>>(c, "textures");
}

// The result is never null: for an unknown name it is a material without a shader, and the error
// is logged.
std::shared_ptr<Material> Material::OfShader(std::string_view shaderName) {
    auto material = std::make_shared<Material>(Shader::Find(shaderName));
    material->name = shaderName;
    if (!material->shader) Log::Error("There is no shader \"" + material->name + "\"");
    return material;
}

// Fills the slot on first use and again once its material has been destroyed, so ask anew each
// time instead of keeping the result. The name counts only when a material is made; a living one
// stays, whatever its shader.
const std::shared_ptr<Material>& Material::Keep(std::shared_ptr<Material>& slot,
                                                std::string_view shaderName) {
    if (!IsAlive(slot)) slot = OfShader(shaderName);
    return slot;
}

int Material::LiveCount() { return liveMaterials; }

// The copy shares the shader and the textures, but later changes to the values or keywords of one
// do not reach the other. It counts as a live material of its own.
std::shared_ptr<Material> Material::Copy() const {
    auto copy = std::make_shared<Material>(shader);
    copy->name = name;
    copy->keywords_ = keywords_;
    copy->properties_ = properties_;
    return copy;
}

// For a material that this frame's draw calls may still point to, as they hold plain pointers. The
// list shares ownership, so the material lives on even if the caller lets go of it at once.
void Material::DestroyAfterFrame() { Doomed().push_back(Share<Material>()); }

void Material::SetKeyword(std::string_view keyword, bool enabled) {
    if (!IsIdentifier(keyword)) throw Error("\"" + std::string(keyword) + "\" is no keyword");
    // Needed for the search below: past this line a keyword to add is absent, so none is stored
    // twice, and one to remove is present, so the place found is its own. Adding B to A, C finds
    // the place of C and gives A, B, C.
    if (IsKeywordEnabled(keyword) == enabled) return;
    const auto place = std::lower_bound(keywords_.begin(), keywords_.end(), keyword);
    if (enabled) {
        keywords_.emplace(place, keyword);
    } else {
        keywords_.erase(place);
    }
}

// Searches by halves, which is right only while keywords_ stays sorted.
bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(keywords_.begin(), keywords_.end(), keyword);
}

void Material::SetTexture(PropertyId id, std::shared_ptr<Texture> texture) {
    properties_.SetTexture(id, std::move(texture));
}

// Null if neither the material nor its shader has the property, or if there is no shader to ask.
const PropertyBlock::Data* Material::Find(PropertyId id) const {
    const PropertyBlock::Data* const own = properties_.Find(id);
    return own || !shader ? own : shader->defaults.Find(id);
}

Color Material::GetColor(PropertyId id) const {
    const Vector4 v = GetVector(id);
    return {v.x, v.y, v.z, v.w};
}

std::shared_ptr<Texture> Material::GetTexture(PropertyId id) const {
    return ValueOr<std::shared_ptr<Texture>>(Find(id), nullptr);
}

// The scale is in x and y, the offset in z and w. The fallback repeats the texture once and does
// not move it.
Vector4 Material::Tiling(PropertyId texture) const {
    return ValueOr(Find(TilingId(texture)), Vector4(1, 1, 0, 0));
}

Vector2 Material::TextureOffset(PropertyId texture) const {
    const Vector4 tiling = Tiling(texture);
    return {tiling.z, tiling.w};
}

// The scale is read back and written again, since both share one vector: with nothing set before,
// an offset of (0.5, 0) stores (1, 1, 0.5, 0). A scale that came from the shader's defaults
// becomes the material's own here.
void Material::SetTextureOffset(PropertyId texture, Vector2 offset) {
    SetVector(TilingId(texture), {TextureScale(texture), offset});
}

Vector2 Material::TextureScale(PropertyId texture) const { return Vector2(Tiling(texture)); }

// Keeps the offset in the same way: a scale of (2, 3) turns (1, 1, 0.5, 0) into (2, 3, 0.5, 0).
void Material::SetTextureScale(PropertyId texture, Vector2 scale) {
    SetVector(TilingId(texture), {scale, TextureOffset(texture)});
}

// Others may go on sharing the object after this, so its hold on the textures is dropped now and
// not in the destructor. The shader stays, and reads then give its defaults.
void Material::OnDestroy() {
    --liveMaterials;
    properties_.Clear();
}

}  // namespace tarvo::engine
