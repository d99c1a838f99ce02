// A function to call back, native or from a script. It differs from std::function where callbacks
// usually go wrong: calling an empty one does nothing, one may replace or destroy itself while it
// runs, a script's reads as empty once its VM is closed, and copying never allocates.
#pragma once

#include <concepts>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

namespace tarvo::engine {

class ScriptHandle;

template <class Signature>
class Callback;

template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    struct Target {
        virtual ~Target() = default;
        virtual Result Call(Args... args) = 0;
        virtual bool IsAlive() const { return true; }
        virtual std::shared_ptr<ScriptHandle> Script() const { return nullptr; }
    };

    Callback() = default;
    Callback(std::nullptr_t) {}
    explicit Callback(std::shared_ptr<Target> target) : target_(std::move(target)) {}

    template <class F>
    requires(!std::same_as<F, Callback> && std::is_invocable_r_v<Result, F&, Args...>)
        Callback(F function)
        : target_(std::make_shared<Native<F>>(std::move(function))) {}

    explicit operator bool() const { return target_ && target_->IsAlive(); }

    // An empty callback gives a value-initialised result.
    Result operator()(Args... args) const {
        const std::shared_ptr<Target> running = target_;
        if (!running) return Result();
        return running->Call(std::forward<Args>(args)...);
    }

    // The script function behind this callback; null for a native one.
    std::shared_ptr<ScriptHandle> Script() const { return target_ ? target_->Script() : nullptr; }

private:
    template <class F>
    struct Native final : Target {
        explicit Native(F f) : function(std::move(f)) {}
        Result Call(Args... args) override {
            return static_cast<Result>(function(std::forward<Args>(args)...));
        }
        F function;
    };

    std::shared_ptr<Target> target_;
};

template <class... Args>
using Action = Callback<void(Args...)>;

}  // namespace tarvo::engine
