// The home page's clock-in bar and its section of the team's recent posts.
#include <cstdio>

#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/app/KivoraView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/NewsCell.h"
#include "kivora/feed/NewsFrame.h"
#include "kivora/feed/NewsRowActions.h"
#include "kivora/match/KivoraMatchManager.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/NewsModel.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/player/PlayerAlbumViewController.h"
#include "ui/Make.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Window.h"

namespace {

// Builds the clock-in bar and supplies table section 3 with posts. For the bar, coinInfoView
// creates the views and requests the clock state, handleClockState makes the button live, and
// cardButtonClick either opens the contributions or clocks in, with handleClockReply taking the
// answer. For the posts, exchangeModel turns the match manager's list into newsFrames, which the
// row methods index, so it must run before the table is reloaded. Taps inside a post come back
// through the delegate methods, most of which pass on to NewsRowActions. Requests write their
// reply into a shared optional that the completion reads, and completions hold the page weakly.
const ui::Color kCardColor = ui::Color::rgb(51, 50, 52);
const ui::Color kPageColor = ui::Color::rgb(31, 30, 32);
constexpr const char* kPostReuse = "NEWS";
constexpr const char* kClosingReuse = "noTweetsCell";

double screenWidth() { return ui::Screen::main().bounds().size.width; }

// The dictionary of a reply text; nothing when the text is not a JSON object.
std::optional<base::Dictionary> replyDictionary(const std::string& text) {
    auto json = base::parseJson(text);
    if (!json || !json->is_object()) return std::nullopt;
    const base::Value value = base::valueFromJson(*json);
    return value.asDictionary();
}

// The pointer refers into the dictionary and must not outlive it. Null means the key is absent; a
// key that is present gives a pointer whatever its value is.
const base::Value* entry(const base::Dictionary& d, const char* key) {
    auto it = d.find(key);
    return it == d.end() ? nullptr : &it->second;
}

}  // namespace

// --- Clock-in bar ---------------------------------------------------------------------------

std::shared_ptr<ui::View> KivoraView::coinInfoView() {
    if (coinInfoViewContainer) coinInfoViewContainer->removeFromSuperview();
    const double w = screenWidth();
    coinInfoViewContainer = ui::make<ui::View>(ui::Rect{0, 0, w, kCoinBarHeight});
    // With a screen width of 320 the card is 310 wide, the label runs from x = 15 to 250, and the
    // button from 250 to 290. The button's 14 points of height sit between margins of 14 in the 42
    // point card.
    auto card = ui::make<ui::View>(ui::Rect{5, 10, w - 10, 42});
    card->setBackgroundColor(kCardColor);
    card->layer().setCornerRadius(2.5);
    card->setClipsToBounds(true);
    coinInfoLabel = ui::make<ui::Label>(ui::Rect{15, 0, w - 85, 42});
    coinInfoLabel->setFont(widget::helveticaNeue(13));
    coinInfoLabel->setTextColor(ui::Color::rgb(153, 153, 153));
    coinInfoLabel->setTextAlignment(ui::TextAlignment::Left);
    setCoinLabelText();
    card->addSubview(coinInfoLabel);
    cardButton = ui::make<ui::Button>(ui::ButtonType::Custom);
    cardButton->setFrame({w - 70, 14, 40, 14});
    cardButton->setBackgroundImage(ui::Image::named("clock_active"), ui::ControlState::Normal);
    cardButton->setBackgroundImage(ui::Image::named("clock_nagative"), ui::ControlState::Selected);
    // The button starts selected and has no target yet, so a tap does nothing until
    // handleClockState has read a status.
    cardButton->setSelected(true);
    card->addSubview(cardButton);
    coinInfoViewContainer->addSubview(card);

    // The controller is created on first use and kept, so cardButtonClick uses the same one.
    auto controller = kivoraRequest ? kivoraRequest : (kivoraRequest = std::make_shared<KivoraRequestController>());
    const std::int64_t userId = storedUser ? storedUser->usersId : 0;
    auto hud = std::make_shared<KivoraProgressHud>();
    auto reply = std::make_shared<std::optional<std::string>>();
    std::weak_ptr<KivoraView> weak = self();
    // The weak pointer identifies the button this request was made for without keeping a replaced
    // one alive.
    std::weak_ptr<ui::Button> button = cardButton;
    hud->showAnimated(
        false, [controller, userId, reply] { *reply = controller->userClockState(userId); },
        [weak, button, reply] {
            auto s = weak.lock();
            // A reply for a bar that has since been rebuilt is dropped.
            if (!s || !*reply || button.lock() != s->cardButton) return;
            s->handleClockState(**reply);
        });
    return coinInfoViewContainer;
}

void KivoraView::setCoinLabelText() {
    if (!coinInfoLabel) return;
    char count[32];
    // A 32-bit value takes at most 11 characters with its sign, so the buffer has room to spare.
    std::snprintf(count, sizeof count, "%d", coinTotalCollectNumber);
    coinInfoLabel->setText("连续打卡" + continueCoinDayNumber + "，累计球币收益" + count);
}

