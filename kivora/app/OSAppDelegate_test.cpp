#include "kivora/app/OSAppDelegate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"

TEST(OSAppDelegate, UserIsSharedWithTheRequestLayerAndSafeToReadWhileReplaced) {
    OSAppDelegate app;
    auto first = std::make_shared<ModelUser>();
    first->usersId = 1;
    first->userToken = "token-1";
    app.setUser(first);
    EXPECT_EQ(CurrentUser::get(), first);
    EXPECT_EQ(OSAppDelegate().user(), first);

    // Readers on other threads see a whole record, the old or the new one.
    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop) {
                auto u = OSAppDelegate().user();
                if (!u || u->userToken != "token-" + std::to_string(u->usersId)) ++torn;
            }
        });
    }
    for (int i = 2; i < 2000; ++i) {
        auto next = std::make_shared<ModelUser>();
        next->usersId = i;
        next->userToken = "token-" + std::to_string(i);
        app.setUser(next);
    }
    stop = true;
    for (auto& t : readers) t.join();
    EXPECT_EQ(torn, 0);
    app.setUser(nullptr);
    EXPECT_FALSE(app.user());
}
