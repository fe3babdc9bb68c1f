#pragma once
// The section header of a championship's schedule, naming one stage. A plain view: the sections
// are few, so each header is made when the table asks for it.
#include <memory>

#include "ui/View.h"

namespace ui {
class Label;
}

class ChampionshipheaderView : public ui::View {
public:
    static constexpr const char* kInterfaceFile = "ChampionshipheaderView";
    static constexpr double kHeight = 40;

    ChampionshipheaderView();
    // From the interface file, as wide as the screen.
    static std::shared_ptr<ChampionshipheaderView> load();

    ui::Label& time() const { return *time_; }

private:
    std::shared_ptr<ui::Label> time_;
};
