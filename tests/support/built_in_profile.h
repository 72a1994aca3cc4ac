#pragma once

#include "profiles/dip_profile.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace tests {

// The built-in DIP switch profile of that name; throws where there is none,
// so that a renamed profile fails the test that asked for it.
inline const rig::DipProfile& builtIn(std::string_view name)
{
    const rig::DipProfile* profile = rig::findProfile(rig::builtInProfiles(), name);
    if (!profile)
        throw std::runtime_error("no built-in profile " + std::string(name));
    return *profile;
}

}  // namespace tests
