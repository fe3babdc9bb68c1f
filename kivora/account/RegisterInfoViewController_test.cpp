#include "kivora/account/RegisterInfoViewController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "kivora/account/RegisterBirthdayViewController.h"
#include "kivora/account/RegisterStepsTestFixture.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelLocation.h"
#include "ui/ActionSheet.h"
#include "ui/AlertPresenter.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

class InfoStepTest : public RegisterStepsTestFixture {
protected:
    RegisterInfoViewController& open(std::shared_ptr<ModelUser> record = nullptr, bool weChat = false) {
        step = std::make_shared<RegisterInfoViewController>();
        step->mUser = record ? record : phoneRecord();
        step->isWechatRegister = weChat;
        show(step);
        return *step;
    }
    std::vector<std::string> names(int column) {
        std::vector<std::string> out;
        for (const auto& a : step->areas().list(column)) out.push_back(a->area);
        return out;
    }
    void openAreaPanel() {
        uitest::tap(*step->areaRow());
        advance(RegisterInfoViewController::kSlideDuration);
        ASSERT_EQ(step->shownPanel(), RegisterInfoViewController::Panel::Area);
    }
    void closePanel() {
        ASSERT_TRUE(step->panelDoneButton());
        uitest::tap(*step->panelDoneButton());
        advance(RegisterInfoViewController::kSlideDuration);
    }
    void pickAvatar() {
        uitest::tap(*step->iconimage());
        drain();
        ASSERT_EQ(uitest::visibleAlertTitle(), RegisterInfoViewController::kSheetTitle);
        uitest::pressAlertButton(RegisterInfoViewController::kAlbum);
        advance(1);
        auto picker = kit::ImagePicker::presentedPicker();
        ASSERT_TRUE(picker);
        picker->choose(photo());
        drain();
        advance(1);
    }
    void typeName(const std::string& name) { typeInto(*step->mName(), name); }
    bool toastShows(const std::string& text) { return uitest::find(*step->view(), text) != nullptr; }
    std::vector<uitest::RecordedRequest> uploads() { return requestsTo("apis/utils/upload"); }
    void routeUpload(uitest::Reply reply) { server().route("POST", api("apis/utils/upload"), std::move(reply)); }

    std::shared_ptr<RegisterInfoViewController> step;
};

TEST_F(InfoStepTest, OpensWithTheRecordsDefaults) {
    writeAreas();
    auto& s = open();
    EXPECT_EQ(s.title(), "个人信息");
    EXPECT_EQ(s.lsex()->text(), "男");
    EXPECT_EQ(s.mUser->userGender, 1) << "a registration by phone starts male";
    EXPECT_EQ(s.ldizhi()->text(), "广东 广州");
    EXPECT_EQ(s.mUser->userAreaId, 440100);
    EXPECT_TRUE(std::regex_match(s.lbris()->text(), std::regex("(19|20)\\d\\d年(0[1-9]|1[0-2])月")))
        << s.lbris()->text();
    EXPECT_TRUE(s.mUser->userBirthday.has_value());
    EXPECT_EQ(s.nextButton()->currentTitle(), "下一步");
    const double w = ui::Screen::main().bounds().width();
    EXPECT_DOUBLE_EQ(s.nextButton()->frame().maxY(), ui::Screen::main().bounds().height() - 64 - 10);
    EXPECT_DOUBLE_EQ(s.nextButton()->frame().width(), w - 20);
}

