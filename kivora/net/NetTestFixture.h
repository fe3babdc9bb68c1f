#pragma once
// Tests of the request layers: the platform fixture, a stub API server the app's base URL points
// at, short time-outs, and no current user until a test makes one.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "base/UserDefaults.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/RequestTimeouts.h"
#include "testing/StubServer.h"
#include "kit/KitTestFixture.h"
#include "kivora/location/CLocationUtil.h"

class NetTestFixture : public kit::KitTestFixture {
protected:
    void SetUp() override {
        kit::KitTestFixture::SetUp();
        base::UserDefaults::resetStandardForTesting();
        server_ = std::make_unique<uitest::StubServer>();
        setenv("KIVORA_API_BASE_URL", (server_->baseUrl() + "vantor_api/").c_str(), 1);
        RequestTimeouts::set({1.5, 1.0, 1.5});
        CurrentUser::set(nullptr);
    }
    void TearDown() override {
        CurrentUser::set(nullptr);
        RequestTimeouts::set({});
        unsetenv("KIVORA_API_BASE_URL");
        server_.reset();
        CLocationUtil::sharedInstance().setMyCurrentLoc(kit::Location::at(0, 0));
        kit::KitTestFixture::TearDown();
    }

    std::shared_ptr<ModelUser> logIn(std::int64_t id, const std::string& token) {
        auto user = std::make_shared<ModelUser>();
        user->usersId = id;
        user->userToken = token;
        CurrentUser::set(user);
        return user;
    }

    uitest::StubServer& server() { return *server_; }
    static std::string api(const std::string& path) { return "/vantor_api/" + path; }

    // The requests to the app path `path` ("apis/...") with `method`, in order; by any method without one.
    std::vector<uitest::RecordedRequest> requestsTo(const std::string& method, const std::string& path) const {
        return server_->requestsTo(method, api(path));
    }
    std::vector<uitest::RecordedRequest> requestsTo(const std::string& path) const { return requestsTo("", path); }
    std::size_t requestCount(const std::string& method, const std::string& path) const {
        return requestsTo(method, path).size();
    }
    std::size_t requestCount(const std::string& path) const { return requestCount("", path); }

private:
    std::unique_ptr<uitest::StubServer> server_;
};
