// Settings that most objects leave as they start, kept behind a pointer that the first write
// makes: an object that never changes them pays for the pointer alone.
#pragma once

#include <memory>
#include <utility>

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
    // A move takes the pointer, and leaves the other as it started.
    SeldomSet(SeldomSet&&) noexcept = default;
    SeldomSet& operator=(SeldomSet&&) noexcept = default;

    // False until the first write of something other than what a member starts as.
    bool IsWritten() const { return value_ != nullptr; }
    // As they start until written.
    const T& Get() const { return value_ ? *value_ : Initial(); }
    T& Edit() {
        if (!value_) value_ = std::make_unique<T>();
        return *value_;
    }
    // Writing what a member starts as makes nothing.
    template <class Member, class V>
    void Set(Member T::*member, V&& value) {
        if (value_ || !(value == Initial().*member)) Edit().*member = std::forward<V>(value);
    }

private:
    static const T& Initial() {
        static const T* const initial = new T{};
        return *initial;
    }

    std::unique_ptr<T> value_;
};

}  // namespace tarvo::engine
