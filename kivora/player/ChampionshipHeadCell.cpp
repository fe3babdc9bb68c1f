#include "kivora/player/ChampionshipHeadCell.h"

#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/player/ChampionshipPhase.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/TableView.h"

// The outlets as the interface file lays them out: the badge comes before the poster in the
// file's tree, which is why waking the banner adds it again.
ChampionshipHeadCell::ChampionshipHeadCell()
    : BaseTableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier),
      bgImage_(ui::make<ui::ImageView>(ui::Rect{0, 0, kDesignWidth, kHeight})),
      title_(ui::make<ui::Label>(ui::Rect{0, kHeight - 30, kDesignWidth, 30})),
      status_(ui::make<ui::ImageView>(ui::Rect{kDesignWidth - 70, 10, 60, 24})) {
    setFrame({0, 0, kDesignWidth, kHeight});
    setBackgroundColor(widget::colors::kBackground);
    contentView().addSubview(status_);
    bgImage_->setContentMode(ui::ContentMode::ScaleAspectFill);
    bgImage_->setClipsToBounds(true);
    contentView().addSubview(bgImage_);
    title_->setFont(widget::helveticaNeue(16));
    title_->setTextColor(ui::Color::white());
    contentView().addSubview(title_);
    autoLyout = {bgImage_, title_, status_};
}

std::shared_ptr<ChampionshipHeadCell> ChampionshipHeadCell::cellWithTableView(ui::TableView& tableView) {
    if (auto cell = std::dynamic_pointer_cast<ChampionshipHeadCell>(tableView.dequeueReusableCell(kReuseIdentifier)))
        return cell;
    auto cell = objectOfInterfaceFile<ChampionshipHeadCell>(kInterfaceFile, InterfaceFileEnd::First,
                                                            [] { return ui::make<ChampionshipHeadCell>(); });
    cell->awakeFromNib();
    return cell;
}

void ChampionshipHeadCell::awakeFromNib() {
    const double width = widget::screenWidth();
    autoLayoutWith(autoLyout, width / kDesignWidth);
    setFrame({0, 0, width, kHeight * width / kDesignWidth});
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView().addSubview(status_);
    title_->setBackgroundColor(kStripColor);
}

void ChampionshipHeadCell::updateUI(const std::shared_ptr<ModelChampionship>& championship) {
    static const ModelChampionship none;
    const ModelChampionship& c = championship ? *championship : none;
    setImageWithURLString(*bgImage_, c.championshipImage, ui::Image::named(kPlaceholderImage));
    title_->setText(c.championshipName);
    updateStatusWithStartTime(c.timeStart, c.timeEnd);
}

void ChampionshipHeadCell::updateStatusWithStartTime(const std::optional<base::Date>& start,
                                                     const std::optional<base::Date>& end) {
    status_->setImage(ui::Image::named(ChampionshipPhase::of(start, end).badge));
}

bool ChampionshipHeadCell::isNowBeforDate(const std::optional<base::Date>& date) {
    return ChampionshipPhase::isNowBeforDate(date);
}
