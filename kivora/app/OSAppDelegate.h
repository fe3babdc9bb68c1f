#pragma once
// The application delegate. For now it holds what the request layer reads of it: the current user
// of the session. Start-up, the tab bar and the routing grow here.
#include <memory>

class ModelUser;

class OSAppDelegate {
public:
    // The live current user (Parts of the app read its usersId, userToken and userRCToken); nothing
    // before start-up made one current. Safe to read from any thread while another replaces it.
    std::shared_ptr<ModelUser> user() const;
    void setUser(std::shared_ptr<ModelUser> user);
};
