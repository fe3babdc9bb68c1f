#pragma once
// Test base for the kit: the toolkit fixture (fresh sandbox, manual clock, fresh toolkit state)
// plus fresh services.
#include "kit/Services.h"
#include "testing/UIFixture.h"

namespace kit {

class KitTestFixture : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        Services::reset();
    }
    void TearDown() override {
        Services::reset();
        UIFixture::TearDown();
    }
};

}  // namespace kit
