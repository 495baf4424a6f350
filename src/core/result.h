/*
 * Carries a success or a failure message back to the caller, with a value (Result) or without one
 * (Status). Both convert from Error implicitly, so a function can simply return one, and ignoring
 * either draws a compiler warning.
 */
#pragma once

#include <optional>
#include <string>
#include <utility>

// Failures travel as values with the message the user is shown; nothing is thrown through callers.
struct Error {
    std::string message;
};

template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(Error error) : error_(std::move(error.message)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Reading the value of a failed result is undefined behaviour; test ok() first.
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const T& operator*() const { return *value_; }
    const T* operator->() const { return &*value_; }
    const std::string& error() const { return error_; }

  private:
    std::optional<T> value_;
    std::string error_;
};

class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(Error error) : failed_(true), error_(std::move(error.message)) {}
    static Status Ok() { return {}; }

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

  private:
    // Kept apart from the text, so a failure with an empty message still counts.
    bool failed_ = false;
    std::string error_;
};
