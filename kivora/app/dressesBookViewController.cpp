#include "kivora/app/dressesBookViewController.h"

#include <map>

#include <nlohmann/json.hpp>

#include "base/Text.h"
#include "kivora/app/DressesBookTableViewCell.h"
#include "kivora/common/ChineseString.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/net/ListReply.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"

namespace {

constexpr ui::Color kStripColor = ui::Color::rgb(51, 50, 52);
constexpr ui::Color kBoxColor = ui::Color::rgb(90, 90, 90);
constexpr ui::Color kHintGrey = ui::Color::rgb(153, 153, 153);

}  // namespace

KivoraRequestController& dressesBookViewController::request() {
    if (!request_) request_ = std::make_shared<KivoraRequestController>();
    return *request_;
}

std::string dressesBookViewController::nameOfKey(const std::string& key) {
    const std::size_t length = base::utf16Length(key);
    return length == 0 ? std::string() : base::utf16Substr(key, 0, length - 1);
}

void dressesBookViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    isSearch = false;
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    buildSearchStrip();
    buildTable();
    getData();
}

void dressesBookViewController::buildSearchStrip() {
    const double W = ui::Screen::main().bounds().width();
    searchBackView = ui::make<ui::View>(ui::Rect{0, 20, W, 40});
    searchBackView->setBackgroundColor(kStripColor);

    const double boxWidth = W - 52;
    auto box = ui::make<ui::View>(ui::Rect{6, 6, boxWidth, 28});
    box->setBackgroundColor(kBoxColor);
    kr__makeRoundedWithRadius(*box, 3);
    auto icon = ui::make<ui::ImageView>();
    icon->setFrame({10, 6, 16, 16});
    icon->setImage(ui::Image::named("icon_player_search"));
    box->addSubview(icon);

    const double fieldX = 10 + 16 + 10;
    searchTextField = ui::make<ui::TextField>();
    searchTextField->setFrame({fieldX, 3, boxWidth - fieldX, 25});
    searchTextField->setFont(widget::helveticaNeue(15));
    searchTextField->setBackgroundColor(ui::Color::clear());
    searchTextField->setTextColor(ui::Color::white());
    searchTextField->setAttributedPlaceholder(ui::AttributedString("搜索", {.font = widget::helveticaNeue(15), .color = kHintGrey}));
    searchTextField->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    searchTextField->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTextField->setDelegate(std::static_pointer_cast<dressesBookViewController>(shared_from_this()));
    box->addSubview(searchTextField);
    searchBackView->addSubview(box);

    auto cancel = setLabelWithFrame(ui::Rect{6 + boxWidth + 5, 7.5, 40, 25}, widget::helveticaNeue(15), "取消", kHintGrey,
                                    ui::TextAlignment::Center);
    cancel->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    std::weak_ptr<dressesBookViewController> self = std::static_pointer_cast<dressesBookViewController>(shared_from_this());
    tap->addTarget([self](ui::GestureRecognizer&) {
        if (auto s = self.lock()) s->cancleSearch();
    });
    cancel->addGestureRecognizer(tap);
    searchBackView->addSubview(cancel);
    view()->addSubview(searchBackView);
}

void dressesBookViewController::buildTable() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double top = searchBackView->frame().maxY();
    const double height = screen.height() - (navigationBarHeight() + 20) - top - 10;
    mainTableView = ui::make<ui::TableView>(ui::Rect{0, top, screen.width(), height}, ui::TableViewStyle::Plain);
    mainTableView->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    mainTableView->setBackgroundColor(ui::Color::clear());
    mainTableView->setTableFooterView(ui::make<ui::View>());
    mainTableView->setSectionIndexBackgroundColor(ui::Color::clear());
    mainTableView->setSectionIndexColor(ui::Color::white());
    auto self = std::static_pointer_cast<dressesBookViewController>(shared_from_this());
    mainTableView->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self));
    mainTableView->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self));
    view()->addSubview(mainTableView);
}

