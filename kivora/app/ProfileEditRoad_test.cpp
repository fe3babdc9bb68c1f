// The profile edit as a user takes it: the own page's settings button, the settings header, the
// editor, "保存", and back on the own page with the saved values.
#include <gtest/gtest.h>

#include "kivora/account/MineViewController.h"
#include "kivora/app/UserSetTableViewCell.h"
#include "kivora/app/UserSetViewController.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "kivora/player/PlayerViewTesting.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/PickerView.h"
#include "ui/TableView.h"

namespace {

class ProfileEditRoadTest : public PlayerPageTest {
protected:
    void TearDown() override {
        PlayerViewController::settingsScreen() = nullptr;
        PlayerPageTest::TearDown();
    }
    static std::string ownProfile(const std::string& name, int height) {
        return R"({"status":1,"data":{"usersId":1001,"userName":")" + name +
               R"(","userGender":1,"userHeight":)" + std::to_string(height) +
               R"(,"userWeight":70,"position":4,"userSignature":"踢球","telphone":"13800138001",)"
               R"("userImage":"images/u/1001.png","userBirthday":"1990-05-04 00:00:00","userAreaId":0}})";
    }
    template <class T>
    std::shared_ptr<T> top() {
        return std::dynamic_pointer_cast<T>(nav->viewControllers().back());
    }
};

TEST_F(ProfileEditRoadTest, FromTheOwnPageThroughSettingsToASavedProfile) {
    signIn(1001, 0, "陈志远");
    PlayerViewController::settingsScreen() = [](std::shared_ptr<WrapperAdvanceUser> user) {
        auto settings = std::make_shared<UserSetViewController>();
        settings->userModel = std::move(user);
        return settings;
    };
    routeProfile(1001, uitest::Reply::json(ownProfile("陈志远", 178)));
    server().route("PUT", api("apis/user/1001"), uitest::Reply::json(R"({"status":1,"msg":""})"));
    auto page = std::make_shared<PlayerViewController>();
    page->userID = "1001";
    show(page, true);

    auto item = page->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(item);
    ASSERT_TRUE(uitest::tapBarButton(*nav, *item));
    advance(1);
    auto settings = top<UserSetViewController>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->userModel, page->user());
    settings->mainTableView->layoutIfNeeded();
    auto head = std::dynamic_pointer_cast<UserSetTableViewHeadView>(settings->mainTableView->headerViewForSection(0));
    ASSERT_TRUE(head);
    uitest::tap(head->headBackVeiw());
    advance(1);
    auto editor = top<MineViewController>();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->mUser, page->user()) << "the page's own record";

    // Edits: the name, the height from its panel.
    uitest::tap(*editor->useName());
    editor->useName()->setText("");
    ASSERT_TRUE(uitest::type(*editor->useName(), "陈远"));
    uitest::tap(*editor->row(MineViewController::Height));
    advance(1);
    ASSERT_TRUE(uitest::spinPicker(*editor->picker(), 31));
    EXPECT_EQ(page->user()->data->userHeight, 181) << "the record changes at once";

    routeProfile(1001, uitest::Reply::json(ownProfile("陈远", 181)));
    ASSERT_TRUE(uitest::tapBarButton(*nav, *editor->navigationItem().rightBarButtonItem()));
    const auto sent = requestsTo("apis/user/1001");
    ASSERT_EQ(sent.size(), 1u);
    const auto& put = sent.front();
    EXPECT_EQ(put.method, "PUT");
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"userName", "陈远"},        {"userGender", "1"},        {"userNickName", ""},
        {"userCategory", "0"},       {"userBelongToMainTeam", ""}, {"position", "4"},
        {"userImage", "images/u/1001.png"}, {"userBirthday", "1990-05-04 "}, {"userSignature", "踢球"},
        {"userHeight", "181"},       {"userWeight", "70"},       {"telphone", "13800138001"},
        {"userAreaId", "0"}};
    for (const auto& [key, value] : fields) EXPECT_EQ(put.queryValue(key), value) << key;

    // Back on the own page, which asks for the profile again.
    const auto asked = requestCount("api/v1/users/1001");
    ASSERT_TRUE(advanceUntil([&] { return nav->viewControllers().size() == 1; }));
    // The record comes in before the page draws it: wait for both.
    ASSERT_TRUE(advanceUntil([&] { return requestCount("api/v1/users/1001") > asked && page->user()->data &&
                                          page->user()->data->userName == "陈远" && uitest::find(*page->view(), "陈远"); }));
    EXPECT_EQ(page->user()->data->userHeight, 181);
    editor.reset();
    settings.reset();
    advance(2);
}

}  // namespace
