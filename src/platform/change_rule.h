#pragma once

#include <functional>

// The one rule by which every control runs its handler: a change made by code
// runs the handler directly (its exceptions reach the code that made the
// change), a change made by the user runs it guarded (exceptions end in the
// error box), and no change runs nothing.

namespace platform {

class ChangeRule {
public:
    // handler is the control's own handler member; it may be empty or replaced at any time.
    explicit ChangeRule(const std::function<void()>& handler) : handler_(handler) { }

    // A change by code: applies it with the user path silenced, then runs the
    // handler directly when runHandler is true. The caller has checked that
    // something changes.
    void byCode(const std::function<void()>& apply, bool runHandler = true);

    // To be called from the control's own change signal: runs the handler
    // guarded, unless the change comes from byCode.
    void byUser() const;

private:
    const std::function<void()>& handler_;
    bool applyingByCode_ = false;
};

}  // namespace platform