void dressesBookViewController::getData() {
    // The players shown stay until a list that reads replaces them.
    const auto ticket = loader_.reload();
    auto reply = request().getFindMyAttentionPlayer();
    Players players;
    int digit = 0;
    const auto taken = ListReply::read(
        reply.get(), "datas",
        [&](const nlohmann::json& element) {
            // A friend without a number to chat with is left out.
            if (!ListReply::numbered(element, "usersId")) return false;
            auto player = dressesBookModel::initWithDict(element);
            player->userName += std::to_string(digit);
            digit = (digit + 1) % 10;
            players.push_back(std::move(player));
            return true;
        },
        {});
    loader_.apply(ticket, dataMarr, taken ? std::optional(std::move(players)) : std::nullopt,
                  ListReply::message(reply.get()));
    reloadData();
    if (mainTableView) mainTableView->reloadData();
    if (loader_.failed() && !showsFailureRow() && view())
        KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
}

bool dressesBookViewController::showsFailureRow() const {
    return !isSearch && dataMarr.empty() && loader_.showsFailureFace();
}

void dressesBookViewController::reloadData() {
    std::vector<std::string> keys;
    keys.reserve(dataMarr.size());
    for (const auto& player : dataMarr) keys.push_back(player->userName);
    ChineseString::Sections sections = ChineseString::SectionsOf(keys);
    indexArray = std::move(sections.letters);
    letterResultArr = std::move(sections.names);

    // The grouping keeps equal keys in input order, so the n-th appearance of a key is the
    // n-th player holding it.
    std::map<std::string, std::vector<std::size_t>> positions;
    for (std::size_t i = dataMarr.size(); i-- > 0;)
        positions[base::trimWhitespaceAndNewlines(keys[i])].push_back(i);
    letterResultRows.assign(letterResultArr.size(), {});
    for (std::size_t s = 0; s < letterResultArr.size(); ++s) {
        for (const std::string& key : letterResultArr[s]) {
            auto& stack = positions[key];
            if (stack.empty()) {
                letterResultRows[s].push_back(dataMarr.size());  // no player: the row opens nothing
                continue;
            }
            letterResultRows[s].push_back(stack.back());
            stack.pop_back();
        }
    }
}

std::int64_t dressesBookViewController::getUserId(const std::string& key) const {
    for (const auto& player : dataMarr)
        if (player->userName == key) return player->usersId;
    return 0;
}

std::string dressesBookViewController::getUserIcon(const std::string& key) const {
    for (const auto& player : dataMarr)
        if (player->userName == key) return player->userImage;
    return {};
}

bool dressesBookViewController::shouldReturn(ui::TextField&) {
    search();
    return true;
}

void dressesBookViewController::search() {
    isSearch = true;
    searchTextField->resignFirstResponder();
    searchMarr.clear();
    if (dataMarr.empty()) {
        // Only a book that read as empty is one; a failed read says it failed.
        const std::string message = loader_.showsEmptyFace() ? std::string(kEmptyBookMessage) : loader_.failureText();
        ui::make<CustomAlertView>("提示", message, std::weak_ptr<ui::AlertViewDelegate>(),
                                  std::optional<std::string>("ok"))
            ->show();
        return;
    }
    const std::string text = searchTextField->text();
    for (const auto& player : dataMarr)
        if (base::containsCaseInsensitive(nameOfKey(player->userName), text)) searchMarr.push_back(player);
    mainTableView->reloadData();
}

void dressesBookViewController::cancleSearch() {
    isSearch = false;
    searchMarr.clear();
    searchTextField->setText("");
    getData();
}

std::shared_ptr<dressesBookModel> dressesBookViewController::playerAt(const ui::IndexPath& indexPath) const {
    if (indexPath.section < 0 || static_cast<std::size_t>(indexPath.section) >= letterResultRows.size()) return nullptr;
    const auto& rows = letterResultRows[indexPath.section];
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return nullptr;
    const std::size_t position = rows[indexPath.row];
    return position < dataMarr.size() ? dataMarr[position] : nullptr;
}

