/*
 * Throws what ends a handler: the fixed errors go through raise_error, which throws RuntimeError,
 * while quit throws a type unrelated to it.
 */
#include "forms/runtime/errors.h"

namespace runtime {

RuntimeError::RuntimeError(ErrorNumber number, const std::string& message)
    : std::runtime_error(message), number_(static_cast<int>(number)) {}

// The message comes back from the base class; raise_overflow's error gives "korvane: runtime error
// 6: Overflow".
std::string RuntimeError::report() const { return "korvane: runtime error " + std::to_string(number_) + ": " + what(); }

void raise_error(ErrorNumber number, const std::string& message) { throw RuntimeError(number, message); }

void raise_overflow() { raise_error(ErrorNumber::Overflow, "Overflow"); }

void raise_subscript_out_of_range() { raise_error(ErrorNumber::SubscriptOutOfRange, "Subscript out of range"); }

void quit() { throw QuitRequest{}; }

}  // namespace runtime
