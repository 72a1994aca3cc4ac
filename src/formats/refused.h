#pragma once

#include <string>

namespace formats {

// Thrown where a file turns out unreadable: why, for the user, as a whole
// statement without its final full stop ("line 3: the text is not UTF-8").
struct Refused {
    std::string why;
};

}  // namespace formats
