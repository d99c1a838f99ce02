// The image that shows a sprite by its name. It loads the sprite, stays hidden until that is there,
// and holds exactly one of the loader's references at a time.
#pragma once

#include "engine/reflect/value.h"
#include "framework/ui/graphics/kit_graphics.h"

namespace tarvo {

class Loader;

class TImage : public TXImage {
public:
    // An image that was never active gets no destruction hook, but may have loaded a sprite.
    ~TImage() override { Release(); }

    static void Describe(Class<TImage>& c);

    // After localisation. None, or an empty name, hides the image.
    const std::optional<std::string>& SpriteName() const { return _spriteName; }
    void SetSpriteName(std::optional<std::string> name);

    // Asked of a hidden image, these three are done after every load from then on.
    void SetNativeSize() override;
    // Takes the sprite's pivot.
    void SetPivot();
    // Fits the sprite into a box, keeping its proportions.
    void SetRatioSize(float width, float height);

    static void ClearCache() {}

    void FillMesh(MeshBuilder& mesh) override;
    void OnStart() override;
    void OnDestroy() override;

    // Gives the localised name of a sprite: a text or nil.
    static inline Callback<Value(std::optional<std::string>)> getValueFunc;

    // Localises names, and loads `editorSpriteName` at the start.
    bool isUseMultiLanguage = false;
    Action<> onSpriteLoaded;

private:
    void Load();
    void Show(std::shared_ptr<Sprite> sprite);
    void Release();
    // The name whose load the image holds, requested or arrived: the current name, or none.
    const std::optional<std::string>& CurUsing() const;

    std::optional<std::string> _spriteName;
    float crsWidth = 0;
    float crsHeight = 0;
    // Counts the releases: an answer to a request from before one is of no use.
    unsigned request_ = 0;
    bool isDynamic = false;
    bool checkNativeSize = false;
    bool checkPivot = false;
    bool checkRatioSize = false;
    bool holdsCurUsing_ = false;

    // A restart makes a new loader, which is owed nothing.
    Ref<Loader> lender_;
};

// Drawn with four rounded corners, and without self mask or mirroring.
class TCircleCornerImage final : public TImage {
public:
    static void Describe(Class<TCircleCornerImage>& c);

    void FillMesh(MeshBuilder& mesh) override;

    // Steps for each radian of an arc.
    std::uint32_t smoothDelta = 4;
    float radius = 20;
};

}  // namespace tarvo
