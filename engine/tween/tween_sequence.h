// Lines tweens up in time. Describe each tween fully, and add it in the frame in which it was made:
//
//   TweenSequence():Then(Tweens.Move(o, p, 1)):With(Tweens.Fade(o, 1, 1)):Wait(2):Call(done)
#pragma once

#include <vector>

#include "engine/tween/tween.h"

namespace tarvo::engine {

class TweenSequence final : public Object {
public:
    static void Describe(Class<TweenSequence>& c);

    // After everything so far, which is an Error if that never ends.
    TweenSequence& Then(Tween& tween);
    // Together with the tween that was added last.
    TweenSequence& With(Tween& tween);
    TweenSequence& Wait(float seconds);
    TweenSequence& Call(Action<> call);

    void Cancel();
    bool IsRunning() const;

private:
    TweenSequence& Add(Tween& tween, double startsIn);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace tarvo::engine
