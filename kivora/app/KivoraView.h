#pragma once
// The home tab's root: the user's main team, its games and the launch-image link.
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelUser;

class KivoraView : public BaseViewController {
public:
    static constexpr const char* kTitle = "凯沃";
    // The session's user when the tab bar was built.
    std::shared_ptr<ModelUser> mUser;
    void viewDidLoad() override;
};
