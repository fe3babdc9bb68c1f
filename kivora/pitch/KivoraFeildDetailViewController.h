#pragma once
// The pitch detail page "场地详情". Its content is still to come; it keeps the pitch it was given.
#include <memory>

#include "kivora/base/BaseViewController.h"

class ModelPitch;

class KivoraFeildDetailViewController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "KivoraFeildDetailViewController";
    static constexpr const char* kTitle = "场地详情";

    KivoraFeildDetailViewController();

    // Entry: the pitch to show.
    std::shared_ptr<ModelPitch> pitchModel;

    void viewDidLoad() override;
};
