#include "kivora/app/OSAppDelegate.h"

#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelUser.h"

// The record itself lives in the model layer's holder, so the request layers below the app read it
// without depending on the app.
std::shared_ptr<ModelUser> OSAppDelegate::user() const { return CurrentUser::get(); }
void OSAppDelegate::setUser(std::shared_ptr<ModelUser> user) { CurrentUser::set(std::move(user)); }
