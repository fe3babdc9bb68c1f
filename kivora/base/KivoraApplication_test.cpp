#include "kivora/base/KivoraApplication.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/base/KivoraNotifications.h"
#include "testing/core/Fixture.h"

namespace {

class Application : public KivoraApplication {
public:
    std::shared_ptr<ModelUser> user() const override { return nullptr; }
    void setUser(std::shared_ptr<ModelUser>) override {}
    void launch() override {}
    void showMain() override {}
    void presentLogin(ui::ViewController&) override {}
    ui::ViewController* getCurrentPresentViewContorller() const override { return nullptr; }
};

class OffSetTest : public uitest::Fixture {};

TEST_F(OffSetTest, ANewValuePostsOnceOnTheMainQueueTheSameValueNever) {
    Application app;
    std::vector<const KivoraApplication*> objects;
    std::vector<ui::Point> seen;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        kivora::notification::kOffSetKey, [&](const base::Notification& n) {
            objects.push_back(std::any_cast<const KivoraApplication*>(n.object));
            seen.push_back(app.offSet());
        });

    app.setOffSet({160, 0});
    EXPECT_TRUE(objects.empty()) << "posted from the main queue, not inside the setter";
    EXPECT_EQ(app.offSet(), (ui::Point{160, 0}));
    drain();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0], &app);
    EXPECT_EQ(seen[0], (ui::Point{160, 0}));

    app.setOffSet({160, 0});
    drain();
    EXPECT_EQ(objects.size(), 1u);

    app.setOffSet({0, 0});
    drain();
    EXPECT_EQ(objects.size(), 2u);
}

}  // namespace
