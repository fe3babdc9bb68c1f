#include "kivora/player/ChampionshipheaderView.h"

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/WidgetSupport.h"
#include "ui/Label.h"
#include "ui/Make.h"

ChampionshipheaderView::ChampionshipheaderView()
    : ui::View(ui::Rect{0, 0, 320, kHeight}), time_(ui::make<ui::Label>(ui::Rect{15, 0, 290, kHeight})) {
    setBackgroundColor(widget::colors::kPanel);
    time_->setFont(widget::helveticaNeue(15));
    time_->setTextColor(ui::Color::white());
    addSubview(time_);
}

std::shared_ptr<ChampionshipheaderView> ChampionshipheaderView::load() {
    auto view = objectOfInterfaceFile<ChampionshipheaderView>(kInterfaceFile, InterfaceFileEnd::First,
                                                              [] { return ui::make<ChampionshipheaderView>(); });
    const double width = widget::screenWidth();
    view->setFrame({0, 0, width, kHeight});
    view->time().setFrame({15, 0, width - 30, kHeight});
    return view;
}
