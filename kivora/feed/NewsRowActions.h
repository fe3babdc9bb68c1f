#pragma once
// What the screens listing feed rows do with a list reply and with a row's taps: the post's detail
// page, its author, its teams, the praise toast and the photo browser. One set for every such list.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"

namespace ui {
class View;
}
class BaseViewController;
class NewsFrame;
struct NewsModel;

class NewsRowActions {
public:
    NewsRowActions() = delete;

    static constexpr const char* kDissolved = "该球队已经解散";

    using Posts = std::vector<std::shared_ptr<NewsModel>>;
    // The posts of a list reply, for the list's loader; elements that are not objects, or whose
    // "tId" is no number, are skipped.
    // Its "lastUpdateTime" is stored under `cursorKey` (none: not read) by FeedCursor's rule and,
    // when stored, also left in `kept`. Nothing, with nothing changed, for a reply that is not an
    // object carrying a "datas" list, one the server refused, or a list none of whose elements is a
    // post.
    static std::optional<Posts> readReply(const std::shared_ptr<nlohmann::json>& reply, const char* cursorKey,
                                          base::Value* kept = nullptr);

    // Pushed from `host` with the bottom bar hidden.
    static void openDetail(BaseViewController& host, const NewsFrame& frame);
    static void openAuthor(BaseViewController& host, const NewsModel& post);
    // Team B when `teamB`, else team A; a dissolved team gets a toast and no page.
    static void openTeam(BaseViewController& host, const NewsModel& post, bool teamB);
    // Toasts the `msg` of a praise reply; an empty toast without one.
    static void showPraiseReply(BaseViewController& host, const std::optional<std::string>& reply);
    // Opens the browser on the row's photos at the tapped thumbnail; returns the post's photo paths.
    static std::vector<std::string> showPhotos(const NewsFrame& frame, ui::View& image,
                                               const std::vector<std::shared_ptr<ui::View>>& thumbnails);
};
