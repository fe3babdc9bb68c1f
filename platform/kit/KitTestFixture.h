#pragma once
// Test base for the kit: the platform fixture (fresh sandbox, manual clock) plus fresh services.
#include "kit/Services.h"
#include "testing/core/Fixture.h"

namespace kit {

class KitTestFixture : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        Services::reset();
    }
    void TearDown() override {
        Services::reset();
        Fixture::TearDown();
    }
};

}  // namespace kit
