#pragma once

#include "stock/catalogue.h"

// The label stocks of this machine, loaded once for the whole test program.

namespace tests {

inline const stock::Catalogue& installedCatalogue()
{
    static const stock::Catalogue catalogue = stock::loadCatalogue();
    return catalogue;
}

}  // namespace tests
