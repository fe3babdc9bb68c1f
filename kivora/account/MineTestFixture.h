#pragma once
// Tests of the profile editor: the player page's record, the editor pushed over a plain root as
// the settings screen pushes it, the small area tree of the registration tests, and the save's
// PUT as the stub server records it.
#include <algorithm>
#include <memory>
#include <string>

#include "kit/ProgressOverlay.h"
#include "kivora/account/MineViewController.h"
#include "kivora/account/RegisterStepsTestFixture.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperAdvanceUser.h"
#include "testing/NavigationDriver.h"
#include "ui/BarButtonItem.h"
#include "ui/ImageView.h"
#include "ui/NavigationItem.h"
#include "ui/ScrollView.h"
#include "ui/TextInput.h"

class MineTestFixture : public RegisterStepsTestFixture {
protected:
    static constexpr std::int64_t kUserId = 1001;
    static constexpr const char* kSavePath = "apis/user/1001";
    static constexpr const char* kUploadPath = "apis/utils/upload";

    void TearDown() override {
        editor.reset();
        ui::TextInput::setPrimaryLanguage(MineViewController::kChineseInput);
        RegisterStepsTestFixture::TearDown();
    }

    // The own page's record as the profile query fills it.
    static std::shared_ptr<WrapperAdvanceUser> profile() {
        auto r = std::make_shared<WrapperAdvanceUser>();
        r->data = std::make_shared<ModelUser>();
        auto& u = *r->data;
        u.usersId = kUserId;
        u.userName = "陈志远";
        u.userGender = 1;
        u.userHeight = 178;
        u.userWeight = 72;
        u.userAreaId = 440300;
        u.position = 3;
        u.userSignature = "踢球";
        u.telphone = "13800138001";
        u.userImage = "images/u/1001.png";
        u.userBirthday = base::Date(std::chrono::sys_days(std::chrono::year(1990) / 5 / 1));
        return r;
    }

    MineViewController& open(std::shared_ptr<WrapperAdvanceUser> record = nullptr) {
        editor = std::make_shared<MineViewController>();
        editor->mUser = record ? record : profile();
        show(editor);
        return *editor;
    }
    ModelUser& user() { return *editor->mUser->data; }
    // The rows below the first screenful, as a finger scrolls to them.
    void scrollToEnd() {
        auto& scroll = *editor->scrollView();
        scroll.setContentOffset({0, std::max(0.0, scroll.contentSize().height - scroll.frame().height())});
        drain();
    }

    void routeSave(uitest::Reply reply) { server().route("PUT", api(kSavePath), std::move(reply)); }
    void routeSaved() { routeSave(uitest::Reply::json(R"({"status":1,"msg":""})")); }
    void routeUpload(uitest::Reply reply) { server().route("POST", api(kUploadPath), std::move(reply)); }
    std::vector<uitest::RecordedRequest> saves() { return requestsTo(kSavePath); }
    std::vector<uitest::RecordedRequest> uploads() { return requestsTo(kUploadPath); }

    // "保存" as a finger presses it; the send blocks, so its answer is in when this returns.
    void save() {
        auto item = editor->navigationItem().rightBarButtonItem();
        ASSERT_TRUE(item);
        ASSERT_TRUE(uitest::tapBarButton(*stack, *item));
        drain();
    }
    kit::ProgressOverlay& hud() { return *editor->progressHud(); }
    bool toastShows(const std::string& text) { return uitest::find(*editor->view(), text) != nullptr; }

    // The photo sheet, then a picture from the album.
    void pickPhoto() {
        uitest::tap(*editor->iconImage());
        drain();
        ASSERT_EQ(uitest::visibleAlertTitle(), MineViewController::kSheetTitle);
        uitest::pressAlertButton(MineViewController::kAlbum);
        advance(1);
        auto picker = kit::ImagePicker::presentedPicker();
        ASSERT_TRUE(picker);
        picker->choose(photo());
        drain();
        advance(1);
    }
    bool uploadAnswered() {
        return runUntil([&] { return editor->isImageUp() || editor->isImageUpFail(); });
    }

    std::shared_ptr<MineViewController> editor;
};
