/*
 * Turns a message into a thrown InvalidArgumentError, so it never returns.
 */
#include "platform/errors.h"

namespace platform {

void throwInvalidArgument(const std::string& what)
{
    throw InvalidArgumentError(what);
}

} // namespace platform
