#pragma once
// Standard error sent to the null device for the life of the object, and given back after. For the libraries
// that print their own complaints where the program has a better answer of its own (or none).

namespace platform {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;  // the descriptor standard error had, while it is quiet
};

}  // namespace platform
