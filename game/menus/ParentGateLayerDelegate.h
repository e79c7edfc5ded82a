#pragma once
// A screen that opens the parental gate. The gate writes what the screen asked for into `action`
// and `url` when it opens, and reports the outcome of that opening exactly once:
//
//   onParentGateSuccess()   the right answer was typed: perform `action`
//   onParentGateFailure()   a wrong answer, the exit spot, a touch beside the panel
//
// The screen deactivates itself before it opens the gate and activates itself again in these
// callbacks. Delegates are layers that live as long as the game scene; the gate does not own them.

#include <string>

class ParentGateLayerDelegate {
public:
    enum Action : int {
        None = 0,           // nothing pending
        OpenDashboard = 2,  // the host's parents' page
        OpenUrl = 3,        // `url`, outside the game
        RateApp = 5,        // the store's rating page (nothing acts on it)
    };

    virtual void onParentGateSuccess() = 0;
    virtual void onParentGateFailure() = 0;

    Action action = None;
    std::string url;

protected:
    ParentGateLayerDelegate() = default;
    // Delegates are never destroyed through this interface.
    ~ParentGateLayerDelegate() = default;
};
