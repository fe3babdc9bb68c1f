#include "kivora/base/LinkBuilder.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kivora/model/ModelUser.h"

TEST(LinkBuilder, OneSlashBetweenHostAndPath) {
    const struct {
        const char* host;
        const char* path;
        const char* link;
    } cases[] = {
        {"http://127.0.0.1:8080/", "/vantor_api/pages/x?id=1", "http://127.0.0.1:8080/vantor_api/pages/x?id=1"},
        {"http://127.0.0.1:8080/", "vantor_api/pages/x?id=1", "http://127.0.0.1:8080/vantor_api/pages/x?id=1"},
        {"http://127.0.0.1:8080", "/vantor_api/pages/x?id=1", "http://127.0.0.1:8080/vantor_api/pages/x?id=1"},
        {"http://127.0.0.1:8080", "vantor_api/pages/x?id=1", "http://127.0.0.1:8080/vantor_api/pages/x?id=1"},
        {"https://share.example//", "//t", "https://share.example/t"},
        {"http://h/api/", "/upload/a.png", "http://h/api/upload/a.png"},
        // Slashes inside the path are the path's own.
        {"http://h", "a//b/", "http://h/a//b/"},
        {"http://h/", "", "http://h/"},
    };
    for (const auto& c : cases) EXPECT_EQ(LinkBuilder::join(c.host, c.path), c.link) << c.host << " + " << c.path;
}

TEST(LinkBuilder, SignedPagesCarryTheUsersSession) {
    const char* old = std::getenv("KIVORA_API_BASE_URL");
    const std::string saved = old ? old : "";
    setenv("KIVORA_API_BASE_URL", "http://api.example/vantor_api", 1);
    ModelUser user;
    user.usersId = 77;
    user.userToken = "a+b&c";
    EXPECT_EQ(LinkBuilder::signedPage("/web/match/comments", "matchId=3", &user),
              "http://api.example/vantor_api/web/match/comments?matchId=3&login_user_id=77&login_token=a%2Bb%26c"
              "&deviceId=ios");
    EXPECT_EQ(LinkBuilder::signedPage("activity/contribution", "teamId=9", nullptr),
              "http://api.example/vantor_api/activity/contribution?teamId=9&login_user_id=0&login_token=&deviceId=ios");
    if (old)
        setenv("KIVORA_API_BASE_URL", saved.c_str(), 1);
    else
        unsetenv("KIVORA_API_BASE_URL");
}
