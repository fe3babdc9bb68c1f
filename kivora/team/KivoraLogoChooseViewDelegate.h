#pragma once
// What the badge chooser tells its owner; every call is optional.
#include <string>

class KivoraLogoChooseViewDelegate {
public:
    virtual ~KivoraLogoChooseViewDelegate() = default;
    // A built-in badge was tapped: its image name.
    virtual void logoChoosedWithName(const std::string& /*name*/) {}
    // Closed without a choice.
    virtual void returnClicked() {}
    // A photo of the album is wanted instead.
    virtual void choosedPhotoBtnClicked() {}
};
