#include "kivora/account/MineViewController.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/DateFormatter.h"
#include "base/NotificationCenter.h"
#include "base/WallClock.h"
#include "kit/StandInAnalytics.h"
#include "kit/Services.h"
#include "kivora/account/MineTestFixture.h"
#include "kivora/account/RegisterLocationViewController.h"
#include "kivora/account/reloadPhoneNumViewController.h"
#include "kivora/base/KivoraNotifications.h"
#include "kivora/common/WidgetShots.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

class MineTest : public MineTestFixture {};

std::string today() { return base::DateFormatter("yyyy-MM-dd ").format(base::now()); }
std::string thisMonth() { return base::DateFormatter("yyyy年MM月").format(base::now()); }

TEST_F(MineTest, ShowsTheRecordAndSavesAllItsFields) {
    writeAreas();
    routeSaved();
    auto& e = open();
    EXPECT_EQ(e.title(), "个人信息");
    EXPECT_EQ(e.useName()->text(), "陈志远");
    EXPECT_EQ(e.sex()->text(), "男");
    EXPECT_EQ(e.lbris()->text(), "1990年05月");
    EXPECT_EQ(e.height()->text(), "178cm");
    EXPECT_EQ(e.weight()->text(), "72kg");
    EXPECT_EQ(e.lDiZhi()->text(), "广东 深圳");
    EXPECT_EQ(e.lweizhi()->text(), LocationUtil::shareInstance()->getPositionByid(3));
    EXPECT_EQ(e.sagin()->text(), "踢球");
    EXPECT_EQ(e.cellPhoneTextFeild()->text(), "13800138001");
    EXPECT_FALSE(e.cellPhoneTextFeild()->isUserInteractionEnabled()) << "the number is shown only";
    EXPECT_FALSE(e.isShanChuanIcon() || e.isImageUp() || e.isImageUpFail());
    EXPECT_EQ(e.navigationItem().rightBarButtonItem()->title(), "保存");
    {
        const auto pages = kit::Services::standInAnalytics().openPages();
        EXPECT_NE(std::find(pages.begin(), pages.end(), "个人信息设置页面"), pages.end());
    }

    typeInto(*e.useName(), "陈志");
    typeInto(*e.sagin(), "周末踢球");
    e.sagin()->endEditing(true);
    EXPECT_EQ(user().userName, "陈志") << "an ended edit reaches the record at once";
    EXPECT_EQ(user().userSignature, "周末踢球");
    save();
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    const std::vector<std::pair<std::string, std::string>> form = {
        {"userName", "陈志"},      {"userGender", "1"},          {"userNickName", ""},  {"userCategory", "0"},
        {"userBelongToMainTeam", ""}, {"position", "3"},        {"userImage", "images/u/1001.png"},
        {"userBirthday", "1990-05-01 "}, {"userSignature", "周末踢球"}, {"userHeight", "178"}, {"userWeight", "72"},
        {"telphone", "13800138001"}, {"userAreaId", "440300"}};
    EXPECT_EQ(sent[0].method, "PUT");
    for (const auto& [key, value] : form) EXPECT_EQ(sent[0].queryValue(key), value) << key;
    EXPECT_EQ(hud().labelText(), "修改成功");
    advance(MineViewController::kPopDelay + 1);
    EXPECT_EQ(stack->viewControllers().size(), 1u) << "back at the root";
}

