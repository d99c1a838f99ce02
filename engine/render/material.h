// A shader with the keywords that choose its variant and the values of its properties.
#pragma once

#include "engine/render/shader.h"

namespace tarvo::engine {

class Material final : public Asset {
public:
    // Without a shader it draws in the error colour.
    explicit Material(std::shared_ptr<Shader> shader = nullptr);
    ~Material() override;

    static void Describe(Class<Material>& c);

    // A new material on the shader that Shader::Find gives. A missing shader is logged.
    static std::shared_ptr<Material> OfShader(std::string_view shaderName);
    // The material in `slot`, which is made anew from the shader if it is missing or destroyed.
    static const std::shared_ptr<Material>& Keep(std::shared_ptr<Material>& slot,
                                                 std::string_view shaderName);
    // How many exist that have not been destroyed.
    static int LiveCount();

    std::shared_ptr<Material> Copy() const;
    // Whatever was to be drawn with it in this frame still is.
    void DestroyAfterFrame();

    // A keyword is an identifier; anything else is an Error.
    void SetKeyword(std::string_view keyword, bool enabled);
    void EnableKeyword(std::string_view keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(std::string_view keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(std::string_view keyword) const;
    // Sorted.
    const std::vector<std::string>& Keywords() const { return keywords_; }

    void SetFloat(PropertyId id, float value) { properties_.SetFloat(id, value); }
    void SetVector(PropertyId id, Vector4 value) { properties_.SetVector(id, value); }
    void SetColor(PropertyId id, Color value) { properties_.SetColor(id, value); }
    void SetMatrix(PropertyId id, const Matrix4& value) { properties_.SetMatrix(id, value); }
    void SetTexture(PropertyId id, std::shared_ptr<Texture> texture);

    // The material's own value, else the shader's default, else zero, identity or null.
    const PropertyBlock::Data* Find(PropertyId id) const;
    float GetFloat(PropertyId id) const { return ValueOr(Find(id), 0.0f); }
    Vector4 GetVector(PropertyId id) const { return ValueOr(Find(id), Vector4(0)); }
    Color GetColor(PropertyId id) const;
    Matrix4 GetMatrix(PropertyId id) const { return ValueOr(Find(id), Matrix4(1)); }
    std::shared_ptr<Texture> GetTexture(PropertyId id) const;

    Color MainColor() const { return GetColor(MainColorId()); }
    void SetMainColor(Color color) { SetColor(MainColorId(), color); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture(MainTextureId()); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(MainTextureId(), std::move(t)); }

    // The shader finds a texture's scale and offset in the vector "<texture>Tiling".
    Vector2 TextureOffset(PropertyId texture) const;
    void SetTextureOffset(PropertyId texture, Vector2 offset);
    Vector2 TextureScale(PropertyId texture) const;
    void SetTextureScale(PropertyId texture, Vector2 scale);

    std::shared_ptr<Shader> shader;

private:
    template <class Key>
    static void DescribeAccess(Class<Material>& c);
    template <class T>
    static void DescribeAuthored(Class<Material>& c, const char* key);

    Vector4 Tiling(PropertyId texture) const;
    void OnDestroy() override;

    std::vector<std::string> keywords_;
    PropertyBlock properties_;
};

}  // namespace tarvo::engine