// Each key is read on its own, and a missing one leaves the earlier value in place. The total is
// narrowed to 32 bits.
void KivoraView::readCoinData(const base::Dictionary& data) {
    if (const auto* total = entry(data, "totalScore")) coinTotalCollectNumber = static_cast<std::int32_t>(total->asInteger());
    if (const auto* days = entry(data, "clockDays")) continueCoinDayNumber = days->asString();
}

void KivoraView::handleClockState(const std::string& text) {
    auto reply = replyDictionary(text);
    if (!reply) return;
    const base::Value* status = entry(*reply, "status");
    // Without a status the method stops before the target is added, so the button stays selected
    // and inert.
    if (!status) return;
    // The target is added once per bar, because each bar has a new button and makes one state
    // request.
    cardButton->addTarget(std::weak_ptr<KivoraView>(self()), &KivoraView::cardButtonClick,
                          ui::ControlEvents::TouchUpInside);
    const std::int64_t code = status->asInteger();
    // Only -1 and -2 leave the button unselected, which is the state in which a tap clocks in. A
    // status of 0, for example, selects it, and a tap then opens the contributions.
    cardButton->setSelected(!(code == -1 || code == -2));
    if (const base::Value* data = entry(*reply, "data"); data && data->dictionary()) readCoinData(*data->dictionary());
    setCoinLabelText();
}

void KivoraView::cardButtonClick() {
    if (!storedUserLoggedIn()) {
        toast(kNotLoggedInText);
        return;
    }
    // The selected state decides what a tap means, so whatever sets it also chooses between this
    // page and the clock-in request below.
    if (cardButton && cardButton->isSelected()) {
        pushContribution(mUser ? mUser->teamUserBelongToMainTeamInstance()->teamId : 0);
        return;
    }
    // The stored user is refreshed before its id is read for the request.
    refreshStoredUser();
    auto controller = kivoraRequest ? kivoraRequest : (kivoraRequest = std::make_shared<KivoraRequestController>());
    const std::int64_t userId = storedUser ? storedUser->usersId : 0;
    auto hud = std::make_shared<KivoraProgressHud>();
    auto reply = std::make_shared<std::optional<std::string>>();
    std::weak_ptr<KivoraView> weak = self();
    hud->showAnimated(
        false, [controller, userId, reply] { *reply = controller->userClock(userId); },
        [weak, reply] {
            if (auto s = weak.lock(); s && *reply) s->handleClockReply(**reply);
        });
}

void KivoraView::handleClockReply(const std::string& text) {
    auto reply = replyDictionary(text);
    if (!reply) return;
    const base::Value* status = entry(*reply, "status");
    if (!status) return;
    const std::int64_t code = status->asInteger();
    // The codes that select the button are -3, 0, 1, 2 and 3. With -1, -2 or anything outside the
    // range, such as 4, it keeps its state, so the user can tap to clock in again.
    if (cardButton && code >= -3 && code <= 3 && code != -1 && code != -2) cardButton->setSelected(true);
    if (const base::Value* msg = entry(*reply, "msg")) toast(msg->asString());
    if (const base::Value* data = entry(*reply, "data"); data && data->dictionary()) {
        const auto& d = *data->dictionary();
        // Here both figures must be present, so the label never mixes a new total with an old day
        // count; handleClockState accepts either alone.
        if (entry(d, "totalScore") && entry(d, "clockDays")) readCoinData(d);
    }
    setCoinLabelText();
}

// --- Posts -------------------------------------------------------------------------------------

void KivoraView::exchangeModel() {
    newsDataArray = matchManager ? matchManager->getTweetsArray() : std::vector<std::shared_ptr<NewsModel>>{};
    newsFrames.clear();
    const double w = screenWidth();
    for (const auto& news : newsDataArray) {
        if (news) newsFrames.push_back(NewsFrame::frameFor(news, w));
    }
}

int KivoraView::numberOfRows(ui::TableView&, int section) {
    if (section != 3 || !storedUserLoggedIn()) return 0;
    // The extra row is the closing one: 5 frames give 6 rows, and no frames still give 1, which
    // shows the empty state. A logged-out user gets no rows.
    return static_cast<int>(newsFrames.size()) + 1;
}

std::optional<double> KivoraView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // With 5 frames, rows 0 to 4 take the height of their frame and row 5 falls through to the
    // closing height.
    if (indexPath.row < static_cast<int>(newsFrames.size())) return newsFrames[indexPath.row]->cellHeight;
    return kClosingRowHeight;
}

std::shared_ptr<ui::TableViewCell> KivoraView::cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const int n = static_cast<int>(newsFrames.size());
    if (indexPath.row < n) {
        auto cell = NewsCell::initListTableCellWithStyle(ui::TableViewCellStyle::Default, kPostReuse,
                                                         newsFrames[indexPath.row], 1);
        // The page is handed over weakly, so a cell does not keep it alive; taps on its author,
        // teams, praise and pictures arrive at the methods below.
        cell->setDelegate(std::weak_ptr<NewsListCellDelegate>(self()));
        return cell;
    }
    return closingRow(tableView, n == 0);
}