TEST_F(InfoStepTest, TheAreaColumnsCascade) {
    using Pick = std::pair<int, int>;  // column, row
    struct Case {
        const char* what;
        std::vector<Pick> picks;
        std::string label;
        std::int64_t areaId;
        std::vector<std::string> cities, districts;
    };
    const Case cases[] = {
        {"a new province resets the lower columns and the label", {{1, 1}, {0, 1}}, "浙江 杭州", 330100, {"杭州"}, {"西湖"}},
        {"the third column changes nothing", {{2, 1}}, "广东 广州", 440100, {"广州", "深圳"}, {"天河", "越秀"}},
        {"a city without districts can be chosen", {{1, 1}}, "广东 深圳", 440300, {"广州", "深圳"}, {}},
        {"a province without cities keeps label and id", {{1, 1}, {0, 2}}, "广东 深圳", 440300, {}, {}},
        {"back from there a province takes over again", {{0, 2}, {0, 0}}, "广东 广州", 440100, {"广州", "深圳"},
         {"天河", "越秀"}},
    };
    writeAreas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto& s = open();
        openAreaPanel();
        for (auto [column, row] : c.picks) ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), row, column));
        EXPECT_EQ(s.ldizhi()->text(), c.label);
        EXPECT_EQ(s.mUser->userAreaId, c.areaId);
        EXPECT_EQ(names(1), c.cities);
        EXPECT_EQ(names(2), c.districts);
        const bool newProvince = c.picks.back().first == 0;
        if (newProvince) {
            EXPECT_EQ(s.panelPicker()->selectedRowInComponent(1), c.cities.empty() ? -1 : 0);
            EXPECT_EQ(s.areas().row(1), 0);
            EXPECT_EQ(s.areas().row(2), 0);
        }
        closePanel();
    }
}

// The four municipalities and the two SARs have a city level of their own name: the field reads
// the first two levels as every province does, and the area kept is that city; the district is
// offered for browsing and neither shown nor kept.
TEST_F(InfoStepTest, MunicipalitiesAndSarsReadAsTheirFirstTwoLevels) {
    struct Tree {
        std::int64_t province, city, district;
        const char *name, *cityName, *districtName;
    };
    const Tree trees[] = {
        {110000, 110100, 110105, "北京市", "北京市", "朝阳区"},
        {120000, 120100, 120101, "天津市", "天津市", "和平区"},
        {310000, 310100, 310104, "上海市", "上海市", "徐汇区"},
        {500000, 500100, 500103, "重庆市", "重庆市", "渝中区"},
        {810000, 810100, 810101, "香港特别行政区", "香港特别行政区", "中西区"},
        {820000, 820100, 820101, "澳门特别行政区", "澳门特别行政区", "花地玛堂区"},
    };
    auto db = LocationUtil::shareInstance();
    ASSERT_TRUE(db);
    std::vector<std::shared_ptr<ModelLocation>> rows;
    for (const auto& t : trees) {
        rows.push_back(area(t.province, t.name, 0));
        rows.push_back(area(t.city, t.cityName, t.province));
        rows.push_back(area(t.district, t.districtName, t.city));
        rows.push_back(area(t.district + 1, std::string(t.districtName) + "东", t.city));
    }
    ASSERT_TRUE(db->insertWithLocations(rows).allWritten());
    for (std::size_t k = 0; k < std::size(trees); ++k) {
        const Tree& t = trees[k];
        SCOPED_TRACE(t.name);
        auto& s = open();
        openAreaPanel();
        ASSERT_EQ(names(0)[k], t.name);
        ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), static_cast<int>(k), 0));
        ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), 1, 2));
        EXPECT_EQ(names(2), (std::vector<std::string>{t.districtName, std::string(t.districtName) + "东"}));
        EXPECT_EQ(s.ldizhi()->text(), std::string(t.name) + " " + t.cityName);
        EXPECT_EQ(s.mUser->userAreaId, t.city);
        closePanel();
    }
}

TEST_F(InfoStepTest, AReopenedAreaPanelShowsTheKeptRows) {
    writeAreas();
    auto& s = open();
    openAreaPanel();
    ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), 1, 1));
    closePanel();
    EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::None);
    EXPECT_FALSE(s.panelView());
    openAreaPanel();
    EXPECT_EQ(s.panelPicker()->selectedRowInComponent(0), 0);
    EXPECT_EQ(s.panelPicker()->selectedRowInComponent(1), 1);
    EXPECT_EQ(s.ldizhi()->text(), "广东 深圳");
    auto* shown = s.panelPicker()->viewForRow(1, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(uitest::textOf(*shown), "深圳");
}

