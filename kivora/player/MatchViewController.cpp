#include "kivora/player/MatchViewController.h"

#include "kit/Analytics.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelChampionship.h"
#include "kivora/model/ModelUser.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/ChampionshipDetailViewController.h"
#include "kivora/player/ChampionshipLists.h"
#include "kivora/player/ChampionshipTableViewCell.h"
#include "ui/AttributedString.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Make.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"

namespace {

constexpr ui::Color kGreyText = ui::Color::rgb(153, 153, 153);

double W() { return ui::Screen::main().bounds().width(); }

}  // namespace

MatchViewController::MatchViewController() = default;
MatchViewController::~MatchViewController() = default;

std::shared_ptr<MatchViewController> MatchViewController::self() {
    return std::static_pointer_cast<MatchViewController>(shared_from_this());
}

bool MatchViewController::loggedIn() {
    ModelUser_ = ModelUser::shareUser();
    return ModelUser_ && ModelUser_->isLogined();
}

KivoraRequestController& MatchViewController::requestVC() {
    if (!requestVC_) requestVC_ = std::make_shared<KivoraRequestController>();
    return *requestVC_;
}

void MatchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    AllOrLocal_ = 0;
    if (loggedIn()) buildFilterButton();
    progressHUD_ = ui::make<KivoraProgressHud>(*view());
    progressHUD_->setLabelText(kLoadingText);
    setProgressHud(progressHUD_);
    buildSearchStrip();
    buildTable();
    getChampionShipData();
}

void MatchViewController::buildFilterButton() {
    rightButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 0, 61, 30});
    titleLabel_ = ui::make<ui::Label>(ui::Rect{0, 0, 40, 30});
    titleLabel_->setText(kAll);
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setFont(widget::helveticaNeue(W() * 16 / 375));
    rightButton_->addSubview(titleLabel_);
    arrowImage_ = ui::make<ui::ImageView>(ui::Rect{44, 11, 15, 8});
    arrowImage_->setImage(ui::Image::named(kArrowDown));
    rightButton_->addSubview(arrowImage_);
    rightButton_->addTarget(std::weak_ptr<MatchViewController>(self()), &MatchViewController::moreClick,
                            ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(ui::make<ui::BarButtonItem>(rightButton_));
}

void MatchViewController::buildSearchStrip() {
    const double w = W();
    searchBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kStripHeight});
    searchBackView_->setBackgroundColor(widget::colors::kRow);
    auto box = ui::make<ui::View>(ui::Rect{6, 6, w - 52, 28});
    box->setBackgroundColor(widget::colors::kSecondary);
    kr__makeRoundedWithRadius(*box, 3);
    auto icon = ui::make<ui::ImageView>(ui::Rect{10, 6, 16, 16});
    icon->setImage(ui::Image::named(kSearchImage));
    box->addSubview(icon);
    searchTextField_ = ui::make<ui::TextField>(ui::Rect{36, 3, w - 88, 25});
    searchTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    searchTextField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTextField_->setBackgroundColor(ui::Color::clear());
    searchTextField_->setTextColor(ui::Color::white());
    searchTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    ui::TextAttributes look;
    look.color = kGreyText;
    look.font = widget::helveticaNeue(15);
    searchTextField_->setAttributedPlaceholder(ui::AttributedString(kPlaceholder, look));
    box->addSubview(searchTextField_);
    searchBackView_->addSubview(box);

    // A button where a tap on a label would do: the same tap, and the driver finds it.
    cancelButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{w - 41, 7.5, 40, 25});
    cancelButton_->setTitle(kCancel, ui::ControlState::Normal);
    cancelButton_->setTitleColor(kGreyText, ui::ControlState::Normal);
    if (auto* title = cancelButton_->titleLabel()) title->setFont(widget::helveticaNeue(15));
    cancelButton_->addTarget(std::weak_ptr<MatchViewController>(self()), &MatchViewController::cancleSearch,
                             ui::ControlEvents::TouchUpInside);
    searchBackView_->addSubview(cancelButton_);
    view()->addSubview(searchBackView_);
}

void MatchViewController::buildTable() {
    const ui::Rect screen = ui::Screen::main().bounds();
    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kStripHeight, screen.width(), screen.height() - (navigationBarHeight() + 20) - kStripHeight},
        ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setRowHeight(kRowHeight);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    std::weak_ptr<MatchViewController> weak = self();
    header_ = kit::RefreshHeader::attach(*tableView_, weak, &MatchViewController::goFresh);
    footer_ = kit::LoadMoreFooter::attach(*tableView_, weak, &MatchViewController::loadMoreData);
    loader_.attach(header_, footer_);
    view()->addSubview(tableView_);
    view()->bringSubviewToFront(progressHUD_.get());
}

void MatchViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    kit::Services::analytics().beginPage(kAnalyticsPage);
}

void MatchViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
}

// --- Loads ---------------------------------------------------------------------------------------

void MatchViewController::showOverlay() {
    if (!progressHUD_) return;
    if (progressHUD_->superview() != view().get()) view()->addSubview(progressHUD_);
    view()->bringSubviewToFront(progressHUD_.get());
    progressHUD_->show(true);
}

// The list loader pages both the list and the search: every first page (opening, pull-down,
// filter, cancel, search) supersedes what is on the way, and the rows are replaced only when its
// reply arrives, so a failed one keeps them and the page number where it was.
void MatchViewController::getChampionShipData() { sendList(loader_.reload("filter " + std::to_string(AllOrLocal_))); }

void MatchViewController::sendList(const ListLoader::Ticket& ticket) {
    send(kListPath,
         {{"start", std::to_string(ticket.page * kPageSize)},
          {"count", std::to_string(kPageSize)},
          {"filter", std::to_string(AllOrLocal_)}},
         ticket, false);
}

void MatchViewController::searchChampionShip() {
    const std::string keyword = searchTextField_->text();
    if (keyword.empty()) return;
    http::Pairs params;
    if (!loggedIn()) {
        params.push_back({"start", std::to_string(page() * kPageSize)});
        params.push_back({"count", std::to_string(kGuestSearchCount)});
    }
    params.push_back({"keyword", keyword});
    send(kSearchPath, std::move(params), loader_.search("search " + keyword), true);
}

void MatchViewController::send(const char* path, http::Pairs params, const ListLoader::Ticket& ticket, bool search) {
    showOverlay();
    std::weak_ptr<MatchViewController> weak = self();
    API::getPath(
        path, params,
        [weak, ticket, search](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->applyReply(op.responseString(), ticket, search);
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->loadFailed(ticket, {});
        });
}

void MatchViewController::applyReply(const std::string& text, const ListLoader::Ticket& ticket, bool search) {
    auto records = championship_lists::read(text);
    if (!records) return loadFailed(ticket, ListReply::message(text));
    if (!loader_.apply(ticket, championShipArr_, std::move(records))) return;
    if (progressHUD_) progressHUD_->hide(true);
    tableView_->reloadData();
    if (search && championShipArr_.empty()) toast(kNothingFound);
}

void MatchViewController::loadFailed(const ListLoader::Ticket& ticket, const std::string& message) {
    if (!loader_.fail(ticket, message)) return;
    if (progressHUD_) progressHUD_->hide(true);
    // The rows stay; with none the failure row says it, else a toast.
    tableView_->reloadData();
    if (!loader_.showsFailureFace()) toast(loader_.failureText(kSlowNetwork));
}

void MatchViewController::goFresh() {
    if (!searchTextField_->text().empty())
        searchChampionShip();
    else
        getChampionShipData();
    closeKeyboard();
}

void MatchViewController::loadMoreData() {
    if (!searchTextField_->text().empty()) {
        searchChampionShip();
    } else if (auto ticket = loader_.more()) {
        sendList(*ticket);
    }
    closeKeyboard();
}

void MatchViewController::cancleSearch() {
    searchTextField_->setText("");
    closeKeyboard();
    getChampionShipData();
}

bool MatchViewController::shouldReturn(ui::TextField&) {
    closeKeyboard();
    searchChampionShip();
    return true;
}

void MatchViewController::closeKeyboard() { searchTextField_->resignFirstResponder(); }

// --- Filter menu ---------------------------------------------------------------------------------

ui::View& MatchViewController::filterfeldBackView() {
    if (filterfeldBackView_) return *filterfeldBackView_;
    filterfeldBackView_ = ui::make<ui::View>(ui::Rect{W() - 110, 0, 100, 80});
    filterfeldBackView_->setBackgroundColor(ui::Color::rgb(35, 35, 35));
    const struct {
        int tag;
        const char* title;
    } choices[] = {{kAllTag, kAll}, {kLocalTag, kLocal}};
    double y = 0;
    for (const auto& c : choices) {
        auto button = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, y, 100, 40});
        button->setTag(c.tag);
        button->setTitle(c.title, ui::ControlState::Normal);
        button->setTitleColor(ui::Color::white(), ui::ControlState::Normal);
        if (auto* title = button->titleLabel()) title->setFont(widget::helveticaNeue(W() * 16 / 375));
        button->addTarget(std::weak_ptr<MatchViewController>(self()), &MatchViewController::filterClick,
                          ui::ControlEvents::TouchUpInside);
        if (y > 0) button->layer().addSublayer(widget::ruleLayer({0, 0, 100, 1}, ui::Color::rgb(45, 45, 45)));
        filterfeldBackView_->addSubview(button);
        y += 40;
    }
    return *filterfeldBackView_;
}