// The cell is built anew on each call, as its layout, colours and tap action all depend on whether
// there are posts.
std::shared_ptr<ui::TableViewCell> KivoraView::closingRow(ui::TableView&, bool empty) {
    const double w = screenWidth();
    auto cell = ui::make<ui::TableViewCell>(ui::TableViewCellStyle::Default, kClosingReuse);
    cell->contentView().setBackgroundColor(kPageColor);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    auto panel = ui::make<ui::View>(ui::Rect{6, 11, w - 12, 70});
    panel->setBackgroundColor(empty ? kCardColor : kPageColor);
    panel->layer().setCornerRadius(5);
    // At a width of 320 the panel is 308 wide. The empty box is 278 by 40 with 15 points on each
    // side, filling the 70 point height evenly; the closing box spans the panel's full width at
    // its top.
    auto box = ui::make<ui::View>(empty ? ui::Rect{15, 15, w - 42, 40} : ui::Rect{0, 0, w - 12, 40});
    box->setBackgroundColor(empty ? kCardColor : kPageColor);
    box->layer().setCornerRadius(5);
    box->layer().setBorderWidth(0.5);
    box->layer().setBorderColor(ui::Color::rgb(60, 60, 60));
    auto label = ui::make<ui::Label>(ui::Rect{0, 0, box->frame().width(), 40});
    const std::string failure = empty ? scheduleFailureText(true) : std::string();
    label->setText(!failure.empty() ? failure : empty ? "暂无动态，这就去发一条" : "查看全部");
    label->setFont(widget::helveticaNeue(13));
    label->setTextColor(ui::Color::rgb(90, 90, 90));
    label->setTextAlignment(ui::TextAlignment::Center);
    box->addSubview(label);
    panel->addSubview(box);
    std::weak_ptr<KivoraView> weak = self();
    // The empty row's whole panel invites to post; the closing row's label opens the album.
    ui::View& target = empty ? static_cast<ui::View&>(*panel) : static_cast<ui::View&>(*label);
    target.setUserInteractionEnabled(true);
    // The flag is copied, so the action stays the one the row was built for even if posts arrive
    // before the tap.
    target.addGestureRecognizer(ui::make<ui::TapGestureRecognizer>([weak, empty](ui::GestureRecognizer&) {
        auto s = weak.lock();
        if (!s) return;
        if (empty) {
            s->addTweetsClicked();
        } else {
            s->allTweetsClicked();
        }
    }));
    cell->contentView().addSubview(panel);
    return cell;
}

void KivoraView::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
    // The closing row is left out because its own recognizer handles the tap; the bound also keeps
    // the index below within newsFrames.
    if (indexPath.section != 3 || indexPath.row >= static_cast<int>(newsFrames.size())) return;
    NewsRowActions::openDetail(*this, *newsFrames[indexPath.row]);
}

void KivoraView::allTweetsClicked() {
    auto album = std::make_shared<PlayerAlbumViewController>();
    album->teamId = mainTeamId();
    album->PlayerOrTeam = 1;
    pushHidingBottomBar(album);
}

void KivoraView::iconClicked(const std::shared_ptr<NewsModel>& post) {
    if (post) NewsRowActions::openAuthor(*this, *post);
}

void KivoraView::teamAClicked(const std::shared_ptr<NewsModel>& post) {
    // The flag is all that tells the two team taps apart: false here, true for teamBClicked.
    if (post) NewsRowActions::openTeam(*this, *post, false);
}

void KivoraView::teamBClicked(const std::shared_ptr<NewsModel>& post) {
    if (post) NewsRowActions::openTeam(*this, *post, true);
}

void KivoraView::praiseClicked(const std::shared_ptr<NewsModel>& post, std::int32_t praised) {
    if (!post) return;
    const NewsModel& news = *post;
    kit::Services::analytics().event("1064");
    refreshStoredUser();
    auto controller = requestController;
    const std::int64_t userId = storedUser ? storedUser->usersId : 0;
    // The ids are copied out now, so the request does not depend on the post still existing when
    // it runs.
    const std::int64_t tweetId = news.tId;
    auto reply = std::make_shared<std::optional<std::string>>();
    // This overlay is the one the schedule load also uses; it is added to the view again before
    // each showing.
    view()->addSubview(ownProgressHud);
    std::weak_ptr<KivoraView> weak = self();
    ownProgressHud->showAnimated(
        true, [controller, userId, praised, tweetId, reply] { *reply = controller->praise(userId, praised, tweetId); },
        [weak, reply] {
            auto s = weak.lock();
            if (!s) return;
            // The optional is passed on even when it is empty, unlike in the clock-in paths, which
            // drop a missing reply.
            NewsRowActions::showPraiseReply(*s, *reply);
        });
}

void KivoraView::pictureShow(const std::shared_ptr<NewsFrame>& frameModel, ui::View* image,
                             const std::vector<std::shared_ptr<ui::View>>& thumbnails) {
    // The result is kept in photoArray until the next pictures are shown; a call without a frame
    // or image leaves it as it was.
    if (frameModel && image) photoArray = NewsRowActions::showPhotos(*frameModel, *image, thumbnails);
}
