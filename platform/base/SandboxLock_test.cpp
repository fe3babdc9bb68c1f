#include "base/SandboxLock.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include "testing/core/Fixture.h"

namespace {

using SandboxLockTest = uitest::Fixture;

TEST_F(SandboxLockTest, ASecondAppOnTheSameSandboxIsRefusedUntilTheFirstLetsGo) {
    std::string error;
    auto first = base::SandboxLock::take(home(), error);
    ASSERT_TRUE(first) << error;
    std::string refused;
    EXPECT_FALSE(base::SandboxLock::take(home(), refused));
    EXPECT_NE(refused.find("another app is running on the sandbox " + home().string()), std::string::npos) << refused;
    EXPECT_NE(refused.find("(process " + std::to_string(::getpid()) + ")"), std::string::npos) << refused;
    first.reset();
    EXPECT_TRUE(base::SandboxLock::take(home(), error)) << "free again once the first has ended";
    std::string missing;
    EXPECT_FALSE(base::SandboxLock::take(home() / "no" / "such" / "folder", missing));
    EXPECT_NE(missing.find("cannot make"), std::string::npos) << missing;
}

}  // namespace
