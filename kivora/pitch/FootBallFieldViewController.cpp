/*
 * Requests and replies pass through one channel here. Appearing, the first position fix, a pull, a
 * search and a cancel call getPitchData, which takes a first-page ticket from the loader;
 * loadMoreData takes a follow-up ticket. Both go to send, and the answer comes back to received
 * with its ticket, where an outdated one is dropped and a current one updates the rows or the
 * failure state. The table methods derive what they show from pitchArr_ and the loader, so a
 * change to either has to be followed by reloadData.
 */
#include "kivora/pitch/FootBallFieldViewController.h"

#include "kit/Analytics.h"
#include "kit/MapManager.h"
#include "kit/ProgressOverlay.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/account/LoginViewController.h"
#include "kivora/base/KivoraApplication.h"
#include "kivora/common/Clipping.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/location/CLocationUtil.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/PickUpRecords.h"
#include "kivora/net/API.h"
#include "kivora/net/KivoraResponseUnpacker.h"
#include "kivora/net/ListReply.h"
#include "kivora/pitch/FindFieldMapViewController.h"
#include "kivora/pitch/FindFieldTableViewCell.h"
#include "kivora/pitch/KivoraFeildDetailViewController.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/PersonCollectionsViewController.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"

FootBallFieldViewController::FootBallFieldViewController() = default;

FootBallFieldViewController::~FootBallFieldViewController() {
    if (locService_) locService_->setDelegate({});
}

// Works only while a shared_ptr owns the controller, so it cannot be called from the constructor
// or the destructor.
std::shared_ptr<FootBallFieldViewController> FootBallFieldViewController::self() {
    return std::static_pointer_cast<FootBallFieldViewController>(shared_from_this());
}

// Reads the shared user afresh on each call, so a login or logout since the page loaded counts at
// the next tap.
bool FootBallFieldViewController::loggedIn() {
    ModelUser_ = ModelUser::shareUser();
    return ModelUser_ && ModelUser_->isLogined();
}

void FootBallFieldViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    // The page owns the controls that hold these callbacks; a strong pointer in them would keep
    // the page alive in a cycle.
    std::weak_ptr<FootBallFieldViewController> weak = self();
    if (loggedIn())
        setRightButtonWithString(kMine, [weak] {
            if (auto s = weak.lock()) s->MyField();
        }, ui::Color::white());
    buildSearchStrip();

    const ui::Rect screen = ui::Screen::main().bounds();
    // The table starts under the search strip and gives up that height again at the bottom. With a
    // 667-point screen and a 44-point bar it is 667 - 64 - 40 = 563 points high.
    tableView_ = ui::make<ui::TableView>(
        ui::Rect{0, kStripHeight, screen.width(), screen.height() - (navigationBarHeight() + 20) - kStripHeight},
        ui::TableViewStyle::Plain);
    tableView_->setBackgroundColor(ui::Color::clear());
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(self()));
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(self()));
    header_ = kit::RefreshHeader::attach(*tableView_, weak, &FootBallFieldViewController::goFresh);
    footer_ = kit::LoadMoreFooter::attach(*tableView_, weak, &FootBallFieldViewController::loadMoreData);
    // Comes after both attach calls, since the loader would otherwise be handed null controls.
    loader_.attach(header_, footer_);
    view()->addSubview(tableView_);
    progressHud();
}

