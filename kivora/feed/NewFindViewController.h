#pragma once
// The discover tab's root: a banner the server chooses, which may open a web page, and six doors
// to the follows, the team and player finders, championships, pitches and rankings. Four doors
// need a logged-in user, checked at each tap.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/base/BaseViewController.h"
#include "ui/TableView.h"

class KivoraRequestController;

class NewFindViewController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate {
public:
    static constexpr const char* kTitle = "发现";
    static constexpr const char* kAnalyticsPage = "发现页面";
    static constexpr const char* kNeedLogin = "您需要先登录哦";
    static constexpr const char* kCellId = "ID";
    static constexpr const char* kBannerPlaceholder = "sunset-people-sun-men";
    static constexpr const char* kArrowImage = "icon_found_right";
    static constexpr const char* kChampionshipEvent = "1066";
    static constexpr const char* kPitchesEvent = "1067";
    static constexpr const char* kRankingEvent = "1077";
    static constexpr double kBannerHeight = 150;
    static constexpr double kRowHeight = 45;
    static constexpr ui::Color kRuleColor = ui::Color::rgb(90, 90, 90);

    // The banner reply's "data": activityGraph and webLink, each kept only when it is text.
    struct Banner {
        std::optional<std::string> activityGraph;
        std::optional<std::string> webLink;
    };

    NewFindViewController();
    ~NewFindViewController() override;

    std::vector<std::vector<std::string>> dataArray;
    std::vector<std::vector<std::string>> imageArray;
    Banner dataDic;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    const std::shared_ptr<ui::TableView>& mainTabelView() const { return mainTabelView_; }
    // Tags of a door cell's parts, so a reused cell drops the previous row's.
    enum Tag { IconTag = 701, TitleTag, ArrowTag, RuleTag, BannerTag };

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::optional<double> heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // A reply's "data" as the banner uses it; anything malformed counts as absent.
    static Banner bannerOf(const nlohmann::json* reply);

private:
    void loadImageData();
    void createTableView();
    void fillBanner(ui::TableViewCell& cell);
    void fillDoor(ui::TableViewCell& cell, int section, int row);
    void openBanner();
    KivoraRequestController& kivoraRequest();

    std::shared_ptr<KivoraRequestController> kivoraRequest_;
    std::shared_ptr<ui::TableView> mainTabelView_;
};
