#pragma once
// The base of screen tests: the platform fixture plus a fresh view toolkit — no visible alert,
// no focused field or keyboard, no touch in flight, the default screen and a new application state.
#include "testing/core/Fixture.h"

namespace uitest {

class UIFixture : public Fixture {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Resets the toolkit's process-wide state; UIFixture calls it before and after each test.
void resetToolkit();

}  // namespace uitest
