#pragma once
// Watches, in a run with mangled replies, that a screen never passes a failed load off as having
// nothing to show: a shot taken after a mangled reply that shows one of the script's empty-state
// texts must show one of its failure texts too, or have shown one since the last shot (a toast
// is gone by then).
#include <string>
#include <vector>

#include "MangleChecks.h"

class ScreenWatch {
public:
    explicit ScreenWatch(MangleChecks checks) : checks_(std::move(checks)) {}

    // As time passes: notes a failure text on the screen.
    void look(const std::vector<std::string>& onScreen);
    // At shot `name` of the screen of class `screen`, with the count of mangled replies so far:
    // why the screen is a silent failure, else empty.
    std::string atShot(const std::string& name, const std::string& screen, const std::vector<std::string>& onScreen,
                       unsigned long mangled);

private:
    // The first of `wanted` that a text on the screen holds, else empty.
    static std::string firstShown(const std::vector<std::string>& wanted, const std::vector<std::string>& onScreen);

    MangleChecks checks_;
    unsigned long mangledAtLastShot_ = 0;
    bool failureSeen_ = false;
};
