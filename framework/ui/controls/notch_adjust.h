// The screen's notch and the insets that keep clear of it, in reference units, and the components
// that move or resize one element, once in its life, on a notched screen.
#pragma once

#include "framework/core/prelude.h"

namespace tarvo {

class NotchAdjust : public Component {
public:
    static void Describe(Class<NotchAdjust>& c);

    // Start-up sets it on a wide screen, and nothing clears it.
    static inline bool isNotch = false;
    static inline float notchWidth = 60;
    // The reference size.
    static inline Vector2 notchBg{750, 1500};

    // More than twice as high as it is wide.
    static bool IsWideScreen();
    // The screen's size in reference units.
    static Vector2 CalcRect();
    // The top inset: half of the height beyond the reference's, and at least the notch.
    static float CalcAdjust();
    static float CalcAdjustBottom() { return notchWidth * 0.5f; }

    virtual void Adjust() {}

    void OnEnable() override;

protected:
    NotchAdjust() = default;

private:
    bool isAdjusted = false;
};

// In these four an offset whose y is 0 takes the inset for it.
class NotchAdjustPos final : public NotchAdjust {
public:
    static void Describe(Class<NotchAdjustPos>& c);
    void Adjust() override;

    Vector2 _offset;
};

class NotchAdjustBottomPos final : public NotchAdjust {
public:
    static void Describe(Class<NotchAdjustBottomPos>& c);
    void Adjust() override;

    Vector2 _offset;
};

class NotchAdjustSizeOffset final : public NotchAdjust {
public:
    static void Describe(Class<NotchAdjustSizeOffset>& c);
    void Adjust() override;

    Vector2 offset;
};

class NotchAdjustBottomSizeOffset final : public NotchAdjust {
public:
    static void Describe(Class<NotchAdjustBottomSizeOffset>& c);
    void Adjust() override;

    Vector2 offset;
};

class NotchAdjustSize final : public NotchAdjust {
public:
    static void Describe(Class<NotchAdjustSize>& c);
    void Adjust() override;

    // Zero stands for the reference size.
    Vector2 _size;
};

// Reaches back up over the notch, for a background inside an inset.
class NoNotchAdjust final : public Component {
public:
    static void Describe(Class<NoNotchAdjust>& c);
    void OnEnable() override;

    int direct = 1;
};

}  // namespace tarvo
