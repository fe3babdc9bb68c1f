#pragma once
// The owner of a kit description picker, told which description was picked.
#include <string>

class KivoraClothChooseViewDelegate {
public:
    virtual ~KivoraClothChooseViewDelegate() = default;
    virtual void clothDescClicked(const std::string& description) = 0;
};