TEST_F(InfoStepTest, AnEmptyOrBrokenAreaDatabaseShowsTheWordAndOpensNothing) {
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken ? "rows whose parent is missing" : "empty");
        LocationUtil::resetSharedInstanceForTesting();
        if (broken) {
            auto db = LocationUtil::shareInstance();
            ASSERT_TRUE(db);
            // Cities of a province the tree does not hold: no top level to start from.
            db->insertWithLocations({area(520100, "贵阳", 520000), area(520102, "南明", 520100)});
        }
        auto& s = open();
        EXPECT_EQ(s.ldizhi()->text(), "地址");
        EXPECT_EQ(s.mUser->userAreaId, 0);
        uitest::tap(*s.areaRow());
        advance(1);
        EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::None);
        EXPECT_FALSE(s.panelView());
    }
}

TEST_F(InfoStepTest, OnePanelAtATimeSlidingOnTheClock) {
    writeAreas();
    auto& s = open();
    const double viewBottom = ui::Screen::main().bounds().height() - (s.navigationBarHeight() + 20);
    uitest::tap(*s.sexRow());
    ASSERT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::Sex);
    auto* sexPanel = s.panelView();
    EXPECT_DOUBLE_EQ(sexPanel->frame().minY(), viewBottom - 235);
    EXPECT_DOUBLE_EQ(sexPanel->frame().height(), 180);
    EXPECT_DOUBLE_EQ(s.panelDoneButton()->frame().minX(), ui::Screen::main().bounds().width() - 57);
    ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), 0));
    EXPECT_EQ(s.lsex()->text(), "女");
    EXPECT_EQ(s.mUser->userGender, 0);

    // Switching: the sex panel goes down first and only then does the area panel come up.
    auto sexKept = std::static_pointer_cast<ui::View>(sexPanel->shared_from_this());
    uitest::tap(*s.areaRow());
    EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::None);
    EXPECT_DOUBLE_EQ(sexKept->frame().minY(), viewBottom);
    EXPECT_TRUE(sexKept->superview()) << "discarded when its slide ends";
    advance(RegisterInfoViewController::kSlideDuration);
    EXPECT_FALSE(sexKept->superview());
    EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::Area);
    EXPECT_EQ(s.panelPicker()->numberOfComponents(), 3);

    // Beginning to edit the name closes it; so does the birth-month row.
    uitest::tap(*s.mName());
    advance(RegisterInfoViewController::kSlideDuration);
    EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::None);
    EXPECT_FALSE(s.panelView());
    uitest::tap(*s.sexRow());
    EXPECT_FALSE(s.mName()->isFirstResponder()) << "a row ends editing of the name";
    uitest::tap(*s.birthRow());
    advance(RegisterInfoViewController::kSlideDuration);
    EXPECT_EQ(s.shownPanel(), RegisterInfoViewController::Panel::None);
    EXPECT_EQ(s.lsex()->text(), "女") << "the choice outlives its panel";
}

TEST_F(InfoStepTest, TheChecksOnNextRunInOrder) {
    struct Case {
        const char* name;
        bool avatar;
        const char* alert;  // or nullptr
        const char* toast;  // or nullptr
        bool uploads;
    };
    const Case cases[] = {
        {"", true, "请输入姓名", nullptr, false},
        {"梅西⚽", true, nullptr, "姓名中不要带表情哦", false},
        {"梅西😀", false, nullptr, "姓名中不要带表情哦", false},
        {"   ", true, nullptr, nullptr, true},
        {"李雷", false, nullptr, "请上传头像", false},
    };
    writeAreas();
    routeUpload(uitest::Reply::json(R"({"status":0,"msg":"","data":{"url":"images/u/1.png"}})"));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("name '") + c.name + "'");
        server().clear();
        auto& s = open();
        if (c.avatar) pickAvatar();
        typeName(c.name);
        uitest::tap(*s.nextButton());
        drain();
        EXPECT_EQ(s.mUser->userName, c.name) << "copied before any check";
        if (c.alert) {
            EXPECT_EQ(uitest::visibleAlertMessage(), c.alert);
            EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
            dismissAlert();
        } else {
            EXPECT_FALSE(uitest::visibleAlert());
        }
        if (c.toast) { EXPECT_TRUE(toastShows(c.toast)); }
        if (c.uploads) {
            ASSERT_TRUE(runUntil([&] { return !uploads().empty(); }));
            settle();
            EXPECT_TRUE(dynamic_cast<RegisterBirthdayViewController*>(topOfStack()));
        } else {
            settle();
            EXPECT_TRUE(uploads().empty());
            EXPECT_EQ(topOfStack(), &s);
        }
        advance(3);
    }
}

