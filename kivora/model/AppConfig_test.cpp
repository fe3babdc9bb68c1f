/*
 * Checks that an environment value wins over the build constant, and that an empty or removed one
 * brings the constant back.
 */
#include "kivora/model/AppConfig.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "BuildConfig.h"

TEST(AppConfig, EnvironmentOverridesTheBuildValue) {
    unsetenv("KIVORA_API_BASE_URL");
    // Holds for a build value that is empty or already ends in a slash, since apiBaseUrl would add
    // one otherwise.
    EXPECT_EQ(AppConfig::apiBaseUrl(), KIVORA_BUILD_API_BASE_URL);
    setenv("KIVORA_API_BASE_URL", "http://10.0.0.5/vantor_api", 1);
    EXPECT_EQ(AppConfig::apiBaseUrl(), "http://10.0.0.5/vantor_api/");  // the base always ends in "/"
    setenv("KIVORA_API_BASE_URL", "", 1);
    EXPECT_EQ(AppConfig::apiBaseUrl(), KIVORA_BUILD_API_BASE_URL);
    unsetenv("KIVORA_API_BASE_URL");

    setenv("KIVORA_IMAGE_HOST", "http://img.example/", 1);
    EXPECT_EQ(AppConfig::imageHost(), "http://img.example/");
    unsetenv("KIVORA_IMAGE_HOST");
    EXPECT_EQ(AppConfig::imageHost(), KIVORA_BUILD_IMAGE_HOST);
}
