// Pools that hand out the object that has been free the longest, and make one when none is.
#pragma once

#include <map>
#include <typeindex>

#include "framework/core/prelude.h"

namespace tarvo {

// T is a handle: a Ref or a shared_ptr.
template <class T>
class EasyObjectPool {
public:
    explicit EasyObjectPool(Callback<T()> create, Action<const T&> clear = nullptr)
        : createFunc_(std::move(create)), clearFunc_(std::move(clear)) {}

    T Get() {
        if (head_ < pool_.size()) return std::move(pool_[head_++]);
        T made = createFunc_();
        all_.push_back(made);
        return made;
    }

    // Nothing checks that the object is this pool's, or that it is not free already.
    void PushBack(T object) {
        // Unlike a deque, a vector that drops its spent front stops allocating once it is warm.
        if (head_ * 2 >= pool_.size()) {
            pool_.erase(pool_.begin(), pool_.begin() + std::exchange(head_, 0));
        }
        pool_.push_back(std::move(object));
    }

    // Clears every object that the pool has made, free or not, and forgets them.
    void Clear() {
        for (const T& object : std::exchange(all_, {})) clearFunc_(object);
        pool_.clear();
        head_ = 0;
    }

    const std::vector<T>& All() const { return all_; }

private:
    std::vector<T> pool_;
    std::size_t head_ = 0;
    std::vector<T> all_;
    Callback<T()> createFunc_;
    Action<const T&> clearFunc_;
};

using SinglePool = EasyObjectPool<std::shared_ptr<Object>>;

// One pool for each class. Using a class that has none is an Error.
class SuperObjectPool {
public:
    // Replaces the class's pool; the old one's objects are not cleared.
    template <class T>
    static void Create(Callback<std::shared_ptr<T>()> create, Action<T&> clear = nullptr) {
        const auto clearOne = [clear](const std::shared_ptr<Object>& o) {
            clear(static_cast<T&>(*o));
        };
        pools_.insert_or_assign(typeid(T), SinglePool([create] { return create(); }, clearOne));
    }

    template <class T>
    static std::shared_ptr<T> Get() {
        return std::static_pointer_cast<T>(PoolOf(typeid(T)).Get());
    }

    template <class T>
    static void Push(std::shared_ptr<T> object) {
        PoolOf(typeid(T)).PushBack(std::move(object));
    }

    template <class T>
    static void Remove() {
        PoolOf(typeid(T)).Clear();
        pools_.erase(typeid(T));
    }

private:
    static SinglePool& PoolOf(const std::type_info& type);

    static inline std::map<std::type_index, SinglePool> pools_;
};

}  // namespace tarvo