void MatchViewController::moreClick() {
    if (!rightButton_) return;
    std::weak_ptr<MatchViewController> weak = self();
    ui::View::animate(0.2, [weak] {
        auto s = weak.lock();
        if (!s) return;
        if (s->rightButton_->isSelected()) return s->closeFilterMenu();
        s->rightButton_->setSelected(true);
        s->arrowImage_->setImage(ui::Image::named(kArrowUp));
        s->filterfeldBackView();
        s->view()->addSubview(s->filterfeldBackView_);
    });
}

void MatchViewController::closeFilterMenu() {
    if (rightButton_) rightButton_->setSelected(false);
    if (arrowImage_) arrowImage_->setImage(ui::Image::named(kArrowDown));
    if (filterfeldBackView_) filterfeldBackView_->removeFromSuperview();
}

void MatchViewController::filterClick(ui::Button& sender) {
    const bool local = sender.tag() == kLocalTag;
    if (titleLabel_) titleLabel_->setText(local ? kLocal : kAll);
    AllOrLocal_ = local ? 1 : 0;
    searchTextField_->setText("");
    getChampionShipData();
    closeFilterMenu();
}

// --- Rows ----------------------------------------------------------------------------------------

int MatchViewController::numberOfRows(ui::TableView&, int) {
    if (championShipArr_.empty() && loader_.showsFailureFace()) return 1;
    return static_cast<int>(championShipArr_.size());
}

std::optional<double> MatchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) {
    return championShipArr_.empty() ? NodataTableViewCell::kHeight : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> MatchViewController::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= championShipArr_.size()) {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setNoticeStr(loader_.failureText(kSlowNetwork));
        cell->setIsShowQQAndWechat(true);
        return cell;
    }
    auto cell = ChampionshipTableViewCell::initChampionShipListCelllWithStyle(
        ui::TableViewCellStyle::Default, ChampionshipTableViewCell::kReuseIdentifier, championShipArr_[row]);
    cell->setChampionShipCellDelegate(std::weak_ptr<KivoraChanpionShipCellDelegate>(self()));
    return cell;
}

void MatchViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    closeKeyboard();
    if (rightButton_ && rightButton_->isSelected()) closeFilterMenu();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= championShipArr_.size()) return;
    openDetail(championShipArr_[row], ChampionshipDetailViewController::kRankingTitle);
}

// --- Cards ---------------------------------------------------------------------------------------

void MatchViewController::openDetail(const std::shared_ptr<ModelChampionship>& model, const char* tab) {
    championship_lists::openDetail(*this, model, tab);
}

void MatchViewController::championShipInfoLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    closeKeyboard();
    if (!loggedIn()) return showLogin();
    openDetail(model, ChampionshipDetailViewController::kNewsTitle);
}

void MatchViewController::rankChartLabelClicked(const std::shared_ptr<ModelChampionship>& model) {
    closeKeyboard();
    openDetail(model, ChampionshipDetailViewController::kRankingTitle);
}

void MatchViewController::attentionChampion(ChampionshipTableViewCell& cell,
                                            const std::shared_ptr<ModelChampionship>& model, int) {
    closeKeyboard();
    if (!loggedIn()) return showLogin();
    if (!model || !progressHUD_) return;
    requestVC();
    auto requests = requestVC_;
    const std::int64_t id = model->championshipId;
    const std::int64_t wasFollowing = model->isFollow;
    auto result = std::make_shared<std::string>();
    std::weak_ptr<MatchViewController> weak = self();
    std::weak_ptr<ChampionshipTableViewCell> card =
        std::static_pointer_cast<ChampionshipTableViewCell>(cell.shared_from_this());
    showOverlay();
    progressHUD_->showAnimated(
        true,
        [requests, id, wasFollowing, result] {
            *result = wasFollowing < 1 ? requests->attentionToChamption(id) : requests->cancleAttentionChamption(id);
        },
        [weak, card, wasFollowing, result] {
            auto s = weak.lock();
            if (!s) return;
            s->serverResult_ = *result;
            ++s->followReplies_;
            if (s->serverResult_ != "ok") return s->toast(s->serverResult_);
            s->toast(wasFollowing == 1 ? kUnfollowed : kFollowed);
            if (auto c = card.lock()) c->updateCollectionButton();
        });
}

void MatchViewController::toast(const std::string& text) { KivoraProgressHud::showProgressPaneWithString(text, *view()); }

void MatchViewController::showLogin() {
    if (auto app = KivoraApplication::shared())
        app->presentLogin(*this);
    else
        LoginViewController::presentOver(*this);
}