void FootBallFieldViewController::buildSearchStrip() {
    const double w = ui::Screen::main().bounds().width();
    searchBackView_ = ui::make<ui::View>(ui::Rect{0, 0, w, kStripHeight});
    searchBackView_->setBackgroundColor(widget::colors::kRow);
    // On a 375-point screen the box is 323 wide and ends at 329; the cancel button starts 5
    // further on, at 334, and ends at 374. The text field inside runs from 36 to 313, which leaves
    // 10 points at the box's right edge. Changing the 52 shifts the button too, as it is placed
    // from the box.
    auto box = ui::make<ui::View>(ui::Rect{6, 6, w - 52, 28});
    box->setBackgroundColor(widget::colors::kSecondary);
    kr__makeRoundedWithRadius(*box, 3);
    box->addSubview(ui::make<ui::ImageView>(ui::Image::named(kSearchImage)));
    // back() is the image view added just above; another subview added in between would get this
    // frame instead.
    box->subviews().back()->setFrame({10, 6, 16, 16});
    searchTextField_ = ui::make<ui::TextField>(ui::Rect{36, 3, box->frame().width() - 46, 25});
    searchTextField_->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self()));
    searchTextField_->setReturnKeyType(ui::ReturnKeyType::Search);
    searchTextField_->setBackgroundColor(ui::Color::clear());
    searchTextField_->setTextColor(ui::Color::white());
    searchTextField_->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    ui::TextAttributes look;
    look.color = ui::Color::rgb(153, 153, 153);
    look.font = widget::helveticaNeue(15);
    searchTextField_->setAttributedPlaceholder(ui::AttributedString(kPlaceholder, look));
    box->addSubview(searchTextField_);
    searchBackView_->addSubview(box);

    cancelButton_ = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{box->frame().maxX() + 5, 7.5, 40, 25});
    cancelButton_->setTitle(kCancel, ui::ControlState::Normal);
    cancelButton_->setTitleColor(ui::Color::rgb(153, 153, 153), ui::ControlState::Normal);
    if (auto* title = cancelButton_->titleLabel()) title->setFont(widget::helveticaNeue(16));
    std::weak_ptr<FootBallFieldViewController> weak = self();
    cancelButton_->addTarget(weak, &FootBallFieldViewController::cancleSearch, ui::ControlEvents::TouchUpInside);
    searchBackView_->addSubview(cancelButton_);
    view()->addSubview(searchBackView_);
}

void FootBallFieldViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    getPitchData();
    kit::Services::analytics().beginPage(kAnalyticsPage);
    // Locating starts with the first appearance; later ones sort by the position already in the
    // holder.
    if (!appeared_) {
        appeared_ = true;
        locService_ = kit::Services::maps().makeUserLocationService();
        locService_->setDelegate(std::weak_ptr<kit::UserLocationDelegate>(self()));
        locService_->start();
    }
}

void FootBallFieldViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    kit::Services::analytics().endPage(kAnalyticsPage);
    stopLocating();
}

// Runs both after the first fix and when the page disappears, so it can run twice. The service
// object stays, just stopped and without a delegate.
void FootBallFieldViewController::stopLocating() {
    if (!locService_) return;
    locService_->stop();
    locService_->setDelegate({});
}

void FootBallFieldViewController::userLocationDidUpdate(const kit::Location& fix) {
    // A fix that arrives after the first is ignored, so the list is not fetched again with each
    // movement.
    if (located_) return;
    located_ = true;
    auto& holder = CLocationUtil::sharedInstance();
    // The position is stored twice because it has two readers: received sorts by the separate
    // latitude and longitude, while the rows' distance follows the location object. Both must
    // agree, or order and distances would contradict each other.
    holder.setLatitude(fix.coordinate.latitude);
    holder.setLongtitude(fix.coordinate.longitude);
    holder.setMyCurrentLoc(kit::Location::at(fix.coordinate.latitude, fix.coordinate.longitude));
    stopLocating();
    // Asked after the holder is filled, since the reply is sorted by the position found there.
    getPitchData();
}

void FootBallFieldViewController::getPitchData() {
    // Before viewDidLoad there is no text field, and the empty keyword then asks for the whole
    // list.
    send(loader_.reload(searchTextField_ ? searchTextField_->text() : std::string()));
}

