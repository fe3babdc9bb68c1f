#pragma once
// Tests of the photo circle pages: the stub server behind the request layer, user 7 logged in,
// and a window showing a tab bar of four whose first tab is a stack with a plain root screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kit/KeyboardManager.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/StubServer.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"
#include "ui/Window.h"

class PhotoCircleFixture : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        kit::KeyboardManager::shared().reset();
        logIn(7, "token-7");
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        tabs = ui::make<ui::TabBarController>();
        tabs->setViewControllers({nav, ui::make<BaseViewController>(), ui::make<BaseViewController>(),
                                  ui::make<BaseViewController>()});
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        drain();
    }
    void TearDown() override {
        tabs.reset();
        nav.reset();
        window.reset();
        drain();
        kit::KeyboardManager::shared().reset();
        NetTestFixture::TearDown();
    }

    static nlohmann::json post(std::int64_t id, const std::string& content = "", const std::string& image = "") {
        return {{"tweetsId", id},
                {"tweetsContent", content.empty() ? "第" + std::to_string(id) + "张" : content},
                {"tweetsImgUrl", image},
                {"likeCount", id % 7},
                {"commentCount", id % 5},
                {"usersCreateUserInstance", {{"usersId", 100 + id}, {"userName", "球员" + std::to_string(id)}}}};
    }
    // `n` posts with ids from `newest` down.
    static nlohmann::json posts(std::int64_t newest, int n) {
        auto list = nlohmann::json::array();
        for (int i = 0; i < n; ++i) list.push_back(post(newest - i));
        return list;
    }
    static std::string page(const nlohmann::json& datas, std::int64_t total = 0) {
        return nlohmann::json{{"status", 0}, {"total", total}, {"datas", datas}}.dump();
    }
    static nlohmann::json record(std::int64_t id, std::int64_t writer, std::int64_t good = 0,
                                 const std::string& text = "好球") {
        return {{"tweetCommentId", id},
                {"tweetCommentContent", text},
                {"tweetCommentCreateTime", "2026-03-05 10:30:00"},
                {"good", good},
                {"usersTweetCommentUserInstance", {{"usersId", writer}, {"userName", "用户" + std::to_string(writer)}}}};
    }

    bool waitForRequests(const std::string& path, std::size_t n, const std::string& method = "") {
        return runUntil([&] { return requestCount(method, path) >= n; });
    }

    void show(std::shared_ptr<ui::ViewController> screen) {
        uitest::push(*nav, std::move(screen));
        drain();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::TabBarController> tabs;
};
