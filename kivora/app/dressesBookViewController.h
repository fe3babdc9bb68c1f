#pragma once
// The contacts book: the players the user follows, in sections by the initial letter of their
// names with a letter index, searchable by name; a row opens the chat with its player.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kivora/app/dressesBookModel.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/net/ListLoader.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class KivoraRequestController;

class dressesBookViewController : public BaseViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextFieldDelegate {
public:
    static constexpr const char* kTitle = "通讯录";
    static constexpr const char* kEmptyBookMessage = "亲的通讯录里还没有好友，请去发现中关注球员吧~~";
    static constexpr const char* kNoMatchNotice = "亲，没有您要搜索的人哦~~";
    static constexpr const char* kPlaceholderImage = "icon_empty_team";
    static constexpr double kHeaderHeight = 30;
    static constexpr double kRowHeight = 60;

    using Players = std::vector<std::shared_ptr<dressesBookModel>>;

    std::shared_ptr<ui::View> searchBackView;
    std::shared_ptr<ui::TextField> searchTextField;
    std::shared_ptr<ui::TableView> mainTableView;
    bool isSearch = false;
    // In reply order, each name turned into its list key.
    Players dataMarr;
    std::vector<std::string> indexArray;
    std::vector<std::vector<std::string>> letterResultArr;
    // Beside each key of letterResultArr, the position of its player in dataMarr: a row finds its
    // player by position, so two players whose keys are equal keep their own rows.
    std::vector<std::vector<std::size_t>> letterResultRows;
    Players searchMarr;

    KivoraRequestController& request();
    const ListLoader& loader() const { return loader_; }

    void viewDidLoad() override;
    // Loads the followed players (blocking, on the main thread) and rebuilds the letter list.
    void getData();
    // The sections and their rows from dataMarr.
    void reloadData();
    void cancleSearch();
    // Of the first player whose key equals `key`: its id (0 without one) and its picture.
    std::int64_t getUserId(const std::string& key) const;
    std::string getUserIcon(const std::string& key) const;

    // The name a key stands for: the key without its digit.
    static std::string nameOfKey(const std::string& key);

    // The search key runs the search.
    bool shouldReturn(ui::TextField& field) override;

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::vector<std::string> sectionIndexTitles(ui::TableView& tableView) override;
    int sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, int index) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForHeader(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& tableView, int section) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    void buildSearchStrip();
    void buildTable();
    void search();
    // The player of a letter-list row, or nullptr.
    std::shared_ptr<dressesBookModel> playerAt(const ui::IndexPath& indexPath) const;
    void openChat(const dressesBookModel& player);
    // A failed first read with nothing shown: one row says so.
    bool showsFailureRow() const;

    std::shared_ptr<KivoraRequestController> request_;
    ListLoader loader_;
};
