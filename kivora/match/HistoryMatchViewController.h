#pragma once
// "选择比赛": the user picks one of the matches the server lists as past, to tie a post to it. The
// chosen record goes to the delegate and the picker pops; back pops without a choice. Pages load
// ten more at a time from the load-more footer; the list loader keeps the start, so a failed page
// is asked again rather than skipped, and a failure says so (over the rows, or in their place).
// Deliberately blocking: every page, the first one included, is fetched on the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/match/HistoryMatchViewControllerDelegate.h"
#include "kivora/model/historyMatchModel.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"

namespace kit {
class LoadMoreFooter;
}

class HistoryMatchViewController : public BaseViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "选择比赛";
    static constexpr const char* kNoMatch = "您还有没有历史比赛哦";
    static constexpr int kPageStep = 10;
    static constexpr ui::Color kEmptyRowColor = ui::Color::rgb(31, 30, 32);

    std::shared_ptr<HistoryMatchViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<HistoryMatchViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;

    // The first page: start 0, count 10.
    void getDataStar();
    // The load-more footer: the page after the last one shown, start `count`, count `count` + 10.
    void loadMoreData();

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // The start the next page asks for.
    std::int32_t count() const { return static_cast<std::int32_t>(loader_.page()); }
    const ListLoader& loader() const { return loader_; }
    const std::vector<historyMatchModel>& dataMarr() const { return dataMarr_; }
    ui::TableView* tableView() const { return tableView_.get(); }
    kit::LoadMoreFooter* loadMoreFooter() const { return footer_.get(); }

private:
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    void load(const ListLoader::Ticket& ticket);
    // The one row of an empty list: the failure when the load failed, else "nothing here".
    std::string noticeText() const;

    ListLoader loader_{0, kPageStep};
    std::weak_ptr<HistoryMatchViewControllerDelegate> delegate_;
    std::vector<historyMatchModel> dataMarr_;
};
