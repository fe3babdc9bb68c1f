#pragma once
// Tests of the sign-in screens: the stub server, a window whose root screen presents the login,
// and a stand-in application that records what the screens ask of it.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "kit/StandInPush.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "ui/Application.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

// The application as the screens see it; `launch` and `showMain` put a new tab bar in the window.
class FakeApplication : public ui::ApplicationDelegate, public KivoraApplication {
public:
    std::shared_ptr<ModelUser> current;
    int launches = 0;
    int mainShown = 0;
    // The push aliases already bound when each launch ran.
    std::vector<std::set<std::pair<std::string, std::string>>> aliasesAtLaunch;

    std::shared_ptr<ModelUser> user() const override { return current; }
    void setUser(std::shared_ptr<ModelUser> user) override { current = std::move(user); }
    void launch() override {
        ++launches;
        aliasesAtLaunch.push_back(kit::Services::standInPush().aliases());
        showMain();
    }
    void showMain() override {
        ++mainShown;
        tabBarController = ui::make<ui::TabBarController>();
        if (window) window->setRootViewController(tabBarController);
    }
    void reset() {
        current.reset();
        launches = mainShown = 0;
        aliasesAtLaunch.clear();
    }
    void presentLogin(ui::ViewController& from) override { LoginViewController::presentOver(from); }
    ui::ViewController* getCurrentPresentViewContorller() const override {
        return window ? uitest::visibleController(*window) : nullptr;
    }
};

class AccountTestFixture : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        ui::Application::shared().setDelegate(app);
        app->window = ui::make<ui::Window>();
        app->window->makeKeyAndVisible();
        showPresenter();
    }
    // A plain screen at the root of the window, as the home page would be.
    void showPresenter() {
        presenter = ui::make<BaseViewController>();
        auto root = ui::make<ui::NavigationController>(presenter);
        root->navigationBar().setTranslucent(false);
        app->window->setRootViewController(root);
        drain();
    }
    void TearDown() override {
        login.reset();
        presenter.reset();
        app->window.reset();
        app->tabBarController.reset();
        NetTestFixture::TearDown();
    }

    // The login as a screen that needs a user opens it.
    LoginViewController& openLogin() {
        LoginViewController::presentOver(*presenter);
        drain();
        auto* nav = dynamic_cast<ui::NavigationController*>(presenter->presentedViewController());
        login = nav ? std::dynamic_pointer_cast<LoginViewController>(nav->viewControllers().front()) : nullptr;
        return *login;
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    std::shared_ptr<BaseViewController> presenter;
    std::shared_ptr<LoginViewController> login;
};