void FootBallFieldViewController::send(const ListLoader::Ticket& ticket) {
    // A first page takes the input's keyword; a later page stays with the rows' keyword.
    if (ticket.replaces) searchText_ = ticket.query;
    if (auto& hud = progressHud()) hud->show(true);
    // The strong pointer keeps the page alive until the reply, so received can use its members
    // even if the page has been popped meanwhile.
    auto keep = self();
    API::getPath(
        kListPath,
        {{"keyword", ticket.query}, {"start", std::to_string(ticket.page)}, {"count", std::to_string(kPageSize)}},
        [keep, ticket](const APIRequestOperation& op) { keep->received(ticket, &op.responseString()); },
        [keep, ticket](const APIRequestOperation&, int) { keep->received(ticket, nullptr); });
}

void FootBallFieldViewController::received(const ListLoader::Ticket& ticket, const std::string* reply) {
    // A newer load has replaced this one. The reply is merely counted; the progress display stays
    // up, because it now belongs to the newer request.
    if (!loader_.isCurrent(ticket)) return loader_.countReply();
    if (auto& hud = progressHud()) hud->hide(true);
    // A reply that is no pitch list, or a refusal, is a failure, not an empty page; a pitch that
    // does not read is left out.
    KivoraResponseUnpacker unpacker;
    // No value means failure, while an empty list is a valid result and goes on to apply.
    auto pitches = reply ? unpacker.feildSearchList(*reply) : std::nullopt;
    if (!pitches) {
        loader_.fail(ticket, reply ? ListReply::message(*reply) : std::string());
        // Needed on failure too: with no rows, the loader's new state switches the table to its
        // failure row.
        if (tableView_) tableView_->reloadData();
        return KivoraProgressHud::showProgressPaneWithString(loader_.failureText(), *view());
    }
    // Dereferencing is fine here, because pitches can hold a value only when reply was not null.
    wrapperspitch_ = WrappersPitch::objectFromJSON(*reply);
    loader_.apply(ticket, pitchArr_, std::move(pitches));
    const CLocationUtil& holder = CLocationUtil::sharedInstance();
    // The whole array is sorted, not just the new page, so a pitch from the second page can move
    // above rows already on screen. It has to happen before reloadData, as cells and taps look
    // pitches up by row index.
    KivoraFeildManager::sortNearestFirst(pitchArr_, {holder.latitude(), holder.longtitude()});
    if (tableView_) tableView_->reloadData();
}

void FootBallFieldViewController::goFresh() { getPitchData(); }

void FootBallFieldViewController::loadMoreData() {
    // The loader gives no ticket when there is nothing to ask for, and then no request goes out.
    if (auto ticket = loader_.more()) send(*ticket);
}

// The rows stay until the whole list's first page replaces them.
void FootBallFieldViewController::cancleSearch() {
    if (searchTextField_) {
        // Cleared before getPitchData, which reads the keyword from this field.
        searchTextField_->setText("");
        searchTextField_->resignFirstResponder();
    }
    getPitchData();
}

bool FootBallFieldViewController::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    getPitchData();
    return true;
}

// An empty result without a keyword gives no prompt, and the table then has 0 rows.
bool FootBallFieldViewController::showsPrompt() const {
    return pitchArr_.empty() && loader_.showsEmptyFace() && searchTextField_ && !searchTextField_->text().empty();
}

int FootBallFieldViewController::numberOfRows(ui::TableView&, int) {
    if (!pitchArr_.empty()) return static_cast<int>(pitchArr_.size());
    // The condition groups as (prompt or failure) ? 1 : 0. Either state takes a single row, and
    // cellForRow must tell them apart in the same way.
    return showsPrompt() || loader_.showsFailureFace() ? 1 : 0;
}

std::optional<double> FootBallFieldViewController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    // The lone prompt or failure row fills the whole table; pitch rows have the fixed height.
    return pitchArr_.empty() ? table.bounds().height() : kRowHeight;
}

