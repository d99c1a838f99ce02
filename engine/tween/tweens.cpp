/*
 * Starts tweens by putting them on the list of one Runner, which advances them in order at each
 * update. An entry pairs a tween with the turn number it had when enlisted, so enlisting a tween
 * again outdates its older entry. Cancelling leaves the list as it is; entries that are no longer
 * current are dropped at the end of an update.
 */
#include "engine/tween/tweens.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/reflect/class.h"

namespace tarvo::engine {
namespace {

// Fixes the property at compile time, so that each shorthand is a plain function to register.
template <TweenProperty kProperty>
Tween& Shorthand(SceneObject& target, const Value& to, float seconds) {
    return Tweens::To(target, kProperty, ChannelsOf(to), seconds);
}

}  // namespace

// Holds the running tweens, on a persistent object that is made for the first of them.
class Tweens::Runner final : public Component {
public:
    struct Entry {
        // False once the tween has stopped or has been enlisted again under a later turn.
        bool IsCurrent() const { return tween->running_ && tween->turn_ == turn; }

        std::shared_ptr<Tween> tween;
        std::uint64_t turn;
    };

    static Runner& Get() {
        if (!instance) {
            SceneObject& object = SceneObject::Create("Tweens");
            object.MakePersistent();
            instance = object.AddComponent<Runner>();
        }
        return *instance;
    }

    // Does not create the runner, so cancelling or asking before the first tween finds an empty
    // list.
    static std::span<const Entry> Entries() {
        return instance ? instance->entries : std::span<const Entry>();
    }

    // By index, because a callback may start tweens.
    void OnUpdate() override {
        // The count is taken beforehand, so tweens enlisted by a callback wait for the next
        // update. An index also stays valid when the list grows and moves.
        for (std::size_t i = 0, count = entries.size(); i < count; ++i) {
            // Tested just before each advance, because an earlier tween's callback may have
            // cancelled this one.
            if (entries[i].IsCurrent()) Guarded([&] { entries[i].tween->Advance(); });
        }
        // Only after the loop, since erasing within it would shift the indices.
        std::erase_if(entries, [](const Entry& entry) { return !entry.IsCurrent(); });
    }

    void OnDestroy() override { CancelAll(); }

    // Empties when the runner is destroyed, upon which Get makes a new one.
    static inline Ref<Runner> instance;
    std::vector<Entry> entries;
};

void Tweens::Describe(Class<Tweens>& c) {
    c.Summary(
         "Where tweens are started and cancelled; they run in the frame's updates, whether "
         "or not their target is active.")
        .Static(
            "To",
            [](SceneObject& target, TweenProperty property, const Value& to, float seconds) {
                return &To(target, property, ChannelsOf(to), seconds);
            },
            "tweens a property of an object to a value (a number, vector or colour) over seconds")
        .Static("Move", &Shorthand<TweenProperty::LocalPosition>,
                "tweens an object's local position (object, to, seconds)")
        .Static("Scale", &Shorthand<TweenProperty::Scale>,
                "tweens an object's scale; a number scales all axes (object, to, seconds)")
        .Static("Rotate", &Shorthand<TweenProperty::Rotation>,
                "tweens an object's local angles in degrees (object, to, seconds)")
        .Static("Fade", &Shorthand<TweenProperty::Alpha>,
                "tweens an object's alpha (object, to, seconds)")
        .Static("Tint", &Shorthand<TweenProperty::Color>,
                "tweens an object's graphic's colour (object, to, seconds)")
        .Static("Number", &Number,
                "tweens a number alone (from, to, seconds, owner whose end ends it); read it in "
                "OnUpdate")
        .Static("After", &After,
                "calls a function after seconds (seconds, function, owner whose end ends it)")
        .Static("Cancel", &Cancel, "cancels an object's tweens of a property, or all of its tweens")
        .Static("CancelAll", &CancelAll, "cancels every tween")
        .Static("IsTweening", &IsTweening, "whether an object has a running tween");
}

Tween& Tweens::To(SceneObject& target, TweenProperty property, Vector4 to, float seconds) {
    return Enlist(std::make_shared<Tween>(&target, property, to, seconds));
}

Tween& Tweens::Number(float from, float to, float seconds, SceneObject* owner) {
    return Enlist(std::make_shared<Tween>(owner, TweenProperty::None, Vector4(to), seconds))
        .From(Vector4(from));
}

Tween& Tweens::After(float seconds, Action<> call, SceneObject* owner) {
    // The run from 0 to 1 only passes the time; what counts is its completion.
    return Number(0, 1, seconds, owner).OnComplete(std::move(call));
}

void Tweens::Cancel(SceneObject& target, std::optional<TweenProperty> property) {
    for (const auto& [tween, turn] : Runner::Entries()) {
        if (tween->target_.Get() != &target) continue;
        // Number tweens match by their owner but have the property None. A TweenSound::FadeOut
        // therefore goes on when Volume is cancelled, and ends when no property is given.
        if (!property || tween->property_ == *property) tween->Cancel();
    }
}

void Tweens::CancelAll() {
    for (const Runner::Entry& entry : Runner::Entries()) entry.tween->Cancel();
}

bool Tweens::IsTweening(SceneObject& target) {
    return std::ranges::any_of(Runner::Entries(), [&](const Runner::Entry& entry) {
        return entry.tween->IsRunning() && entry.tween->target_.Get() == &target;
    });
}

Tween& Tweens::Enlist(std::shared_ptr<Tween> tween) {
    // The number is taken before the pointer is moved away below. If a tween goes from turn 1 to
    // 2, its entry with 1 is skipped and then erased.
    const std::uint64_t turn = ++tween->turn_;
    // The reference is to the tween itself, not to its entry, so it survives the list's growth.
    return *Runner::Get().entries.emplace_back(Runner::Entry{std::move(tween), turn}).tween;
}

}  // namespace tarvo::engine
