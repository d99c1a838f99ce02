/*
 * Lines tweens up by giving each a start delay, kept as a negative elapsed time. Then measures the
 * delay from whatever ends last, With copies that of the tween added last, and both hand over to
 * Add. Waits and calls are tweens too, so they take their place by the same rule.
 */
#include "engine/tween/tween_sequence.h"

#include <algorithm>

#include "engine/reflect/class.h"
#include "engine/tween/tweens.h"

namespace tarvo::engine {

void TweenSequence::Describe(Class<TweenSequence>& c) {
    c.Summary("Lines tweens up in time; add each in the frame in which it was made.")
        .Constructor<>("an empty sequence")
        .Property("isRunning", &TweenSequence::IsRunning, "whether anything in it is still to run")
        .Method("Then", &TweenSequence::Then,
                "runs a tween after everything so far, which must end")
        .Method("With", &TweenSequence::With, "runs a tween together with the one added last")
        .Method("Wait", &TweenSequence::Wait, "waits that many seconds after everything so far")
        .Method("Call", &TweenSequence::Call, "calls a function after everything so far")
        .Method("Cancel", &TweenSequence::Cancel,
                "stops each of its tweens where it is, and none of their completions runs");
}

TweenSequence& TweenSequence::Then(Tween& tween) {
    double end = 0;
    // The latest end counts, not that of the tween added last: with 2 s and 1 s left, the next
    // starts in 2 s.
    for (const auto& earlier : tweens_) end = std::max(end, earlier->Remaining());
    if (std::isinf(end)) {
        // The tween was enlisted when it was made, so it would run on its own if it were not
        // cancelled.
        tween.Cancel();
        throw Error("nothing can follow a tween that never ends");
    }
    return Add(tween, end);
}

TweenSequence& TweenSequence::With(Tween& tween) {
    // An elapsed time of -2 means a start in 2 s; a tween that is already under way gives 0.
    return Add(tween, tweens_.empty() ? 0 : std::max(-tweens_.back()->elapsed_, 0.0));
}

TweenSequence& TweenSequence::Wait(float seconds) { return Then(Tweens::After(seconds, nullptr)); }

TweenSequence& TweenSequence::Call(Action<> call) {
    return Then(Tweens::After(0, std::move(call)));
}

void TweenSequence::Cancel() {
    for (const auto& tween : tweens_) tween->Cancel();
}

bool TweenSequence::IsRunning() const { return std::ranges::any_of(tweens_, &Tween::IsRunning); }

// Enlisted anew, so that it starts from the end value of the one before it.
TweenSequence& TweenSequence::Add(Tween& tween, double startsIn) {
    tween.elapsed_ = -startsIn;
    // The new enlisting makes the entry from the tween's creation stale.
    Tweens::Enlist(tweens_.emplace_back(tween.Share<Tween>()));
    return *this;
}

}  // namespace tarvo::engine
