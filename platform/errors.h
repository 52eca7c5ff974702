// Errors that the program's operations raise.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// A bad index or argument handed to an operation that changes the score.
// Callers treat it as a programming error that must not corrupt the document.
class InvalidArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

[[noreturn]] void throwInvalidArgument(const std::string& what);

} // namespace platform
