#pragma once
// The pick-up pitch picker "选择野球场地": the server's keyword search of pitches, 20 a page, with
// pull-down refresh and pull-up load-more; a row opens the pitch page in its pick-up mode, whose
// choice adds the pitch to the user's pick-up pitches. A failed search keeps the rows, ends the
// control that ran it, and after a pull-up leaves the page counter where it was, so the next
// pull-up asks for the same page.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/base/BaseViewController.h"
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
    int count = 0;
    std::string str = "0";
    bool xialshuxin = false;
    bool shanglajiazia = false;

private:
    std::shared_ptr<searchViewController> self();
    void received(const std::string* reply);
    void failed();

    std::shared_ptr<KivoraSearchBar> yeqiusearch_;
    std::shared_ptr<ui::TableView> yeqiuview_;
};
