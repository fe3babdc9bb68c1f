/*
 * Lays out three square photo buttons in a table row and fills them from a list of posts. The
 * build step makes the buttons disabled, updateUI copies the row's posts into the model slots and
 * enables their buttons, and click uses the same slot index to push the detail page. Cells have to
 * come from create, because the buttons do not exist until build has run.
 */
#include "kivora/feed/TeamCell_4.h"

#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/TweetDetailController.h"
#include "kivora/model/ModelTweet.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"

std::shared_ptr<TeamCell_4> TeamCell_4::create() {
    auto cell = ui::make<TeamCell_4>();
    // build calls shared_from_this, which needs a shared pointer that already owns the cell, so it
    // cannot run in the constructor.
    cell->build();
    return cell;
}

void TeamCell_4::build() {
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // Leaves four gaps of 7. At a width of 320, step is 313 / 3, about 104.3, side is about 97.3,
    // and the third button ends at 313.
    const double step = (widget::screenWidth() - 7) / 3;
    const double side = step - 7;
    std::weak_ptr<TeamCell_4> weak = std::static_pointer_cast<TeamCell_4>(shared_from_this());
    int k = 0;
    for (auto* slot : buttons()) {
        auto b = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{7 + k * step, 7, side, side});
        b->setEnabled(false);
        // The cell owns the button and the button its handler, so a strong capture would keep the
        // cell alive for good.
        b->addTarget([weak, k](ui::Control&) {
            if (auto self = weak.lock()) self->click(k);
        }, ui::ControlEvents::TouchUpInside);
        contentView().addSubview(b);
        *slot = b;
        ++k;
    }
}

void TeamCell_4::updateUI(const std::vector<std::shared_ptr<ModelTweet>>& posts, const ui::IndexPath& indexPath) {
    const auto count = static_cast<long>(posts.size());
    const long row = indexPath.row;
    if (count >= row) {
        for (auto* b : {&imv2, &imv3}) {
            (*b)->setEnabled(false);
            (*b)->setImage(nullptr, ui::ControlState::Normal);
        }
    }
    for (int k = 0; k < 3; ++k) {
        // Row 1 starts at post 3: with 5 posts it fills two buttons and stops at index 5.
        const long index = row * 3 + k;
        if (index < 0 || index >= count) break;
        *models()[k] = posts[static_cast<std::size_t>(index)];
        auto& b = **buttons()[k];
        const auto& post = *models()[k];
        setImageWithURLString(b, post ? std::optional(post->tweetsImgUrl) : std::nullopt, ui::ControlState::Normal,
                              ui::Image::named(kPlaceholder));
        b.setEnabled(true);
    }
}

void TeamCell_4::click(int k) {
    auto owner = controller.lock();
    const auto& post = *models()[k];
    if (!owner || !post) return;
    auto* nav = owner->navigationController();
    if (!nav) return;
    auto page = ui::make<TweetDetailController>();
    page->setTweet(post);
    page->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(page, true);
}
