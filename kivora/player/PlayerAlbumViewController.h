#pragma once
// The posts of one team ("球队相册") or one player ("个人相册") in feed rows. The personal album pages
// by start offset, ten at a time; the team album by the server's cursor, which it also stores in the
// one device-wide key but reads back from there only until a reply of its own has given it one, so
// a second team album elsewhere cannot move this one's next page. Pages, refreshes and faces are the
// loader's: an album that listed nothing at opening shows its empty picture for good, a failed
// opening shows the failure in the table (pull to try again), and a failure over posts keeps them
// and says so. The lists and the praise call the server synchronously on the main thread, as the
// feed tab does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Value.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/feed/NewsListCellDelegate.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui
class KivoraRequestController;
class NewsFrame;
struct NewsModel;

class PlayerAlbumViewController : public BaseViewController,
                                  public NewsListCellDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr const char* kTeamTitle = "球队相册";
    static constexpr const char* kPersonalTitle = "个人相册";
    static constexpr const char* kNoTeamPosts = "暂无球队动态，赶紧去写动态吧";
    static constexpr const char* kNoPersonalPosts = "暂无个人动态，赶紧去写动态吧";
    static constexpr const char* kEmptyImage = "noTweets";
    static constexpr const char* kReuseIdentifier = "NEWS";
    static constexpr int kPageSize = 10;
    static constexpr double kDesignWidth = 375;

    // Entry:
    // The author whose posts the personal album shows; the team album sends it as its user id.
    std::int64_t createUserId = 0;
    // The team whose album is shown.
    std::int64_t teamId = 0;
    // 1 for a team's album, 0 for a player's.
    std::int32_t PlayerOrTeam = 0;

    std::vector<std::shared_ptr<NewsModel>> newsDataArray;
    std::vector<std::shared_ptr<NewsFrame>> newsFrames;
    // The start offset of the personal album's last page that arrived (the loader's).
    std::int32_t page = 0;
    // The photo paths of the post whose photo was last opened.
    std::vector<std::string> photoArray;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const char* title() const { return PlayerOrTeam != 0 ? kTeamTitle : kPersonalTitle; }
    void loadData();
    void headRefreshing();
    void footerRefreshing();
    // Frames for every post (0) or only for the posts beyond the frames held (1).
    void exchangeModel(int more);

    // Parts, for tests.
    ui::TableView* tableView() const { return tableView_.get(); }
    ui::ImageView* emptyImage() const { return emptyImage_.get(); }
    ui::Label* emptyLabel() const { return emptyLabel_.get(); }
    // The team cursor this album's own replies gave it; null until one did.
    const base::Value& keptCursor() const { return cursor_; }
    const ListLoader& loader() const { return loader_; }

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void iconClicked(const std::shared_ptr<NewsModel>& post) override;
    void teamAClicked(const std::shared_ptr<NewsModel>& post) override;
    void teamBClicked(const std::shared_ptr<NewsModel>& post) override;
    void praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) override;
    void pictureShow(const std::shared_ptr<NewsFrame>& frame, ui::View* image,
                     const std::vector<std::shared_ptr<ui::View>>& framArray) override;

private:
    std::shared_ptr<PlayerAlbumViewController> self();
    KivoraRequestController& requestController();
    bool isTeam() const { return PlayerOrTeam != 0; }
    void load(const ListLoader::Ticket& ticket);
    bool showsFailureRow() const;
    void buildTable();
    void showEmptyState();
    void endRefreshing();

    std::shared_ptr<KivoraRequestController> requestController_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::ImageView> emptyImage_;
    std::shared_ptr<ui::Label> emptyLabel_;
    base::Value cursor_;
    ListLoader loader_{0, kPageSize};
};
