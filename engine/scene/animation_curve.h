// A function of time through keys, with a cubic Hermite segment between neighbours. Outside the
// keys it holds its end values; without keys it is 0.
//
// Content writes { "keys": [[time, value, inTangent, outTangent], ...] }. As a field it is a value:
// a script that reads one gets a copy, and assigns it back to change the field.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/reflect/object.h"

namespace tarvo::engine {

class AnimationCurve final : public Object {
public:
    struct Key {
        float time = 0;
        float value = 0;
        // The slopes on the way into and out of the key. An infinite one holds the earlier value.
        float inTangent = 0;
        float outTangent = 0;
    };

    static void Describe(Class<AnimationCurve>& c);

    // From (0, 0) to (1, 1): straight, and flat at both ends.
    static AnimationCurve Linear() { return {{0, 0, 1, 1}, {1, 1, 1, 1}}; }
    static AnimationCurve Smooth() { return {{0, 0, 0, 0}, {1, 1, 0, 0}}; }

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Key> keys);

    // Keys stay in order of time; two at the same time make a jump. A time that is not finite is
    // an Error.
    void AddKey(const Key& key);
    const std::vector<Key>& Keys() const { return keys_; }
    // The time of the last key.
    float EndTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    float Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace tarvo::engine
