// Components beside a TButton that give a target a normal, a pressed and a disabled look.
#pragma once

#include "framework/ui/controls/required_parts.h"
#include "framework/ui/controls/t_button.h"
#include "framework/ui/graphics/t_image.h"

namespace tarvo {

class ButtonStateSwitch : public Component,
                          public IPointerDownHandler,
                          public IPointerUpHandler,
                          public IPointerExitHandler {
public:
    static void Describe(Class<ButtonStateSwitch>& c);

    void OnPointerDown(PointerEvent&) override { Apply(Look::Down); }
    void OnPointerUp(PointerEvent&) override { Apply(Look::Normal); }
    void OnPointerExit(PointerEvent&) override { Apply(Look::Normal); }

    void OnCreate() override;
    void OnEnable() override { Apply(Look::Normal); }

protected:
    enum class Look { Normal, Down, Disable, Warning };

    template <class T>
    static const T& Choose(Look look, const T& normal, const T& down, const T& disable) {
        return look == Look::Down ? down : look == Look::Disable ? disable : normal;
    }

    // The disabled look wins while the button is not interactable.
    void Apply(Look look);
    virtual void Show(Look look) = 0;
    virtual void OnWarningChanged(bool /*warns*/) {}

private:
    Ref<TButton> btn;
    RequiredParts parts_;
};

class ButtonColorSwitch final : public ButtonStateSwitch {
public:
    static void Describe(Class<ButtonColorSwitch>& c);

    Ref<Graphic> target;
    Color normal{0, 0, 0, 0};
    Color down = Color::White();
    Color disable = Color::White();

private:
    void Show(Look look) override;
};

class ButtonImageSwitch final : public ButtonStateSwitch {
public:
    static void Describe(Class<ButtonImageSwitch>& c);

    void OnCreate() override;

    Ref<TImage> image;
    std::shared_ptr<Sprite> normal;
    // These two default to `normal`.
    std::shared_ptr<Sprite> down;
    std::shared_ptr<Sprite> disable;

private:
    void Show(Look look) override;
};

// Its looks are ids of text presets, and it has a fourth for the button's warning.
class ButtonTextSwitch : public ButtonStateSwitch {
public:
    static void Describe(Class<ButtonTextSwitch>& c);

    void OnCreate() override;

    Ref<TText> target;
    int normal = 0;
    int down = 0;
    int disable = 0;
    int warning = 0;
    // Shows the warning in the target's place.
    Ref<TText> warningTarget;
    // What that goes back to: its style id at creation. Content relies on the colour switch, too,
    // taking the style id.
    int warningTarget_oldid = 0;

private:
    virtual void SetPreset(int id, TText& text) const = 0;

    void Show(Look look) final;
    void OnWarningChanged(bool warns) final;
};

class ButtonTextColorSwitch final : public ButtonTextSwitch {
public:
    static void Describe(Class<ButtonTextColorSwitch>& c);

private:
    void SetPreset(int id, TText& text) const override;
};

class ButtonTextStyleSwitch final : public ButtonTextSwitch {
public:
    static void Describe(Class<ButtonTextStyleSwitch>& c);

private:
    void SetPreset(int id, TText& text) const override;
};

}  // namespace tarvo
