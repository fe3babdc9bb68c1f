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

    // By the app's paths ("apis/..."), not the platform fixture's whole ones.
    using NetTestFixture::requestsTo;
};