TEST_F(MineTest, LoadingNormalisesTheRecordAndSavesWhatItShows) {
    struct Case {
        const char* what;
        bool areas;
        std::function<void(ModelUser&)> change;
        const char* field;  // the label, or nullptr
        std::function<ui::Label*(MineViewController&)> label;
        std::string shown;
        const char* key;
        std::string sent;
    };
    auto sex = [](MineViewController& e) { return e.sex(); };
    auto area = [](MineViewController& e) { return e.lDiZhi(); };
    const Case cases[] = {
        {"gender 2", true, [](ModelUser& u) { u.userGender = 2; }, "sex", sex, "男", "userGender", "1"},
        {"gender 0", true, [](ModelUser& u) { u.userGender = 0; }, "sex", sex, "女", "userGender", "0"},
        {"height 0", true, [](ModelUser& u) { u.userHeight = 0; }, "height",
         [](MineViewController& e) { return e.height(); }, "170cm", "userHeight", "170"},
        {"weight 0", true, [](ModelUser& u) { u.userWeight = 0; }, "weight",
         [](MineViewController& e) { return e.weight(); }, "35kg", "userWeight", "35"},
        {"no birthday", true, [](ModelUser& u) { u.userBirthday.reset(); }, "birth",
         [](MineViewController& e) { return e.lbris(); }, thisMonth(), "userBirthday", today()},
        {"area 0, empty table", false, [](ModelUser& u) { u.userAreaId = 0; }, "area", area, "地址", "userAreaId", "0"},
        {"area 0", true, [](ModelUser& u) { u.userAreaId = 0; }, "area", area, "广东 广州", "userAreaId", "440100"},
        {"an unknown area", true, [](ModelUser& u) { u.userAreaId = 999999; }, "area", area, "地址", "userAreaId",
         "999999"},
        {"a stored weight past the list", true, [](ModelUser& u) { u.userWeight = 105; }, "weight",
         [](MineViewController& e) { return e.weight(); }, "105kg", "userWeight", "105"},
    };
    routeSaved();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        LocationUtil::resetSharedInstanceForTesting();
        std::filesystem::remove(LocationUtil::filePath());
        if (c.areas) writeAreas();
        auto record = profile();
        c.change(*record->data);
        auto& e = open(record);
        EXPECT_EQ(c.label(e)->text(), c.shown);
        save();
        ASSERT_EQ(saves().size(), 1u);
        EXPECT_EQ(saves()[0].queryValue(c.key), c.sent);
        advance(2);
    }
}

TEST_F(MineTest, ABrokenRecordStillOpensAndSaves) {
    routeSaved();
    // The player page keeps an envelope whose user failed to map.
    auto record = std::make_shared<WrapperAdvanceUser>();
    auto& e = open(record);
    ASSERT_TRUE(e.mUser->data);
    EXPECT_EQ(e.sex()->text(), "女");
    EXPECT_EQ(e.height()->text(), "170cm");
    EXPECT_EQ(e.lDiZhi()->text(), "地址");
    EXPECT_TRUE(e.cellPhoneTextFeild()->text().empty());
    save();
    EXPECT_EQ(requestsTo("apis/user/0").size(), 1u) << "the record as it is";
}

TEST_F(MineTest, TheNameAndSignatureAreCutAtTheirLimits) {
    struct Case {
        const char* what;
        const char* language;
        bool signature;
        std::function<void(ui::TextField&)> input;
        std::string left;
        bool alert;
    };
    const Case cases[] = {
        {"a seventh character", "en-US", false, [](ui::TextField& f) { uitest::type(f, "abcdefg"); }, "abcdef", true},
        {"six characters", "en-US", false, [](ui::TextField& f) { uitest::type(f, "球员梅西C罗"); }, "球员梅西C罗", false},
        {"a seventh Chinese character, committed", "zh-Hans", false,
         [](ui::TextField& f) { uitest::type(f, "一二三四五六七"); }, "一二三四五六", true},
        {"pinyin still being composed", "zh-Hans", false,
         [](ui::TextField& f) {
             uitest::type(f, "一二三四五");
             uitest::typeMarked(f, "xiao");
         },
         "一二三四五xiao", false},
        {"the pinyin committed", "zh-Hans", false,
         [](ui::TextField& f) {
             uitest::type(f, "一二三四五");
             uitest::typeMarked(f, "xiao ming");
             uitest::commitMarked(f, "小明");
         },
         "一二三四五小", true},
        {"an emoji across the limit goes whole", "en-US", false, [](ui::TextField& f) { uitest::type(f, "abcde😀"); },
         "abcde", true},
        {"a name of one emoji is two units", "en-US", false, [](ui::TextField& f) { uitest::type(f, "😀"); }, "😀",
         false},
        {"a pasted name is cut once", "en-US", false, [](ui::TextField& f) { uitest::paste(f, "abcdefghijkl"); },
         "abcdef", true},
        {"a seventeenth signature character", "en-US", true,
         [](ui::TextField& f) { uitest::type(f, "0123456789abcdefg"); }, "0123456789abcdef", true},
        {"sixteen are kept", "en-US", true, [](ui::TextField& f) { uitest::type(f, "0123456789abcdef"); },
         "0123456789abcdef", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui::TextInput::setPrimaryLanguage(c.language);
        auto& e = open();
        auto& field = c.signature ? *e.sagin() : *e.useName();
        uitest::tap(field);
        field.setText("");
        c.input(field);
        drain();
        EXPECT_EQ(field.text(), c.left);
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertTitle(), c.signature ? "您的个人签名过长" : "您的用户名过长");
            EXPECT_EQ(uitest::visibleAlertMessage(), "");
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
            uitest::pressAlertButton("确定");
            advance(1);
        }
        EXPECT_FALSE(uitest::visibleAlert()) << "one alert only";
        field.endEditing(true);
    }
}

