/*
 * Checks that a target set through a weak pointer is called while the item is enabled and its
 * owner lives.
 */
#include "ui/BarButtonItem.h"

#include <gtest/gtest.h>

#include "ui/Make.h"

namespace ui {
namespace {

struct Owner {
    int taps = 0;
    void tapped() { ++taps; }
};

TEST(BarButtonItemTest, ActionRunsOnlyWhileEnabledAndTheOwnerLives) {
    auto owner = std::make_shared<Owner>();
    auto item = make<BarButtonItem>("保存", BarButtonItemStyle::Plain);
    item->setTarget(std::weak_ptr<Owner>(owner), &Owner::tapped);
    item->trigger();
    item->setEnabled(false);
    item->trigger();
    // The second trigger came while the item was disabled, so it left the count at 1.
    EXPECT_EQ(owner->taps, 1);

    item->setEnabled(true);
    std::weak_ptr<Owner> gone = owner;
    owner.reset();
    item->trigger();  // the owner is gone: nothing happens, nothing kept it alive
    EXPECT_TRUE(gone.expired());
}


}  // namespace
}  // namespace ui
