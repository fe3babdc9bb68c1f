#pragma once
// The user's collections: the favourite pitches "我的球场" (showtype 1) or, for any other kind, the
// followed championships "我的赛事". The list loads once, when the page loads, blocking the main
// thread; a card's follow button unfollows and reloads the championships, while a favourite pitch
// switched off on its row stays listed until the page opens again. A list loader tells the
// outcome: the "nothing collected" notice only after an empty reply; a failed first load shows
// its failure text in the notice row, a failed reload keeps the rows and says so in a toast.
#include <memory>
#include <string>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "kivora/pitch/FindFieldTableViewCellDelegate.h"
#include "kivora/player/KivoraChanpionShipCellDelegate.h"
#include "ui/TableView.h"

class KivoraChamptionManager;
class KivoraFeildManager;
class KivoraRequestController;

class PersonCollectionsViewController : public BaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public KivoraChanpionShipCellDelegate,
                                        public FindFieldTableViewCellDelegate {
public:
    static constexpr const char* kInterfaceFile = "PersonCollectionsViewController";
    static constexpr const char* kPitchesTitle = "我的球场";
    static constexpr const char* kChampionshipsTitle = "我的赛事";
    static constexpr const char* kNoPitches = "亲，您还没有收藏场地哦~~";
    static constexpr const char* kNoChampionships = "亲，您还没有收藏比赛哦~~";
    static constexpr const char* kCardReuseIdentifier = "MaidchampionShipTableCell";
    static constexpr double kPitchRowHeight = 144;
    static constexpr double kChampionshipRowHeight = 253;
    static constexpr int kShowPitches = 1;

    PersonCollectionsViewController();
    ~PersonCollectionsViewController() override;

    // Entry: which collection.
    int showtype = 0;
    bool showsPitches() const { return showtype == kShowPitches; }

    void viewDidLoad() override;
    void loadCollectionFleidList();
    void loadCollectionChamptionShip();
    void showLogin();

    const std::string& serverResult() const { return serverResult_; }
    KivoraFeildManager& feildManager() const { return *feildManager_; }
    KivoraChamptionManager& champtionManager() const { return *champtionManager_; }
    ui::TableView* messageTableView() const { return messageTableView_.get(); }
    // The loader of the kind shown.
    const ListLoader& loader() const;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    void championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) override;
    void attentionChampion(ChampionshipTableViewCell& cell, const std::shared_ptr<ModelChampionship>& model,
                           int index) override;

    void jumpToMap(const std::shared_ptr<ModelPitch>& pitch) override;
    void collectionFieldresult(const std::string& text) override;
    void jumpToLogin() override;

private:
    std::shared_ptr<PersonCollectionsViewController> self();
    void setTabelView();
    // Rows to show: a load that brought some, or a failed reload over them.
    bool listed() const;
    void toastFailure();

    std::unique_ptr<KivoraFeildManager> feildManager_;
    std::unique_ptr<KivoraChamptionManager> champtionManager_;
    std::string serverResult_;
    ListLoader champtionLoader_;
    std::shared_ptr<ui::TableView> messageTableView_;
    std::unique_ptr<KivoraRequestController> kivoraRequest_;
};
