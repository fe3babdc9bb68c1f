/*
 * Keeps a stack of nested groups, one flag each, which begin and commit push and pop and
 * disableActions searches whole.
 */
#include "ui/Transaction.h"

#include <vector>

namespace ui {

namespace {
// Main thread only, like the layers it describes.
std::vector<bool>& stack() {
    static std::vector<bool> groups;
    return groups;
}
}  // namespace

void Transaction::begin() { stack().push_back(false); }

void Transaction::commit() {
    if (!stack().empty()) stack().pop_back();
}

void Transaction::setDisableActions(bool disabled) {
    if (stack().empty()) return;
    stack().back() = disabled;
}

bool Transaction::disableActions() {
    // An outer flag is enough: with outer true and inner false the answer is true.
    for (bool disabled : stack())
        if (disabled) return true;
    return false;
}

int Transaction::depth() { return static_cast<int>(stack().size()); }

}  // namespace ui
