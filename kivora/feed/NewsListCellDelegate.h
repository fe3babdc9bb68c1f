#pragma once
// What a feed row reports to the screen that lists it.
#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class View;
}
class NewsFrame;
struct NewsModel;

class NewsListCellDelegate {
public:
    virtual ~NewsListCellDelegate() = default;
    // A tap on the author.
    virtual void iconClicked(const std::shared_ptr<NewsModel>& /*post*/) {}
    // Sent only for a team whose id is above 0.
    virtual void teamAClicked(const std::shared_ptr<NewsModel>& /*post*/) {}
    virtual void teamBClicked(const std::shared_ptr<NewsModel>& /*post*/) {}
    // `praised` is 1 when the post was praised before the tap, else 0.
    virtual void praiseClicked(const std::shared_ptr<NewsModel>& /*post*/, std::int32_t /*praised*/) {}
    // The tapped thumbnail and all of the row's thumbnails, in order.
    virtual void pictureShow(const std::shared_ptr<NewsFrame>& /*frame*/, ui::View* /*image*/,
                             const std::vector<std::shared_ptr<ui::View>>& /*framArray*/) {}
};
