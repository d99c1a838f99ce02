// Settings that most objects leave as they start, kept behind a pointer that the first write
// makes: an object that never changes them pays for the pointer alone.
#pragma once

#include <memory>

namespace tarvo::engine {

template <class T>
class SeldomSet {
public:
    SeldomSet() = default;
    SeldomSet(const SeldomSet& other) { *this = other; }
    SeldomSet& operator=(const SeldomSet& other) {
        if (this != &other) value_ = other.value_ ? std::make_unique<T>(*other.value_) : nullptr;
        return *this;
    }

    // As they start until written.
    const T& Get() const { return value_ ? *value_ : Initial(); }
    T& Edit() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }

private:
    static const T& Initial() {
        static const T* const initial = new T{};
        return *initial;
    }

    std::unique_ptr<T> value_;
};

}  // namespace tarvo::engine
