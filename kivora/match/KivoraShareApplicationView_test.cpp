/*
 * Checks which buttons the share strip shows, where they sit and which delegate call each one
 * makes. The tests fake the installed clients first, then build a new strip and read its frames.
 * Expected positions around the title are worked out from its measured size, so they do not depend
 * on the font's exact metrics. The remaining tests cover a wider screen and taps with and without
 * a delegate.
 */
#include "kivora/match/KivoraShareApplicationView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/DeviceSettings.h"
#include "kit/KitTestFixture.h"
#include "kivora/common/WidgetShots.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Screen.h"

namespace {

using Target = KivoraShareApplicationView::Target;

// Keeps the calls in the order they arrive, so one comparison covers both a wrong call and an
// extra one.
struct Owner : KivoraShareApplicationViewProtocol {
    std::vector<std::string> calls;
    void shareToWechatFiend() override { calls.push_back("wechat"); }
    void shareToWechatMoment() override { calls.push_back("moment"); }
    void shareToQQFriend() override { calls.push_back("qq"); }
};

class KivoraShareApplicationViewTest : public kit::KitTestFixture {
protected:
    // Has to run before sheet(), because the strip looks at the installed clients only while it is
    // built. With both flags false an empty list is set, which undoes an earlier case.
    static void install(bool wechat, bool qq) {
        std::vector<std::string> schemes;
        if (wechat) schemes.push_back("weixin");
        if (qq) schemes.push_back("mqq");
        base::DeviceSettings::setInstalledSchemes(schemes);
    }
    static std::shared_ptr<KivoraShareApplicationView> sheet() {
        return KivoraShareApplicationView::initWithFrame({0, 0, ui::Screen::main().bounds().width(), 110});
    }
    static std::vector<Target> targets(const KivoraShareApplicationView& view) {
        std::vector<Target> out;
        for (const auto& b : view.buttons()) out.push_back(b.target);
        return out;
    }
    // These are left edges; a button's centre lies 22 points further right.
    static std::vector<double> xs(const KivoraShareApplicationView& view) {
        std::vector<double> out;
        for (const auto& b : view.buttons()) out.push_back(b.button->frame().x());
        return out;
    }
};

TEST_F(KivoraShareApplicationViewTest, InstalledClientsDecideTheButtonsAndWhereTheySit) {
    constexpr double half = 375.0 / 2;
    // With three buttons the middle one starts at half - 22 and its neighbours 94 to either side,
    // at half - 116 and half + 72. With two, the centres lie 47 from the middle, which gives half
    // - 69 and half + 25.
    struct Case {
        const char* shot;
        bool wechat, qq;
        std::vector<Target> targets;
        std::vector<double> xs;
    } cases[] = {
        {"share_sheet_wechat_qq", true, true, {Target::WechatFriend, Target::WechatMoment, Target::QQFriend},
         {half - 116, half - 22, half + 72}},
        {"share_sheet_wechat", true, false, {Target::WechatFriend, Target::WechatMoment}, {half - 69, half + 25}},
        {"share_sheet_qq", false, true, {Target::QQFriend, Target::WechatMoment}, {half - 69, half + 25}},
        {"share_sheet_none", false, false, {Target::WechatMoment}, {half - 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shot);
        install(c.wechat, c.qq);
        auto view = sheet();
        EXPECT_EQ(targets(*view), c.targets);
        // Exact comparison works here because the positions are multiples of 0.5, which a double
        // holds without rounding.
        EXPECT_EQ(xs(*view), c.xs);

        // The title centred at the top, level with its rules; the buttons below, 44 square.
        const ui::Rect title = view->titleLabel().frame();
        const double h = title.height();
        EXPECT_EQ(view->titleLabel().text(), "邀请球友参与");
        EXPECT_GT(title.width(), 0);
        EXPECT_DOUBLE_EQ(title.midX(), half);
        EXPECT_EQ(title.y(), 0);
        ASSERT_EQ(view->rules().size(), 3u);
        // The same 10-point gap the strip leaves on both sides of its title.
        const double side = half - title.width() / 2 - 10;
        EXPECT_EQ(view->rules()[0]->frame(), (ui::Rect{0, h / 2, side, 0.5}));
        EXPECT_EQ(view->rules()[1]->frame(), (ui::Rect{half + title.width() / 2 + 10, h / 2, side, 0.5}));
        EXPECT_EQ(view->rules()[2]->frame(), (ui::Rect{0, h / 2 + 100, 375, 0.5}));
        for (const auto& b : view->buttons()) {
            EXPECT_EQ(b.button->frame().y(), h / 2 + 28);
            EXPECT_EQ(b.button->frame().size, (ui::Size{44, 44}));
            auto image = b.button->currentBackgroundImage();
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->name(), KivoraShareApplicationView::imageName(b.target));
        }
        EXPECT_TRUE(widget::writeShot(view, c.shot));
    }
    // The loop compares the images with imageName itself, so one name is spelled out here to pin
    // the mapping.
    EXPECT_STREQ(KivoraShareApplicationView::imageName(Target::WechatMoment), "icon_message");
}

TEST_F(KivoraShareApplicationViewTest, OnlyQQPutsQQFirstAPitchBeforeMoments) {
    install(false, true);
    auto view = sheet();
    ASSERT_EQ(view->buttons().size(), 2u);
    EXPECT_EQ(view->buttons()[0].target, Target::QQFriend);
    EXPECT_EQ(view->buttons()[1].target, Target::WechatMoment);
    // The distance between centres equals the distance between left edges, as both buttons are 44
    // wide.
    EXPECT_DOUBLE_EQ(view->buttons()[1].button->frame().midX() - view->buttons()[0].button->frame().midX(), 94);
}

TEST_F(KivoraShareApplicationViewTest, AWiderScreenKeepsThemCentredAndAsFarApart) {
    // The screen is resized before the strip is built, since its frames are computed once from the
    // screen width.
    ui::Screen::main().setBounds({414, 736}, 3);
    install(true, true);
    auto view = sheet();
    const auto& b = view->buttons();
    ASSERT_EQ(b.size(), 3u);
    // The middle of three buttons has an offset of 0 pitches, so its centre is the middle of the
    // screen, 414 / 2 = 207.
    EXPECT_DOUBLE_EQ(b[1].button->frame().midX(), 207);
    EXPECT_DOUBLE_EQ(b[1].button->frame().midX() - b[0].button->frame().midX(), 94);
    EXPECT_DOUBLE_EQ(b[2].button->frame().midX() - b[1].button->frame().midX(), 94);
    EXPECT_DOUBLE_EQ(view->titleLabel().frame().midX(), 207);
    EXPECT_EQ(view->rules()[2]->frame().width(), 414);
}

TEST_F(KivoraShareApplicationViewTest, EachButtonReachesItsCall) {
    install(true, true);
    auto view = sheet();
    // The strip holds its delegate weakly, so this pointer has to live until the last tap.
    auto owner = std::make_shared<Owner>();
    // Without a delegate a tap does nothing.
    uitest::tap(*view->buttons()[0].button);
    view->setDelegate(owner);
    // The result of the tap is compared with the button too, so a touch that ends on another
    // control fails the test.
    for (const auto& b : view->buttons()) EXPECT_EQ(uitest::tap(*b.button), b.button.get());
    // Exactly three calls: the tap made before the delegate was set is not delivered later.
    EXPECT_EQ(owner->calls, (std::vector<std::string>{"wechat", "moment", "qq"}));
}

}  // namespace
