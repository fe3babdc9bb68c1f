#pragma once
// Tests of the message centre and its category lists: the stub server behind the request layer,
// a logged-in user, and a window showing a navigation stack with a plain root screen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kivora/base/BaseViewController.h"
#include "kivora/base/ScreenTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/StubServer.h"
#include "ui/NavigationBar.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

class PushMessageTestFixture : public ScreenTestFixture {
protected:
    void SetUp() override {
        ScreenTestFixture::SetUp();
        logIn(7, "token-7");
        showStack();
    }

    // One message as the server lists it; `content` is the JSON object kept as text inside it.
    static nlohmann::json message(std::int64_t id, std::int64_t type, std::int64_t state,
                                  const std::string& title = "", nlohmann::json content = nlohmann::json::object()) {
        return {{"messageId", id},       {"messageType", type},
                {"messageState", state}, {"messageTitle", title},
                {"messageContent", content.dump()}, {"messageTime", "2026-03-05 10:30:00"},
                {"fromId", 500 + id},    {"toId", 900 + id},
                {"messageImgUrl", "img/" + std::to_string(id) + ".png"}};
    }

    void serveMessages(const nlohmann::json& datas) {
        server().route("GET", api("apis/message/getAll"),
                       uitest::Reply::json(nlohmann::json{{"status", 1}, {"datas", datas}}.dump()));
    }

    void show(std::shared_ptr<ui::ViewController> screen) { push(std::move(screen)); }
};