TEST_F(MineTest, CutsNeverSplitACharacter) {
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"abcdef", std::nullopt},  {"abcdefg", "abcdef"},  {"abcde😀", "abcde"},
        {"abcd😀x", "abcd😀"},     {"🇨🇳🇨🇳a", "🇨🇳"},       {"", std::nullopt},
    };
    for (const auto& [text, cut] : cases) EXPECT_EQ(MineViewController::cutToLimit(text, 7), cut) << text;
}

TEST_F(MineTest, AnEmojiNameIsRefusedAtSaving) {
    routeSaved();
    ui::TextInput::setPrimaryLanguage("en-US");
    auto& e = open();
    typeInto(*e.useName(), "😀");
    save();
    EXPECT_TRUE(toastShows("姓名中不要带表情哦"));
    EXPECT_FALSE(hud().isShowing());
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(user().userName, "😀") << "the edit stays in the record";
}

TEST_F(MineTest, ASaveBeforeTheUploadEndsWaitsForIt) {
    routeSaved();
    auto reply = uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/new.png"}})");
    reply.delay = std::chrono::milliseconds(300);
    routeUpload(reply);
    auto& e = open();
    pickPhoto();
    ASSERT_TRUE(e.isShanChuanIcon());
    ASSERT_FALSE(e.isImageUp());
    save();
    EXPECT_TRUE(hud().isShowing());
    EXPECT_EQ(hud().labelText(), "正在上传...");
    EXPECT_TRUE(e.isSaveWaiting());
    advance(MineViewController::kOverlayHide + 0.05);
    EXPECT_FALSE(hud().isShowing());
    ASSERT_TRUE(uploadAnswered());
    EXPECT_TRUE(e.isImageUp());
    EXPECT_EQ(user().userImage, "images/u/new.png");
    EXPECT_TRUE(saves().empty()) << "nothing before the retry";
    advance(MineViewController::kRetryInterval - MineViewController::kOverlayHide - 0.1);
    EXPECT_TRUE(saves().empty()) << "the retry comes 2 s after the press";
    advance(0.1);
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].queryValue("userImage"), "images/u/new.png");
    EXPECT_EQ(hud().labelText(), "修改成功");
    advance(MineViewController::kPopDelay - 0.1);
    EXPECT_EQ(stack->viewControllers().size(), 2u);
    advance(1);
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(MineTest, OnlyTheLatestUploadDecidesTheSave) {
    struct Case {
        const char* what;
        std::vector<uitest::Reply> uploads;
        bool sends;
    };
    const auto good = uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/ok.png"}})");
    const Case cases[] = {
        {"a failed upload refuses the save", {uitest::Reply::json("<html>busy</html>")}, false},
        {"a reply without url is a failure", {uitest::Reply::json(R"({"status":0,"data":{}})")}, false},
        {"a dropped upload is a failure", {uitest::Reply::dropped()}, false},
        {"a failed upload, then a good one", {uitest::Reply::json("oops", 500), good}, true},
    };
    routeSaved();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        auto& e = open();
        for (const auto& reply : c.uploads) {
            routeUpload(reply);
            pickPhoto();
            ASSERT_TRUE(uploadAnswered());
            settle();
        }
        save();
        if (c.sends) {
            ASSERT_EQ(saves().size(), 1u);
            EXPECT_EQ(saves()[0].queryValue("userImage"), "images/u/ok.png");
        } else {
            EXPECT_TRUE(saves().empty());
            EXPECT_EQ(hud().labelText(), "图像上传失败") << "said, not silent";
            EXPECT_EQ(user().userImage, "images/u/1001.png");
            EXPECT_EQ(e.iconImage()->image()->size().width, e.iconImage()->image()->size().height)
                << "the picked photo stays on screen";
        }
        advance(3);
    }
}

