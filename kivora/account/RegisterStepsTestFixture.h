#pragma once
// Tests of the later registration steps: a small area tree in the sandbox's area database, a
// registration record as the password step hands it on, and a stack with the step under test.
#include <memory>
#include <string>
#include <vector>

#include "http/Session.h"
#include "kit/ImagePicker.h"
#include "kivora/account/RegistrationTestFixture.h"
#include "kivora/common/LocationUtil.h"
#include "kivora/model/ModelLocation.h"
#include "kivora/model/ModelUser.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"

class RegisterStepsTestFixture : public RegistrationTestFixture {
protected:
    static constexpr const char* kPassword = "qiuchang66";

    void SetUp() override {
        RegistrationTestFixture::SetUp();
        LocationUtil::resetSharedInstanceForTesting();
        kit::ImagePicker::reset();
    }
    void TearDown() override {
        // Toasts and slides end on the clock before the sandbox goes.
        settle();
        advance(5);
        stack.reset();
        kit::ImagePicker::reset();
        LocationUtil::resetSharedInstanceForTesting();
        RegistrationTestFixture::TearDown();
    }

    static std::shared_ptr<ModelLocation> area(std::int64_t id, const std::string& name, std::int64_t belong) {
        auto a = std::make_shared<ModelLocation>();
        a->locationId = id;
        a->area = name;
        a->belong = belong;
        a->level = belong == 0 ? 1 : 2;
        return a;
    }
    // 广东 with 广州 (two districts) and 深圳 (none); 浙江 with 杭州 (one district); 海南 without cities.
    void writeAreas() {
        auto db = LocationUtil::shareInstance();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->insertWithLocations({area(440000, "广东", 0), area(330000, "浙江", 0), area(460000, "海南", 0),
                                             area(440100, "广州", 440000), area(440300, "深圳", 440000),
                                             area(440106, "天河", 440100), area(440104, "越秀", 440100),
                                             area(330100, "杭州", 330000), area(330106, "西湖", 330100)})
                        .allWritten());
    }

    // The record as the password step hands it on.
    std::shared_ptr<ModelUser> phoneRecord() {
        auto r = std::make_shared<ModelUser>();
        r->telphone = kPhone;
        r->accessToken1 = "tok";
        r->accessToken0 = digest();
        r->accessToken = kCode;
        r->userPass = kPassword;
        return r;
    }

    // `step` pushed over a plain screen at the window's root, as the step before pushes it.
    template <class Step>
    std::shared_ptr<Step> show(std::shared_ptr<Step> step) {
        stack = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        app->window->setRootViewController(stack);
        stack->pushViewController(step, false);
        drain();
        return step;
    }
    ui::ViewController* topOfStack() { return stack ? stack->viewControllers().back().get() : nullptr; }

    static std::shared_ptr<ui::Image> photo() { return ui::Image::filled({120, 80}, ui::Color::rgb(30, 120, 200)); }

    // Lets every reply arrive and every fade end.
    void settle() {
        runUntil([] { return http::Session::shared().pendingCount() == 0; });
        advanceUntil([] { return http::Session::shared().pendingCount() == 0; }, 1);
        advance(1);
    }

    std::shared_ptr<ui::NavigationController> stack;
};
