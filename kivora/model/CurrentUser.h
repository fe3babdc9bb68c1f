#pragma once
// The live current user, which the app delegate exposes as `user`. Request layers read it on
// background threads while the main thread may replace it: a reader gets the old or the new record.
// To change the session, set a new record rather than change the fields of the live one.
#include <memory>

class ModelUser;

class CurrentUser {
public:
    // Nothing before start-up has made a user current.
    static std::shared_ptr<ModelUser> get();
    static void set(std::shared_ptr<ModelUser> user);
};