TEST_F(MineTest, AFailedUploadEndsAWaitingSave) {
    routeSaved();
    auto reply = uitest::Reply::json("{}", 500);
    reply.delay = std::chrono::milliseconds(200);
    routeUpload(reply);
    auto& e = open();
    pickPhoto();
    save();
    ASSERT_TRUE(uploadAnswered());
    advance(MineViewController::kRetryInterval * 3);
    EXPECT_TRUE(saves().empty());
    EXPECT_FALSE(e.isSaveWaiting());
    EXPECT_EQ(hud().labelText(), "图像上传失败");
}

TEST_F(MineTest, LeavingEndsAWaitingSave) {
    routeSaved();
    auto reply = uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/late.png"}})");
    reply.delay = std::chrono::milliseconds(200);
    routeUpload(reply);
    auto record = profile();
    open(record);
    pickPhoto();
    save();
    uitest::pop(*stack);
    editor.reset();
    settle();
    advance(MineViewController::kRetryInterval * 2);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(record->data->userImage, "images/u/1001.png") << "an answer after leaving is dropped";
}

TEST_F(MineTest, CancellingThePhotoSheetOrPickerDelaysNothing) {
    routeSaved();
    auto& e = open();
    uitest::tap(*e.iconImage());
    drain();
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"拍照", "从相册中选择", "取消"}));
    uitest::pressAlertButton("取消");
    advance(1);
    uitest::tap(*e.iconImage());
    drain();
    uitest::pressAlertButton("从相册中选择");
    advance(1);
    auto picker = kit::ImagePicker::presentedPicker();
    ASSERT_TRUE(picker);
    picker->cancel();
    drain();
    advance(1);
    EXPECT_FALSE(e.isShanChuanIcon());
    save();
    EXPECT_EQ(saves().size(), 1u) << "sent at once";
}

TEST_F(MineTest, TheCameraNeedsItsAccess) {
    struct Case {
        bool available;
        kit::Authorization access;
        bool alert, picker;
    };
    const Case cases[] = {
        {true, kit::Authorization::Denied, true, false},
        {true, kit::Authorization::Restricted, true, false},
        {true, kit::Authorization::Authorized, false, true},
        {true, kit::Authorization::NotDetermined, false, true},
        {false, kit::Authorization::Authorized, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kit::authorizationName(c.access) + (c.available ? "" : ", no camera"));
        kit::ImagePicker::reset();
        kit::ImagePicker::setCameraAvailable(c.available);
        kit::ImagePicker::setCameraAuthorization(c.access);
        auto& e = open();
        uitest::tap(*e.iconImage());
        drain();
        uitest::pressAlertButton("拍照");
        advance(1);
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
            EXPECT_EQ(uitest::visibleAlertMessage(), "请在设置-凯沃-相机打开访问权限。");
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"ok"});
            uitest::pressAlertButton("ok");
            advance(1);
        }
        EXPECT_FALSE(uitest::visibleAlert());
        auto picker = kit::ImagePicker::presentedPicker();
        EXPECT_EQ(picker != nullptr, c.picker);
        if (picker) {
            EXPECT_EQ(picker->sourceType(), kit::ImagePickerSource::Camera);
            picker->cancel();
            drain();
            advance(1);
        }
    }
}