TEST_F(InfoStepTest, AWeChatPictureThatLoadsIsTheAvatar) {
    writeAreas();
    uitest::Reply picture;
    const auto bytes = photo()->pngData();
    picture.body.assign(bytes.begin(), bytes.end());
    picture.contentType = "image/png";
    server().route("GET", "/wx/head.png", picture);
    routeUpload(uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/wx.png"}})"));
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads ? "picture loads" : "picture fails");
        server().clear();
        auto record = phoneRecord();
        record->userName = "微信球友";
        record->userGender = 2;
        record->qqOrWeChatTempImgurl = server().baseUrl() + (loads ? "wx/head.png" : "wx/missing.png");
        auto& s = open(record, true);
        EXPECT_EQ(s.mName()->text(), "微信球友");
        EXPECT_EQ(s.lsex()->text(), "男");
        EXPECT_EQ(record->userGender, 2) << "kept until the picker is used";
        if (loads)
            ASSERT_TRUE(runUntil([&] { return s.chosenAvatar() != nullptr; }));
        else
            settle();
        uitest::tap(*s.nextButton());
        drain();
        if (loads) {
            ASSERT_TRUE(runUntil([&] { return !uploads().empty(); }));
            EXPECT_EQ(uploads()[0].body.substr(1, 3), "PNG");
            settle();
            EXPECT_EQ(record->userImage, "images/u/wx.png");
        } else {
            EXPECT_TRUE(toastShows("请上传头像"));
            EXPECT_FALSE(s.chosenAvatar());
        }
        advance(3);
    }
}

TEST_F(InfoStepTest, APhotoPickedWhileTheWeChatPictureLoadsStands) {
    writeAreas();
    uitest::Reply picture;
    const auto bytes = ui::Image::filled({40, 40}, ui::Color::rgb(200, 30, 30))->pngData();
    picture.body.assign(bytes.begin(), bytes.end());
    picture.contentType = "image/png";
    picture.delay = std::chrono::milliseconds(1200);
    server().route("GET", "/wx/late.png", picture);
    auto record = phoneRecord();
    record->userName = "微信球友";
    record->qqOrWeChatTempImgurl = server().baseUrl() + "wx/late.png";
    auto& s = open(record, true);
    ASSERT_TRUE(runUntil([&] { return !server().requests().empty(); }));
    pickAvatar();
    const auto picked = s.chosenAvatar();
    ASSERT_TRUE(picked);
    // A probe asked later and answered later still: once it is in, the picture would be too.
    auto slower = picture;
    slower.delay = std::chrono::milliseconds(1600);
    server().route("GET", "/wx/probe.png", slower);
    auto probe = ui::make<ui::ImageView>(ui::Rect{0, 0, 10, 10});
    bool probed = false;
    setImageWithURLString(*probe, server().baseUrl() + "wx/probe.png",
                          [&](std::shared_ptr<ui::Image>, kit::ImageError, kit::ImageCacheType) { probed = true; });
    ASSERT_TRUE(runUntil([&] { return probed; }));
    drain();
    EXPECT_EQ(s.chosenAvatar(), picked) << "the late picture does not replace the pick";
    EXPECT_EQ(s.iconimage()->image(), picked);
}

TEST_F(InfoStepTest, CancellingTheSheetOrThePickerKeepsTheAvatar) {
    writeAreas();
    auto& s = open();
    pickAvatar();
    auto chosen = s.chosenAvatar();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(s.iconimage()->image(), chosen);
    EXPECT_EQ(chosen->size().width, chosen->size().height) << "the square crop";

    uitest::tap(*s.iconimage());
    drain();
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"拍照", "从相册中获取", "取消"}));
    uitest::pressAlertButton("取消");
    advance(1);
    EXPECT_FALSE(kit::ImagePicker::presentedPicker());
    EXPECT_EQ(s.chosenAvatar(), chosen);

    uitest::tap(*s.iconimage());
    drain();
    uitest::pressAlertButton("从相册中获取");
    advance(1);
    auto picker = kit::ImagePicker::presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    picker->cancel();
    drain();
    advance(1);
    EXPECT_FALSE(picker->isPresented());
    EXPECT_EQ(s.chosenAvatar(), chosen);
    EXPECT_EQ(s.iconimage()->image(), chosen);
}

