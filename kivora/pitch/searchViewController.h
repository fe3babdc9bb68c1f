#pragma once
// The pick-up pitch picker "选择野球场地": the server's keyword search of pitches, 20 a page, with
// pull-down refresh and pull-up load-more; a row opens the pitch page in its pick-up mode, whose
// choice adds the pitch to the user's pick-up pitches. The list loader pages it: a pull-down or a
// search drops every reply still on the way and replaces the rows only when its own arrives; a
// failed one keeps rows and start (the next pull-up asks the same page) and says so; each control
// ends with its own load.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

class KivoraSearchBar;
class ModelPitch;
class WrappersPitch;
namespace kit {
class RefreshControl;
}

class searchViewController : public BaseViewController,
                             public ui::SearchBarDelegate,
                             public ui::TableViewDataSource,
                             public ui::TableViewDelegate {
public:
    static constexpr const char* kInterfaceFile = "searchViewController";
    static constexpr const char* kTitle = "选择野球场地";
    static constexpr const char* kSearch = "apis/search/pitch";
    static constexpr const char* kCancel = "取消";
    static constexpr int kPageSize = 20;
    static constexpr double kRowHeight = 120;
    static constexpr double kSearchBarHeight = 44;
    static constexpr ui::Color kTableColor = ui::Color::rgb(30, 30, 30);
    static constexpr ui::Color kBarTint = ui::Color::rgb(52, 52, 52);

    searchViewController();
    void viewDidLoad() override;

    void Headreshl();
    void FootResh();
    void SearchNewShuJu();
    void chongxinjiazaishuju() { pitchchange1array.clear(); }

    void searchButtonClicked(ui::SearchBar& bar) override;
    void cancelButtonClicked(ui::SearchBar& bar) override;

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    KivoraSearchBar& yeqiusearch() const { return *yeqiusearch_; }
    // Made on first read, under the search bar.
    ui::TableView& yeqiuview();
    kit::RefreshControl* header() const;
    kit::RefreshControl* footer() const;

    std::vector<std::shared_ptr<ModelPitch>> pitchchange1array;
    std::shared_ptr<WrappersPitch> pitch;
    // The pages shown, the next start as text, and whether a pull-down or a pull-up is on the way.
    int count() const { return static_cast<int>(loader_.page() / kPageSize); }
    std::string str() const { return std::to_string(loader_.page()); }
    bool xialshuxin() const { return loader_.loadingFirstPage(); }
    bool shanglajiazia() const { return loader_.loading() && !loader_.loadingFirstPage(); }
    const ListLoader& loader() const { return loader_; }

private:
    std::shared_ptr<searchViewController> self();
    void send(const ListLoader::Ticket& ticket);
    void received(const ListLoader::Ticket& ticket, const std::string* reply);

    std::shared_ptr<KivoraSearchBar> yeqiusearch_;
    std::shared_ptr<ui::TableView> yeqiuview_;
    ListLoader loader_{0, kPageSize};
};
