#pragma once
// Screen tests of the app: the request layer's fixture (stub server, a user signed in through
// logIn) under the shared screen shape, with a plain app screen at the root of the stack and the
// server's paths given as the app names them ("apis/...").
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/ScreenFixture.h"
#include "ui/Make.h"

class ScreenTestFixture : public uitest::ScreenFixture<NetTestFixture> {
protected:
    void showStack(std::shared_ptr<ui::ViewController> root = ui::make<BaseViewController>(), bool opaqueBar = true) {
        ScreenFixture::showStack(std::move(root), opaqueBar);
    }

    // The requests to the app path `path` with `method`; by any method without one.
    std::vector<uitest::RecordedRequest> requestsTo(const std::string& method, const std::string& path) {
        return ScreenFixture::requestsTo(method, api(path));
    }
    std::vector<uitest::RecordedRequest> requestsTo(const std::string& path) { return requestsTo("", path); }
};
