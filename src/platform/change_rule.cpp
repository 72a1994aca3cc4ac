/*
 * A flag set around apply makes byUser, called from the control's signal during apply, skip the
 * guarded handler.
 */
#include "platform/change_rule.h"

#include "platform/application.h"

namespace platform {

void ChangeRule::byCode(const std::function<void()>& apply, bool runHandler)
{
    applyingByCode_ = true;
    apply();
    applyingByCode_ = false;
    if (runHandler && handler_)
        handler_();
}

void ChangeRule::byUser() const
{
    if (!applyingByCode_ && handler_)
        guarded(handler_);
}

}  // namespace platform