int dressesBookViewController::numberOfSections(ui::TableView&) {
    return isSearch || showsFailureRow() ? 1 : static_cast<int>(indexArray.size());
}

int dressesBookViewController::numberOfRows(ui::TableView&, int section) {
    if (showsFailureRow()) return 1;
    if (isSearch) return searchMarr.empty() ? 1 : static_cast<int>(searchMarr.size());
    if (section < 0 || static_cast<std::size_t>(section) >= letterResultArr.size()) return 0;
    return static_cast<int>(letterResultArr[section].size());
}

std::shared_ptr<ui::TableViewCell> dressesBookViewController::cellForRow(ui::TableView& tableView,
                                                                         const ui::IndexPath& indexPath) {
    if ((isSearch && searchMarr.empty()) || showsFailureRow()) {
        auto cell = NodataTableViewCell::cellWithTabelView(tableView);
        cell->setIsShowQQAndWechat(true);
        cell->setNoticeStr(showsFailureRow() ? loader_.failureText() : std::string(kNoMatchNotice));
        return cell;
    }
    auto cell = DressesBookTableViewCell::cellWithTableView(tableView);
    std::shared_ptr<dressesBookModel> player;
    std::string name;
    bool last = false;
    if (isSearch) {
        if (static_cast<std::size_t>(indexPath.row) < searchMarr.size()) player = searchMarr[indexPath.row];
        if (player) name = nameOfKey(player->userName);
        last = static_cast<std::size_t>(indexPath.row) + 1 == searchMarr.size();
    } else {
        player = playerAt(indexPath);
        const auto& keys = letterResultArr[indexPath.section];
        name = nameOfKey(keys[indexPath.row]);
        last = static_cast<std::size_t>(indexPath.row) + 1 == keys.size();
    }
    cell->nameLabel().setText(name);
    // Search results keep their separators; only a letter section's last row hides its line.
    cell->cellLine().setHidden(!isSearch && last);
    setImageWithURLString(cell->iconImageView(), player ? std::optional<std::string>(player->userImage) : std::nullopt,
                          ui::Image::named(kPlaceholderImage));
    return cell;
}

std::vector<std::string> dressesBookViewController::sectionIndexTitles(ui::TableView&) {
    return isSearch ? std::vector<std::string>{} : indexArray;
}

int dressesBookViewController::sectionForSectionIndexTitle(ui::TableView&, const std::string&, int index) {
    return index;
}

std::optional<double> dressesBookViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    if ((isSearch && searchMarr.empty()) || showsFailureRow()) return NodataTableViewCell::kHeight;
    return kRowHeight;
}

std::optional<double> dressesBookViewController::heightForHeader(ui::TableView&, int) {
    return isSearch || showsFailureRow() ? 0 : kHeaderHeight;
}

std::shared_ptr<ui::View> dressesBookViewController::viewForHeader(ui::TableView&, int section) {
    if (isSearch || section < 0 || static_cast<std::size_t>(section) >= indexArray.size()) return nullptr;
    const double W = ui::Screen::main().bounds().width();
    auto header = ui::make<ui::View>(ui::Rect{0, 0, W, kHeaderHeight});
    header->setBackgroundColor(ui::Color::clear());
    header->addSubview(setLabelWithFrame(ui::Rect{15, 0, W - 15, kHeaderHeight}, 15, indexArray[section],
                                         ui::Color::white(), ui::TextAlignment::Left));
    return header;
}

void dressesBookViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (isSearch) {
        if (indexPath.row >= 0 && static_cast<std::size_t>(indexPath.row) < searchMarr.size())
            openChat(*searchMarr[indexPath.row]);
        return;
    }
    if (auto player = playerAt(indexPath); player && player->usersId > 0) openChat(*player);
}

void dressesBookViewController::openChat(const dressesBookModel& player) {
    auto* nav = navigationController();
    if (!nav) return;
    auto chat = ui::make<ContactCapitainViewController>();
    chat->capitainID = player.usersId;
    chat->capitainName = nameOfKey(player.userName);
    nav->pushViewController(chat, true);
}
