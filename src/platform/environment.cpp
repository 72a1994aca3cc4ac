/*
 * Reads environment variables, mapping an unset one to an empty string.
 */
#include "platform/environment.h"

#include <cstdlib>

namespace platform {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace platform