TEST_F(MineTest, ARefusedSaveKeepsTheScreenWithItsText) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        std::string shown;  // empty: the controller's own text
    };
    const Case cases[] = {
        {"the server's refusal", uitest::Reply::json(R"({"status":-1,"msg":"姓名不合法"})"), "姓名不合法"},
        {"not JSON", uitest::Reply::json("<html>busy</html>"), ""},
        {"empty", uitest::Reply::json(""), ""},
        {"an HTTP error page", uitest::Reply::json("<h1>502</h1>", 502), ""},
        {"a dropped connection", uitest::Reply::dropped(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        routeSave(c.reply);
        auto& e = open();
        typeInto(*e.useName(), "新名字");
        save();
        EXPECT_FALSE(saves().empty());
        if (c.shown.empty())
            EXPECT_FALSE(hud().labelText().empty());
        else
            EXPECT_EQ(hud().labelText(), c.shown);
        EXPECT_NE(hud().labelText(), "修改成功");
        advance(2);
        EXPECT_EQ(stack->viewControllers().back().get(), &e);
        EXPECT_EQ(e.useName()->text(), "新名字");
        EXPECT_EQ(user().userName, "新名字");
    }
}

TEST_F(MineTest, ThePositionChooserWritesTheRecord) {
    auto& e = open();
    scrollToEnd();
    uitest::tap(*e.positionRow());
    advance(1);
    auto chooser = std::dynamic_pointer_cast<RegisterLocationViewController>(stack->viewControllers().back());
    ASSERT_TRUE(chooser);
    EXPECT_TRUE(chooser->isUseForMine);
    ASSERT_TRUE(chooser->placeButton(7));
    uitest::tap(*chooser->placeButton(7));
    advance(3);
    EXPECT_EQ(user().position, 7);
    EXPECT_EQ(e.lweizhi()->text(), LocationUtil::shareInstance()->getPositionByid(7));
}

TEST_F(MineTest, APhoneChangeReachesTheFieldTheRecordAndTheSave) {
    routeSaved();
    server().route("GET", api("account/getToken"), uitest::Reply::json(R"({"status":0,"msg":"tk,dg"})"));
    server().route("POST", api("account/reBind"), uitest::Reply::json(R"({"status":"1"})"));
    auto& e = open();
    scrollToEnd();
    uitest::tap(*e.phoneView());
    advance(1);
    auto page = std::dynamic_pointer_cast<reloadPhoneNumViewController>(stack->viewControllers().back());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->mUser, e.mUser);
    typeInto(*page->phoneTextField(), "13912345678");
    uitest::tap(*page->getNumLable());
    advance(3);  // the toast covers the page until it hides
    typeInto(*page->captchaTextField(), "246810");
    uitest::tap(*page->commitLable());
    advance(3);
    page.reset();
    ASSERT_EQ(stack->viewControllers().back().get(), &e);
    EXPECT_EQ(e.cellPhoneTextFeild()->text(), "13912345678");
    EXPECT_EQ(user().telphone, "13912345678");
    save();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(saves()[0].queryValue("telphone"), "13912345678");

    // From any sender, as long as the editor lives.
    base::NotificationCenter::defaultCenter().post(kivora::notification::kChangePhotoNum, {},
                                                   {{kivora::notification::kChangePhotoNumNewPhoto, "13700000000"}});
    EXPECT_EQ(user().telphone, "13700000000");
}

TEST_F(MineTest, PictureOfTheEditor) {
    writeAreas();
    auto& e = open();
    e.iconImage()->setImage(photo());
    EXPECT_TRUE(widget::writeShot(stack->view(), "profile-editor"));
}

}  // namespace
