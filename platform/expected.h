// The outcome of an operation that can fail on outside input: its value, or
// the reason it failed. Failures that a file's content causes are results, not
// exceptions, so that a damaged file can never unwind through a caller that
// did not expect it.
#pragma once

#include <utility>
#include <variant>

namespace platform {

// Wraps a failure so that Expected can tell it from a value. The constructor
// is spelt out because not every compiler of the project builds aggregates
// from parentheses.
template <typename E>
struct Unexpected {
    explicit Unexpected(E failure) : error(std::move(failure)) {}

    E error;
};

template <typename E>
Unexpected(E) -> Unexpected<E>;

template <typename T, typename E>
class [[nodiscard]] Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(Unexpected<E> failure) : state_(std::in_place_index<1>, std::move(failure.error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Reading the value of a failure (or the error of a success) is a
    // programming error and throws std::bad_variant_access.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

} // namespace platform
