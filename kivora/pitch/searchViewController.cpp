#include "kivora/pitch/searchViewController.h"

#include "kit/RefreshControl.h"
#include "kivora/common/InterfaceFileLoad.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/net/ListReply.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/pitch/TweetFind1ViewCell.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

searchViewController::searchViewController() : BaseViewController(plainInterfaceFile(kInterfaceFile)) {}

std::shared_ptr<searchViewController> searchViewController::self() {
    return std::static_pointer_cast<searchViewController>(shared_from_this());
}

void searchViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    view()->setBackgroundColor(kTableColor);
    yeqiusearch_ = ui::make<KivoraSearchBar>(ui::Rect{0, 0, widget::screenWidth(), kSearchBarHeight});
    yeqiusearch_->setBarTintColor(kBarTint);
    yeqiusearch_->setDelegate(std::weak_ptr<ui::SearchBarDelegate>(self()));
    view()->addSubview(yeqiusearch_);
    std::weak_ptr<searchViewController> weak = self();
    auto& table = yeqiuview();
    view()->addSubview(yeqiuview_);
    // The header starts at once: the first search, with the empty bar.
    auto controls = setupRefreshFortableView(
        table, [weak] { if (auto s = weak.lock()) s->Headreshl(); },
        [weak] { if (auto s = weak.lock()) s->FootResh(); });
    loader_.attach(controls.header, controls.footer);
}

ui::TableView& searchViewController::yeqiuview() {
    if (!yeqiuview_) {
        const double top = yeqiusearch_ ? yeqiusearch_->frame().maxY() : kSearchBarHeight;
        const double height = ui::Screen::main().bounds().height() - (navigationBarHeight() + 20) - top - 10;
        yeqiuview_ = ui::make<ui::TableView>(ui::Rect{0, top, widget::screenWidth(), height}, ui::TableViewStyle::Plain);
        yeqiuview_->setBackgroundColor(kTableColor);
        yeqiuview_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        yeqiuview_->setRowHeight(kRowHeight);
        TweetFind1ViewCell::registerOn(*yeqiuview_);
        yeqiuview_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
        yeqiuview_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    }
    return *yeqiuview_;
}

kit::RefreshControl* searchViewController::header() const {
    if (yeqiuview_)
        for (const auto& v : yeqiuview_->subviews())
            if (auto* control = dynamic_cast<kit::RefreshHeader*>(v.get())) return control;
    return nullptr;
}

kit::RefreshControl* searchViewController::footer() const {
    if (yeqiuview_)
        for (const auto& v : yeqiuview_->subviews())
            if (auto* control = dynamic_cast<kit::LoadMoreFooter*>(v.get())) return control;
    return nullptr;
}

void searchViewController::Headreshl() {
    yeqiuview().reloadData();
    SearchNewShuJu();
}

void searchViewController::FootResh() {
    if (auto ticket = loader_.more()) send(*ticket);
}

void searchViewController::SearchNewShuJu() { send(loader_.reload(yeqiusearch_->text())); }

void searchViewController::send(const ListLoader::Ticket& ticket) {
    std::weak_ptr<searchViewController> weak = self();
    // The facade encodes the query once; the keyword goes as typed.
    API::getPath(
        kSearch,
        {{"keyword", yeqiusearch_->text()}, {"start", std::to_string(ticket.page)}, {"count", std::to_string(kPageSize)}},
        [weak, ticket](const APIRequestOperation& operation) {
            if (auto s = weak.lock()) s->received(ticket, &operation.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->received(ticket, nullptr);
        });
}

void searchViewController::received(const ListLoader::Ticket& ticket, const std::string* reply) {
    // The request layer's pitch-list check: an error status or a reply of implausible size is a
    // failed search; a pitch that does not read is left out.
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    KivoraResponseUnpacker unpacker;
    auto pitches = reply ? unpacker.feildSearchList(*reply) : std::nullopt;
    if (!pitches) {
        loader_.fail(ticket, reply ? ListReply::message(*reply) : std::string());
        return KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
    }
    loader_.apply(ticket, pitchchange1array, std::move(pitches));
    pitch = WrappersPitch::objectFromJSON(*reply);
    yeqiuview().reloadData();
}

void searchViewController::searchButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    if (auto* control = header(); control && !control->isRefreshing())
        control->beginRefreshing();
    else
        Headreshl();
}

void searchViewController::cancelButtonClicked(ui::SearchBar& bar) {
    bar.resignFirstResponder();
    bar.setText("");
    if (auto* control = header()) control->endRefreshing();
}

int searchViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(pitchchange1array.size()); }

std::optional<double> searchViewController::heightForRow(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> searchViewController::cellForRow(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<TweetFind1ViewCell>(
        tableView.dequeueReusableCell(TweetFind1ViewCell::kInterfaceFile, indexPath));
    if (!cell) cell = TweetFind1ViewCell::loadFromInterfaceFile();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < pitchchange1array.size()) cell->GetPitchModel(pitchchange1array[row]);
    return cell;
}

void searchViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    tableView.deselectRow(indexPath, true);
    const auto row = static_cast<std::size_t>(indexPath.row);
    auto* nav = navigationController();
    if (!nav || row >= pitchchange1array.size()) return;
    auto page = objectOfInterfaceFile<PlaceDeliceController>(PlaceDeliceController::kInterfaceFile,
                                                             InterfaceFileEnd::First,
                                                             [] { return ui::make<PlaceDeliceController>(); });
    page->isfromyeqiu = true;
    page->modelpitch = pitchchange1array[row];
    nav->pushViewController(page, true);
}
