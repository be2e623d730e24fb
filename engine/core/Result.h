#pragma once

#include <cassert>
#include <optional>
#include <string>
#include <utility>

namespace eng {

// The outcome of work on outside input (files, packages, JSON, the window
// system): a value, or the text of why there is none. With KindedResult
// below, where callers tell failures apart, the project's result shapes; a
// caller that drops one gets a compiler warning.
template <class T = void>
class [[nodiscard]] Result {
public:
    static Result success(T value) {
        Result r;
        r.m_value = std::move(value);
        return r;
    }
    // An empty text still fails, as "failed".
    static Result failure(std::string error) {
        Result r;
        r.m_error = error.empty() ? std::string("failed") : std::move(error);
        return r;
    }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return m_error; }

    // The value; only on success.
    T& value() {
        assert(ok() && "the value of a failed result");
        return *m_value;
    }
    const T& value() const {
        assert(ok() && "the value of a failed result");
        return *m_value;
    }
    T take() {
        assert(ok() && "the value of a failed result");
        return std::move(*m_value);
    }

private:
    Result() = default;

    std::optional<T> m_value;
    std::string m_error;
};

// Success, or the text of what failed.
template <>
class [[nodiscard]] Result<void> {
public:
    static Result success() { return Result(); }
    // An empty text still fails, as "failed".
    static Result failure(std::string error) {
        Result r;
        r.m_error = error.empty() ? std::string("failed") : std::move(error);
        return r;
    }

    bool ok() const { return m_error.empty(); }
    explicit operator bool() const { return ok(); }
    // Empty on success.
    const std::string& error() const { return m_error; }

private:
    Result() = default;

    std::string m_error;
};

using Status = Result<void>;

// The outcome where callers tell failures apart: a value, or the kind of
// failure (an enum whose None is success) and a text for the log.
template <class T, class Kind>
struct [[nodiscard]] KindedResult {
    T value{};  // set on success
    Kind error = Kind::None;
    std::string message;

    bool ok() const { return error == Kind::None; }
    explicit operator bool() const { return ok(); }

    static KindedResult success(T v) {
        KindedResult r;
        r.value = std::move(v);
        return r;
    }
    static KindedResult failure(Kind kind, std::string why) {
        assert(kind != Kind::None && "a failure needs a kind");
        KindedResult r;
        r.error = kind;
        r.message = std::move(why);
        return r;
    }
};

}  // namespace eng
