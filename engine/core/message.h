/*
 * Wraps one optional value of any copyable type for messages sent by name.
 */
#pragma once

#include <any>
#include <functional>
#include <string>

namespace sc {

enum class SendOptions { RequireReceiver, DontRequireReceiver };

// The optional argument of a message sent by name.
class MessageArg {
  public:
    MessageArg() = default;
    template <typename T>
    MessageArg(T value) : value_(std::move(value)) {}
    // Stored as std::string, so a receiver asks for that type.
    MessageArg(const char* text) : value_(std::string(text)) {}

    bool Empty() const { return !value_.has_value(); }
    // The type must match exactly: a stored int 3 read as float gives the fallback.
    template <typename T>
    T Get(T fallback = T{}) const {
        if (const T* v = std::any_cast<T>(&value_)) return *v;
        return fallback;
    }

  private:
    std::any value_;
};

using MessageHandler = std::function<void(const MessageArg&)>;

}  // namespace sc