TEST_F(InfoStepTest, TheUploadWritesTheRecordOnlyWithAStoredPath) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        bool goesOn;
    };
    const Case cases[] = {
        {"a reply with url", uitest::Reply::json(R"({"status":0,"msg":"","data":{"url":"images/u/9.png"}})"), true},
        {"no url", uitest::Reply::json(R"({"status":0,"msg":"","data":{}})"), false},
        {"no data", uitest::Reply::json(R"({"status":0,"msg":"ok"})"), false},
        {"a url of the wrong type", uitest::Reply::json(R"({"status":0,"data":{"url":17}})"), false},
        {"not JSON", uitest::Reply::json("<html>busy</html>"), false},
        {"an HTTP error", uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/9.png"}})", 500), false},
        {"a dropped connection", uitest::Reply::dropped(), false},
    };
    writeAreas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        routeUpload(c.reply);
        auto record = phoneRecord();
        record->userImage = "images/u/earlier.png";
        auto& s = open(record);
        pickAvatar();
        typeName("韩梅梅");
        uitest::tap(*s.nextButton());
        EXPECT_TRUE(s.isUploading());
        uitest::tap(*s.nextButton());
        ASSERT_TRUE(runUntil([&] { return !uploads().empty(); }));
        settle();
        // A transport may send a request again after a dropped connection; a second upload
        // would carry a new uuid.
        const auto sent = uploads()[0];
        for (const auto& again : uploads()) EXPECT_EQ(again.queryValue("uuid"), sent.queryValue("uuid")) << "one press, one upload";
        EXPECT_EQ(sent.header("Content-Type"), "application/octet-stream");
        EXPECT_EQ(sent.queryValue("suffix"), "png");
        EXPECT_EQ(sent.body.substr(1, 3), "PNG");
        EXPECT_FALSE(s.isUploading());
        if (c.goesOn) {
            EXPECT_EQ(record->userImage, "images/u/9.png");
            auto* next = dynamic_cast<RegisterBirthdayViewController*>(topOfStack());
            ASSERT_TRUE(next);
            EXPECT_EQ(next->mUser, record);
        } else {
            EXPECT_EQ(record->userImage, "images/u/earlier.png");
            EXPECT_EQ(topOfStack(), &s);
            EXPECT_TRUE(toastShows("图片上传失败"));
        }
        advance(3);
    }
}

TEST_F(InfoStepTest, ALateUploadAfterGoingBackWritesThePathAndPushesNothing) {
    writeAreas();
    auto reply = uitest::Reply::json(R"({"status":0,"data":{"url":"images/u/late.png"}})");
    reply.delay = std::chrono::milliseconds(300);
    routeUpload(reply);
    auto record = phoneRecord();
    auto& s = open(record);
    pickAvatar();
    typeName("韩梅梅");
    uitest::tap(*s.nextButton());
    ASSERT_TRUE(s.isUploading());
    stack->popViewController(false);
    drain();
    ASSERT_FALSE(s.navigationController());
    step.reset();
    settle();
    EXPECT_EQ(record->userImage, "images/u/late.png");
    EXPECT_EQ(stack->viewControllers().size(), 1u);
}

TEST_F(InfoStepTest, PictureWithTheAreaPanelOpen) {
    writeAreas();
    auto& s = open();
    pickAvatar();
    typeName("韩梅梅");
    s.view()->endEditing(true);
    openAreaPanel();
    ASSERT_TRUE(uitest::spinPicker(*s.panelPicker(), 1, 1));
    EXPECT_TRUE(widget::writeShot(stack->view(), "register-step4-area-panel"));
}

}  // namespace
