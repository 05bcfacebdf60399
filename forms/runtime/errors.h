#pragma once
// The runtime's two ways out of a handler: a runtime error, which ends the program with a report, and quit,
// which ends it quietly. Both unwind to the event loop; nothing in between catches them.

#include <stdexcept>
#include <string>

namespace runtime {

enum class ErrorNumber : int {
    InvalidProcedureCall = 5,
    Overflow = 6,
    SubscriptOutOfRange = 9,
    ObjectAlreadyLoaded = 360,
};

class RuntimeError : public std::runtime_error {
public:
    RuntimeError(ErrorNumber number, const std::string& message);
    int number() const { return number_; }
    // "korvane: runtime error N: message", the one line the program reports.
    std::string report() const;

private:
    int number_;
};

// Thrown by quit(); deliberately not derived from std::exception so that no handler for errors catches it.
struct QuitRequest {};

[[noreturn]] void raise_overflow();
[[noreturn]] void raise_subscript_out_of_range();
[[noreturn]] void raise_error(ErrorNumber number, const std::string& message);

// Ends the program at once from inside a handler: nothing after the call runs, no further event is handled.
[[noreturn]] void quit();

}  // namespace runtime
