#pragma once
// Tests of the pitch screens: the sign-in fixture's window and stand-in application, a stack to
// push on, the device at (39.9, 116.4), and the pitch search routed to a reply the test sets.
#include <memory>
#include <string>
#include <vector>

#include "kit/ProgressOverlay.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelUser.h"
#include "kivora/pitch/PitchTesting.h"
#include "testing/NavigationDriver.h"
#include "ui/NavigationController.h"

class PitchScreenTest : public AccountTestFixture {
protected:
    static constexpr const char* kSearch = "apis/search/pitch";

    void SetUp() override {
        AccountTestFixture::SetUp();
        auto& holder = CLocationUtil::sharedInstance();
        holder.setLatitude(39.9);
        holder.setLongtitude(116.4);
        holder.setMyCurrentLoc(kit::Location::at(39.9, 116.4));
    }
    void TearDown() override {
        drain();
        auto& holder = CLocationUtil::sharedInstance();
        holder.setLatitude(0);
        holder.setLongtitude(0);
        AccountTestFixture::TearDown();
    }
    // Current and stored, as the screens read the stored copy.
    void signIn() { logIn(13, "tok")->save(); }
    ui::NavigationController& nav() { return *presenter->navigationController(); }
    void push(std::shared_ptr<ui::ViewController> screen) {
        uitest::push(nav(), std::move(screen));
        drain();
    }
    void serve(const std::vector<pitchtest::Pitch>& pitches) { serve(uitest::Reply::json(pitchtest::listReply(pitches))); }
    void serve(uitest::Reply reply) { server().route("GET", api(kSearch), std::move(reply)); }
    std::vector<uitest::RecordedRequest> searches() { return requestsTo(kSearch); }
    // Waits for the `count`th search and its reply to be applied (the overlay hidden).
    bool waitForSearches(std::size_t count, kit::ProgressOverlay* hud) {
        return runUntil([&] { return searches().size() >= count && (!hud || !hud->isShowing()); });
    }
    static std::vector<pitchtest::Pitch> pageOf(std::int64_t firstId, int n) {
        std::vector<std::pair<std::int64_t, double>> ids;
        for (int i = 0; i < n; ++i) ids.push_back({firstId + i, 1.0 + i});
        return pitchtest::northOfOrigin(ids);
    }
};