std::shared_ptr<ui::TableViewCell> FootBallFieldViewController::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
    // Tested before the prompt: both states have no pitches, so whatever gets past this branch
    // with an empty array is the prompt row.
    if (pitchArr_.empty() && loader_.showsFailureFace()) {
        // A failed load with nothing shown stays told after its toast.
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        cell->setIsShowQQAndWechat(true);
        cell->setNoticeStr(loader_.failureText());
        return cell;
    }
    if (pitchArr_.empty()) {
        auto cell = std::dynamic_pointer_cast<UploadFieldTableViewCell>(
            table.dequeueReusableCell(UploadFieldTableViewCell::kReuseIdentifier));
        // The cast also gives null when the queue has no such cell, so both cases end in a new
        // one.
        if (!cell)
            cell = ui::make<UploadFieldTableViewCell>(ui::TableViewCellStyle::Default,
                                                      UploadFieldTableViewCell::kReuseIdentifier);
        // Set on reused cells as well, since a queued cell is not known to point at this page.
        cell->delegate = std::weak_ptr<UploadFieldTableViewCellDelegate>(self());
        return cell;
    }
    auto cell = FindFieldTableViewCell::cellWithTabelView(table);
    cell->delegate = std::weak_ptr<FindFieldTableViewCellDelegate>(self());
    cell->setModelPitch(pitchArr_[static_cast<std::size_t>(indexPath.row)]);
    return cell;
}

void FootBallFieldViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    if (!loggedIn()) return showLogin();
    auto* nav = navigationController();
    // With no pitches the tapped row is the prompt or failure row, which has no detail page. The
    // upper bound guards the lookup below if the array is shorter than the tapped index.
    if (pitchArr_.empty() || !nav || indexPath.row >= static_cast<int>(pitchArr_.size())) return;
    auto detail = ui::make<KivoraFeildDetailViewController>();
    // The detail page shares the row's pitch object, so a change made there is visible in this
    // list's model as well.
    detail->pitchModel = pitchArr_[static_cast<std::size_t>(indexPath.row)];
    pushHidingBottomBar(detail);
}

void FootBallFieldViewController::jumpToMap(const std::shared_ptr<ModelPitch>& pitch) {
    auto* nav = navigationController();
    if (!nav) return;
    auto map = ui::make<FindFieldMapViewController>();
    // Set before the push, so the map page has its pitch by the time it is shown.
    map->modelPitch = pitch;
    pushHidingBottomBar(map);
}

void FootBallFieldViewController::collectionFieldresult(const std::string& text) {
    KivoraProgressHud::showProgressPaneWithString(text, *view());
}

void FootBallFieldViewController::showLogin() {
    if (auto app = KivoraApplication::shared())
        app->presentLogin(*this);
    else
        LoginViewController::presentOver(*this);
}

void FootBallFieldViewController::MyField() {
    // Checked again although the button is added only for a logged-in user, because that user may
    // have logged out since the page loaded.
    if (!loggedIn()) return showLogin();
    auto* nav = navigationController();
    if (!nav) return;
    auto mine = ui::make<PersonCollectionsViewController>();
    mine->showtype = PersonCollectionsViewController::kShowPitches;
    pushHidingBottomBar(mine);
}

void FootBallFieldViewController::addField() {
    if (!loggedIn()) return showLogin();
    if (searchBackView_) searchBackView_->setHidden(true);
    // A form still open from an earlier call is taken off first, so two never lie on top of each
    // other.
    if (alphaView_) alphaView_->removeFromSuperview();
    std::weak_ptr<FootBallFieldViewController> weak = self();
    // The first callback undoes what opening the form did: it shows the search strip again and
    // drops the page's hold on the form. It captures the page weakly because the page owns the
    // form, and a strong pointer would tie the two together. If the page is already gone, there is
    // nothing to restore.
    alphaView_ = PitchUploadForm::create(0, {[weak] {
                                                 auto s = weak.lock();
                                                 if (!s) return;
                                                 if (s->searchBackView_) s->searchBackView_->setHidden(false);
                                                 s->alphaView_.reset();
                                             },
                                             {}});
    view()->addSubview(alphaView_);
    alphaView_->show();
}
