#pragma once
// The user's collections: the favourite pitches "我的球场" (showtype 1) or the followed
// championships "我的赛事". Its lists are still to come.
#include "kivora/base/BaseViewController.h"

class PersonCollectionsViewController : public BaseViewController {
public:
    static constexpr const char* kInterfaceFile = "PersonCollectionsViewController";
    static constexpr const char* kPitchesTitle = "我的球场";
    static constexpr const char* kChampionshipsTitle = "我的赛事";
    static constexpr int kShowPitches = 1;

    PersonCollectionsViewController();

    // Entry: which collection.
    int showtype = 0;

    void viewDidLoad() override;
};
