#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace quarvel::platform {

// A plain failure description for operations whose callers only report or log the problem.
struct Error {
    std::string message;

    bool operator==(const Error&) const = default;
};

// Either a value or the error that prevented it. Reading the wrong side throws
// std::bad_variant_access (never undefined behaviour); check hasValue() first.
template <class T, class E = Error>
class Expected {
public:
    Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Expected(E error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool hasValue() const noexcept { return state_.index() == 0; }
    explicit operator bool() const noexcept { return hasValue(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const { return std::get<1>(state_); }

    T valueOr(T fallback) const& { return hasValue() ? std::get<0>(state_) : std::move(fallback); }
    T valueOr(T fallback) && {
        return hasValue() ? std::get<0>(std::move(state_)) : std::move(fallback);
    }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    bool operator==(const Expected&) const = default;

private:
    std::variant<T, E> state_;
};

// Success without a value, or the error.
template <class E>
class Expected<void, E> {
public:
    Expected() = default;
    Expected(E error) : error_(std::move(error)) {}

    bool hasValue() const noexcept { return !error_.has_value(); }
    explicit operator bool() const noexcept { return hasValue(); }
    const E& error() const { return error_.value(); }

    bool operator==(const Expected&) const = default;

private:
    std::optional<E> error_;
};

} // namespace quarvel::platform
