#pragma once
// The feed tab's root: the posts of followed users, all users and nearby users.
#include "kivora/base/BaseViewController.h"

class KivoraNewsViewController : public BaseViewController {
public:
    static constexpr const char* kTitle = "动态";
    void viewDidLoad() override;
};
