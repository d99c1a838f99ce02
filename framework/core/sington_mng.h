// The registry of the components that exist once. Most hang under one persistent root and go
// together when it is destroyed, which is how a restart tears the app down; a few have a root of
// their own and live as long as the process.
#pragma once

#include <typeindex>

#include "framework/core/prelude.h"

namespace tarvo {

class ISington {
public:
    // Called once, when the registry already answers with the new instance. The creation hook runs
    // before that, so it must not ask the registry for its own type.
    virtual void SingtonInit() {}

protected:
    ~ISington() = default;
};

class SingtonMng final : public Component, public ISington {
public:
    static void Describe(Class<SingtonMng>& c);

    template <class T>
    static T& GetMono() {
        return static_cast<T&>(Obtain(Lifetime::UntilRestart, typeid(T), &AddTo<T>));
    }

    template <class T>
    static T& GetMonoDontDestroy() {
        return static_cast<T&>(Obtain(Lifetime::Process, typeid(T), &AddTo<T>));
    }

    // Records a component that exists already. An Error if the type has its singleton.
    template <class T>
    static T& PushMono(T& component) {
        Push(typeid(T), component);
        return component;
    }

    // Asks without creating, as code that runs during the teardown must.
    template <class T>
    static bool Contains() {
        return Contains(typeid(T));
    }

    static void Destroy();

    // Raised when the root is destroyed; listeners stay for the next time. Safe on any thread.
    struct OnSingtonMngDestroy {
        static ListenerId Add(Action<> listener);
        static void Remove(ListenerId id);
    };

    void SingtonInit() override;
    void OnDestroy() override;

private:
    enum class Lifetime { UntilRestart, Process };

    template <std::derived_from<ISington> T>
    static Component& AddTo(SceneObject& object) {
        return object.AddComponent<T>();
    }

    static Component& Obtain(Lifetime lifetime, const std::type_info& type,
                             Component& (*add)(SceneObject&));
    static void Push(const std::type_info& type, Component& component);
    static bool Contains(const std::type_info& type);
};

// The singleton on which routines run that have no component of their own. A restart stops them.
class YieldHelper final : public Component, public ISington {
public:
    static void Describe(Class<YieldHelper>& c);

    static YieldHelper& Instance() { return SingtonMng::GetMono<YieldHelper>(); }
    static RoutineHandle StartYield(Routine r) { return Instance().StartRoutine(std::move(r)); }
    static void StopYield(const RoutineHandle& handle) { handle.Stop(); }
};

}  // namespace tarvo
