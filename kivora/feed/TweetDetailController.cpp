/*
 * Shows one photo post with its likers and a paged list of comments, and sends new comments and
 * praises. The layout builder fills the header's views, viewDidLoad adds the comment table, the
 * liker strip and the input bar, and Chuanzhi fills in the post. Both tables use this page as data
 * source and are told apart by tag. Comments go through the tickets of comments_, while likers are
 * fetched anew with each comment load. After a successful post, afterAdd decides what to fetch
 * again. Keyboard notifications shift the whole view, and the enlarged picture lives in an overlay
 * on the window.
 */
#include "kivora/feed/TweetDetailController.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "kit/KeyboardManager.h"
#include "kit/PhotoLibrary.h"
#include "kit/RefreshControl.h"
#include "kit/Services.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/CustomAlertView.h"
#include "kivora/common/ServerImage.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/feed/ImageTableView.h"
#include "kivora/feed/ImageViewCell.h"
#include "kivora/feed/PhotoCircleStyle.h"
#include "kivora/feed/TweetCell3.h"
#include "kivora/feed/textView.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelTweet.h"
#include "kivora/model/ModelTweetComment.h"
#include "kivora/model/ModelUser.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/API.h"
#include "kivora/net/ListReply.h"
#include "kivora/player/PlayerViewController.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/InterfaceFiles.h"
#include "ui/Label.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/TabBarController.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/TextInput.h"
#include "ui/Window.h"

namespace {

// Gives 0 when there is no current user, and the requests then carry the user id \"0\".
std::int64_t currentUsersId() {
    auto user = CurrentUser::get();
    return user ? user->usersId : 0;
}

constexpr double kHeaderTextTop = 60;
constexpr double kStripHeight = 40;

}  // namespace

void TweetDetailController::registerInterfaceFile() {
    ui::InterfaceFiles::registerFile(kInterfaceFile, [](ui::Responder* owner) {
        const double w = ui::Screen::main().bounds().width();
        auto root = ui::make<ui::View>(ui::Screen::main().bounds());
        // The header is not added to root: the page keeps it in headView until viewDidLoad makes
        // it the table's header. On a screen 320 wide it is 480 high, with the picture from 100 to
        // 420 and the liker strip from 428 to 468.
        auto head = ui::make<ui::View>(ui::Rect{0, 0, w, w + 160});
        auto icon = ui::make<ui::ImageView>(ui::Rect{10, 10, 40, 40});
        auto iconButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{10, 10, 40, 40});
        auto name = ui::make<ui::Label>(ui::Rect{60, 20, w - 70, 20});
        name->setTextColor(ui::Color::white());
        name->setFont(widget::helveticaNeue(15));
        auto text = ui::make<ui::Label>(ui::Rect{10, kHeaderTextTop, w - 20, 36});
        text->setTextColor(ui::Color::rgb(200, 200, 200));
        text->setFont(widget::helveticaNeue(14));
        text->setNumberOfLines(2);
        auto picture = ui::make<ui::ImageView>(ui::Rect{0, 100, w, w});
        auto pictureButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{0, 100, w, w});
        auto likesImage = ui::make<ui::ImageView>(ui::Rect{12, w + 116, 24, 24});
        // Reaches 6 points beyond the 24-point image on every side, which gives a 36-point touch
        // area.
        auto likeButton = ui::make<ui::Button>(ui::ButtonType::Custom, ui::Rect{6, w + 110, 36, 36});
        auto like = ui::make<ui::Label>(ui::Rect{42, w + 116, 40, 24});
        like->setTextColor(widget::colors::kCaption);
        like->setFont(widget::helveticaNeue(14));
        auto vill = ui::make<ui::View>(ui::Rect{84, w + 108, w - 94, kStripHeight});
        // The position is relative to vill, which is w - 94 wide, so the line takes its last
        // point.
        auto line = ui::make<ui::Label>(ui::Rect{w - 95, 4, 1, kStripHeight - 8});
        line->setBackgroundColor(widget::colors::kSecondary);
        vill->addSubview(line);
        // The order is the stacking order: each button follows its image so that it lies above it
        // and gets the tap.
        for (auto v : std::initializer_list<std::shared_ptr<ui::View>>{icon, iconButton, name, text, picture,
                                                                         pictureButton, likesImage, likeButton, like,
                                                                         vill})
            head->addSubview(v);
        // With another owner the views are built but not handed to anyone. For this page the
        // builder needs a shared_ptr to exist already, since weakSelf relies on it.
        if (auto* page = dynamic_cast<TweetDetailController*>(owner)) {
            page->headView = head;
            page->icon = icon;
            page->iconbuten = iconButton;
            page->name2 = name;
            page->detailtext = text;
            page->picture = picture;
            page->pictureButton = pictureButton;
            page->likesImage = likesImage;
            page->likeButton = likeButton;
            page->like = like;
            page->villview = vill;
            page->linelable = line;
            auto weak = page->weakSelf();
            iconButton->addTarget(weak, &TweetDetailController::iconpush, ui::ControlEvents::TouchUpInside);
            likeButton->addTarget(weak, &TweetDetailController::changecolor, ui::ControlEvents::TouchUpInside);
            pictureButton->addTarget(weak, &TweetDetailController::fangdapicture, ui::ControlEvents::TouchUpInside);
        }
        return ui::InterfaceFiles::Objects{root};
    });
}

TweetDetailController::TweetDetailController() : BaseViewController(kInterfaceFile) {
    static std::once_flag registered;
    std::call_once(registered, [] {
        if (!ui::InterfaceFiles::has(kInterfaceFile)) registerInterfaceFile();
    });
}

TweetDetailController::~TweetDetailController() {
    // The overlay is a child of the window and not of this page's view, so it would stay on screen
    // after the page is gone.
    if (zhegaiview) zhegaiview->removeFromSuperview();
}

// Works only while a shared_ptr owns the page, so neither the constructor nor the destructor may
// call it.
std::weak_ptr<TweetDetailController> TweetDetailController::weakSelf() {
    return std::static_pointer_cast<TweetDetailController>(shared_from_this());
}

void TweetDetailController::setTweet(const std::shared_ptr<ModelTweet>& post) {
    // Keeps a copy, so assigning other values to the caller's post later does not change this
    // page. Call it before the view loads, because Chuanzhi fills the header from it there.
    tweet_ = post ? std::make_shared<ModelTweet>(*post) : nullptr;
}

void TweetDetailController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    auto self = std::static_pointer_cast<TweetDetailController>(shared_from_this());
    std::weak_ptr<TweetDetailController> weak = self;
    // An empty post stands in for a missing one, as Chuanzhi, iconpush and FaSongDianZan
    // dereference tweet_ without a check.
    if (!tweet_) tweet_ = std::make_shared<ModelTweet>();
    if (isnotclic && iconbuten) iconbuten->setEnabled(false);
    dIYbackBarButtonItem();
    setNavigationBarWithTitle(kTitle);
    setRightButtonWithImageNamed(kShareImage, [weak] {
        if (auto s = weak.lock()) s->ShareOther();
    });

    const ui::Rect screen = ui::Screen::main().bounds();
    // The table and the input bar share the height left below the top area. With a screen 568
    // high, a top of 64 and a bar of 50, the table is 454 high and the bar starts at 454.
    const double top = navigationBarHeight() + 20;
    tablev = ui::make<ui::TableView>(ui::Rect{0, 0, screen.width(), screen.height() - top - textView::kHeight},
                                     ui::TableViewStyle::Plain);
    // The data source methods choose between comments and likers by this tag.
    tablev->setTag(kCommentTag);
    PingLunViewCell::registerOn(*tablev);
    tablev->setAllowsSelection(false);
    tablev->setBackgroundColor(ui::Color::black());
    tablev->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tablev->setDataSource(self);
    tablev->setDelegate(self);

    FootRush();
    if (icon) photocircle::styleAvatar(*icon);
    messgeview = textView::create({0, screen.height() - top - textView::kHeight, screen.width(), textView::kHeight});
    messgeview->textfiled->setDelegate(self);
    // The page owns the bar, so a strong reference in its callback would keep both alive.
    messgeview->ChangeTextFram = [weak] {
        if (auto s = weak.lock()) s->ChangeTextFram();
    };
    view()->setBackgroundColor(ui::Color::black());
    // This page moves itself by the keyboard's height; the shared manager would move it twice.
    kit::KeyboardManager::shared().setEnabled(false, view());
    // The observer holds the page weakly, so being registered does not prolong the page's life.
    keyboardToken_ = base::NotificationCenter::defaultCenter().addObserver(
        ui::kKeyboardWillShowNotification, [weak](const base::Notification& note) {
            if (auto s = weak.lock()) s->Changefram(note);
        });

    if (villview) {
        // The strip is as wide as the line's distance from the left edge, 225 points on a screen
        // 320 wide. Without a line it takes the full width of villview.
        const double stripWidth = linelable ? linelable->frame().minX() : villview->bounds().width();
        imagetable = ui::make<ImageTableView>(ui::Rect{4.5, 0, stripWidth, villview->bounds().height()},
                                              ui::TableViewStyle::Plain);
        imagetable->setTag(kStripTag);
        imagetable->setBackgroundColor(ui::Color::clear());
        imagetable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        imagetable->setAllowsSelection(false);
        imagetable->setDataSource(self);
        imagetable->setDelegate(self);
        villview->addSubview(imagetable);
    }
    // This is where the header built by the layout enters the view tree; without it neither the
    // post nor the liker strip would be visible.
    if (headView) tablev->setTableHeaderView(headView);
    view()->addSubview(tablev);
    view()->addSubview(messgeview);
    Chuanzhi();
    // The footer hangs on the table, which therefore has to exist by now. A pull on it calls
    // RushNewcoller, and comments_ is given the footer to work with.
    footer_ = kit::LoadMoreFooter::attach(*tablev, weak, &TweetDetailController::RushNewcoller);
    comments_.attach(nullptr, footer_);
}

void TweetDetailController::Chuanzhi() {
    // The author can be missing; the name is then empty and the avatar gets no address, only the
    // placeholder.
    const ModelUser* user = photocircle::author(*tweet_);
    if (name2) name2->setText(user ? user->userName : "");
    if (detailtext) detailtext->setText(tweet_->tweetsContent);
    if (icon)
        setImageWithURLString(*icon, user ? std::optional(user->userImage) : std::nullopt,
                              ui::Image::named(TweetCell3::kAvatarPlaceholder));
    if (picture) {
        photocircle::stylePicture(*picture);
        setImageWithURLString(*picture, tweet_->tweetsImgUrl, ui::Image::named(TweetCell3::kPicturePlaceholder));
    }
    // The praise state and count are not taken from the post. They stay at these defaults until
    // praiseReply brings the likers.
    if (likesImage) likesImage->setImage(ui::Image::named(kLikeNegative));
    if (like) like->setText("0");
}

// --- Requests --------------------------------------------------------------------------------

void TweetDetailController::RushNewcoller() {
    // A pull-up while a page of comments is out waits for that page.
    if (auto ticket = comments_.more()) loadComments(*ticket);
}

void TweetDetailController::FootRush() { loadComments(comments_.reload()); }

void TweetDetailController::loadComments(const ListLoader::Ticket& ticket) {
    const std::string tweetId = std::to_string(tweet_ ? tweet_->tweetsId : 0);
    // Ids travel as text, and a missing post is sent as \"0\".
    const std::string userId = std::to_string(currentUsersId());
    // A first page starts from the newest comment, a next one after the last shown.
    const bool fromNewest = ticket.replaces || pinglunarray.empty() || !pinglunarray.back();
    // If the last comment shown has the id 812, the next page is asked for with start \"812\". A
    // null last entry has no id to continue from and falls back to the newest.
    const std::string start =
        fromNewest ? std::to_string(kNewest) : std::to_string(pinglunarray.back()->tweetCommentId);
    auto weak = weakSelf();
    // The ticket goes along into both callbacks, so that commentReply can tell whether the answer
    // still belongs to the current load. A failed request arrives there as a null reply.
    API::getPath(
        kListPath, {{"tweetId", tweetId}, {"start", start}, {"count", "20"}, {"type", "0"}, {"userId", userId}},
        [weak, ticket](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->commentReply(ticket, &op.responseString());
        },
        [weak, ticket](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->commentReply(ticket, nullptr);
        });
    // Since the likers are fetched with every page of comments, callers of loadComments need no
    // loadPraises of their own.
    loadPraises();
}

void TweetDetailController::loadPraises() {
    const std::string tweetId = std::to_string(tweet_ ? tweet_->tweetsId : 0);
    const std::string userId = std::to_string(currentUsersId());
    auto weak = weakSelf();
    // The same path serves both lists: type \"1\" asks for the likers, type \"0\" for the
    // comments.
    API::getPath(
        kListPath, {{"tweetId", tweetId}, {"type", "1"}, {"userId", userId}},
        [weak](const APIRequestOperation& op) {
            if (auto s = weak.lock()) s->praiseReply(&op.responseString());
        },
        [weak](const APIRequestOperation&, int) {
            if (auto s = weak.lock()) s->praiseReply(nullptr);
        });
}

void TweetDetailController::commentReply(const ListLoader::Ticket& ticket, const std::string* reply) {
    // An answer to an outdated ticket is only counted and must not touch the rows, or an old page
    // could end up in a list that has since been restarted.
    if (!comments_.isCurrent(ticket)) return comments_.countReply();
    // A comment that does not read is left out; a reply that does not read keeps the comments
    // shown, and a first page replaces them only once it arrived.
    auto page = reply ? ListReply::models<ModelTweetComment>(
                            *reply, "datas", {},
                            [](const nlohmann::json& element) { return ListReply::numbered(element, "tweetCommentId"); })
                      : std::nullopt;
    if (page) {
        wrapperstweetcomment = WrappersTweetComment::objectFromJSON(*reply);
        // The first page from the newest comment has arrived, so the sent comment no longer calls
        // for a restart. A later praise then takes the other way through afterAdd.
        if (ticket.replaces) isfasongxiaoxi = false;
    }
    // page is moved away here, so anything that needs it has to come before this call.
    const bool applied =
        comments_.apply(ticket, pinglunarray, std::move(page), reply ? ListReply::message(*reply) : std::string());
    if (tablev) tablev->reloadData();
    // A reply may go unapplied without being a failure; the message appears only when comments_
    // reports one.
    if (!applied && comments_.failed())
        KivoraProgressHud::showProgressPaneWithString(comments_.failureText(), *view());
}

void TweetDetailController::praiseReply(const std::string* reply) {
    // The footer is the comments' own: the likers' reply leaves it to them.
    if (!reply) return;
    likes = WrappersTweetComment::objectFromJSON(*reply);
    // LikeColor sets me but does not clear it, so the old value has to go first or a withdrawn
    // praise would still count.
    me.reset();
    LikeColor();
    if (like) like->setText(std::to_string(likes ? likes->total : 0));
    if (imagetable) imagetable->reloadData();
}

void TweetDetailController::LikeColor() {
    // The first entry carries the user's own praise state in good; the strip therefore starts at
    // the second entry.
    const bool praised = likes && !likes->datas.empty() && likes->datas[0] && likes->datas[0]->good != 0;
    // me is a weak reference, so it holds only as long as likes keeps this entry's user alive.
    if (praised) me = likes->datas[0]->usersTweetCommentUserInstance;
    if (likesImage) likesImage->setImage(ui::Image::named(praised ? kLikeActive : kLikeNegative));
}

void TweetDetailController::FaSongDianZan(const std::string& content, const std::string& type) {
    // Sends both comments and praises: type \"0\" is a comment with its text, type \"1\" a praise
    // with \"1\" or \"0\" as content. tweet_ has to be set, which viewDidLoad ensures.
    auto weak = weakSelf();
    API::postPath(
        kAddPath,
        {{"tweetId", std::to_string(tweet_->tweetsId)},
         {"tweetCommentUserId", std::to_string(currentUsersId())},
         {"tweetCommentContent", content},
         {"tweetCommentType", type}},
        [weak](const APIRequestOperation&) {
            auto s = weak.lock();
            if (!s) return;
            // Lists are fetched again only after the server accepted the post; a failure leaves
            // them as they are.
            s->afterAdd();
            if (s->imagetable) s->imagetable->reloadData();
        },
        [weak, content, type](const APIRequestOperation&, int) {
            auto s = weak.lock();
            // A praise took no text from the field, so there is nothing to give back for it.
            if (!s || type != "0") return;
            // The field was emptied when the comment went out: give the text back.
            s->isfasongxiaoxi = false;
            // The text returns only to an empty field, so that words typed in the meantime are not
            // overwritten.
            if (s->messgeview && s->messgeview->textfiled->text().empty()) s->messgeview->textfiled->setText(content);
        });
}

// A comment of one's own shows first: the comments again from the newest. A praise leaves the
// comments paged in as they are and goes on after them, and the likers come again.
void TweetDetailController::afterAdd() {
    if (isfasongxiaoxi) return FootRush();
    // loadComments brings the likers too. The separate call below covers the case where no further
    // page can be requested now.
    if (auto ticket = comments_.more()) return loadComments(*ticket);
    loadPraises();
}

// --- Taps ------------------------------------------------------------------------------------

void TweetDetailController::changecolor() {
    // The delegate hears of the tap at once, before the request is sent and whatever its result.
    if (auto d = delegte.lock()) d->SelectResh(true);
    // A live me means the user has already praised the post, so \"0\" takes it back; otherwise
    // \"1\" praises it.
    FaSongDianZan(me.lock() ? "0" : "1", "1");
    // Repaints from the likes held now. The new state shows once afterAdd has fetched the likers
    // and praiseReply has run.
    LikeColor();
}

bool TweetDetailController::shouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    // This has to be a copy, because the field is emptied below while the text is still needed for
    // the request.
    const std::string text = field.text();
    if (!text.empty()) {
        FaSongDianZan(text, "0");
        // Tells afterAdd to start again from the newest comment, so that the user's own one
        // appears on top.
        isfasongxiaoxi = true;
        if (tablev) tablev->reloadData();
        field.setText("");
    }
    // Also runs for empty text: nothing is sent then, but the view still has to come down with the
    // keyboard.
    slideBack();
    return true;
}

void TweetDetailController::iconpush() {
    const ModelUser* user = photocircle::author(*tweet_);
    const std::int64_t author = user ? user->usersId : 0;
    // One's own avatar leads to the existing tab instead of pushing a second page for the same
    // user.
    if (author == currentUsersId()) {
        if (auto* tabs = tabBarController()) tabs->setSelectedIndex(kOwnPageTab);
        return;
    }
    pushPlayer(author);
}

void TweetDetailController::getmessage(const std::shared_ptr<ModelTweetComment>& comment) {
    // The raw pointer is used only within this call, while the caller's comment keeps the writer
    // alive.
    const ModelUser* writer = comment ? comment->usersTweetCommentUserInstance.get() : nullptr;
    pushPlayer(writer ? writer->usersId : 0);
}

void TweetDetailController::pushPlayer(std::int64_t usersId) {
    auto* nav = navigationController();
    // Without a navigation controller there is nowhere to push, so no page is created.
    if (!nav) return;
    auto page = ui::make<PlayerViewController>();
    page->isSub = true;
    page->userID = std::to_string(usersId);
    pushHidingBottomBar(page);
}

void TweetDetailController::ShareOther() {
    // The message type is a setting of the shared service and not an argument of the sheet, so it
    // is set before the sheet opens.
    kit::Services::share().setWeChatMessageType(kit::ShareMessageType::Image);
    // kShareFormat serves as a plain prefix: the shown text is appended, and nothing is
    // substituted in it here.
    VexorUtil::presentSnsIconSheetView(*this, kShareFormat + (detailtext ? detailtext->text() : std::string()),
                                       picture ? picture->image() : nullptr, {});
}

// --- Keyboard --------------------------------------------------------------------------------

void TweetDetailController::Changefram(const base::Notification& note) {
    // A missing key reads as 0, so a notification without a duration moves the view without a
    // timed slide.
    auto read = [&](const base::Dictionary& d, const char* key) {
        auto it = d.find(key);
        return it == d.end() ? 0.0 : it->second.asDouble();
    };
    // Stored in a member so that slideBack returns at the same speed.
    during = read(note.userInfo, "duration");
    // The last known keyboard height applies unless the notification brings a frame of its own.
    double height = ui::TextInput::keyboardFrame().height();
    if (auto it = note.userInfo.find("frame"); it != note.userInfo.end()) height = read(it->second.asDictionary(), "height");
    auto root = view();
    // The shift is counted from the resting position, not added to the current one. If the
    // keyboard grows from 216 to 252, the view ends at -252 and not at -468.
    ui::View::animate(during, [root, height] { root->setTransform(ui::AffineTransform::translation(0, -height)); });
}

void TweetDetailController::slideBack() {
    // Holding the root view in the closure lets the animation finish without needing the page.
    auto root = view();
    ui::View::animate(during, [root] { root->setTransform(ui::AffineTransform::identity()); });
}

void TweetDetailController::ChangeTextFram() {
    // Ending the edit closes the keyboard, but only slideBack undoes the shift made by Changefram.
    view()->endEditing(true);
    slideBack();
}

// --- Full-screen picture ---------------------------------------------------------------------

void TweetDetailController::fangdapicture() {
    // The overlay is built at the first tap and reused. It rests at alpha 0, from which the fade
    // below starts.
    if (!zhegaiview) buildOverlay();
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    // On the window it covers the navigation bar as well, which a child of this page's view would
    // not.
    window->addSubview(zhegaiview);
    auto overlay = zhegaiview;
    ui::View::animate(kOverlayFade, [overlay] { overlay->setAlpha(1); });
}

void TweetDetailController::buildOverlay() {
    const ui::Rect screen = ui::Screen::main().bounds();
    const double w = screen.width(), h = screen.height();
    auto weak = weakSelf();
    zhegaiview = ui::make<ui::View>(screen);
    zhegaiview->setBackgroundColor(ui::Color::rgb(20, 20, 20));
    zhegaiview->setAlpha(0);

    auto shown = picture ? picture->image() : nullptr;
    const bool tall = shown && shown->size().height > kTallPicture;
    // With a screen of 320 by 568 and a bar height of 44, a tall picture gets 568 - 128 = 440
    // points from y 64. Any other gets a square of 320 from y 124.
    const double pictureHeight = tall ? h - 2 * (navigationBarHeight() + 20) : w;
    imageview = ui::make<ui::ImageView>(ui::Rect{0, (h - pictureHeight) / 2, w, pictureHeight});
    imageview->setImage(shown);
    imageview->setContentMode(ui::ContentMode::ScaleToFill);
    // The tap and long-press recognizers sit on the image itself, so it has to accept touches.
    imageview->setUserInteractionEnabled(true);
    auto tap = ui::make<ui::TapGestureRecognizer>();
    tap->addTarget(weak, &TweetDetailController::quxiaodatupian);
    imageview->addGestureRecognizer(tap);
    auto press = ui::make<ui::LongPressGestureRecognizer>();
    press->addTarget([weak](ui::GestureRecognizer& g) {
        // A long press reports several states while the finger is down; reacting to the first
        // alone gives one prompt per press.
        if (g.state() != ui::GestureState::Began) return;
        if (auto s = weak.lock()) s->changanbaocun();
    });
    imageview->addGestureRecognizer(press);
    zhegaiview->addSubview(imageview);

    toreportbutten = ui::make<ui::ImageView>(ui::Rect{w - 40, h - 55, 30, 30});
    toreportbutten->setImage(ui::Image::named(kReportImage));
    toreportbutten->setUserInteractionEnabled(true);
    auto reportTap = ui::make<ui::TapGestureRecognizer>();
    reportTap->addTarget(weak, &TweetDetailController::jubao);
    toreportbutten->addGestureRecognizer(reportTap);
    zhegaiview->addSubview(toreportbutten);

    toreporttext = ui::make<ui::Label>(ui::Rect{w - 40, h - 20, 30, 15});
    toreporttext->setText(kReport);
    toreporttext->setFont(widget::helveticaNeue(14));
    toreporttext->setTextColor(ui::Color::rgb(151, 151, 151));
    zhegaiview->addSubview(toreporttext);
}

void TweetDetailController::quxiaodatupian() {
    auto overlay = zhegaiview;
    if (!overlay) return;
    // Removal waits for the end of the fade, or the overlay would vanish at once. zhegaiview keeps
    // it for the next opening.
    ui::View::animate(kOverlayFade, [overlay] { overlay->setAlpha(0); }, [overlay](bool) { overlay->removeFromSuperview(); });
}

void TweetDetailController::changanbaocun() {
    // The page is passed as the delegate, so the answer comes back in clickedButtonAtIndex.
    ui::make<CustomAlertView>(kPrompt, kSaveMessage, weakSelf(), std::string(kCancel), std::vector<std::string>{kConfirm})
        ->show();
}

void TweetDetailController::jubao() {
    // A report has no request: confirming only closes the prompt.
    ui::make<CustomAlertView>(kPrompt, kReportMessage, std::weak_ptr<ui::AlertViewDelegate>{}, std::string(kCancel),
                              std::vector<std::string>{kConfirm})
        ->show();
}

void TweetDetailController::clickedButtonAtIndex(ui::AlertView& alert, int index) {
    // The prompt is recognised by its message and the button by its title, so both have to be the
    // same constants that changanbaocun passes.
    if (alert.message() != kSaveMessage || alert.buttonTitleAtIndex(index) != kConfirm) return;
    if (imageview && imageview->image()) kit::PhotoLibrary::saveImage(imageview->image(), [](std::optional<kit::Photo>) {});
}

// --- Lists -----------------------------------------------------------------------------------

int TweetDetailController::numberOfRows(ui::TableView& table, int) {
    if (table.tag() == kCommentTag) return static_cast<int>(pinglunarray.size());
    if (table.tag() != kStripTag) return 0;
    const std::size_t n = likes ? likes->datas.size() : 0;
    if (n == 0) return 0;
    // The first entry is left out and at most five are shown: 1 entry gives no rows, 6 give five
    // and 9 also give five.
    return n <= 6 ? static_cast<int>(n - 1) : 5;
}

std::shared_ptr<ui::TableViewCell> TweetDetailController::cellForRow(ui::TableView& table, const ui::IndexPath& path) {
    if (table.tag() == kStripTag) {
        auto cell = std::dynamic_pointer_cast<ImageViewCell>(table.dequeueReusableCell("cell"));
        if (!cell) cell = ImageViewCell::create("cell");
        // Skips the entry that numberOfRows leaves out, so row 0 shows datas[1].
        const auto index = static_cast<std::size_t>(path.row) + 1;
        // likes may have been replaced since the rows were counted, so the index is checked again
        // and the cell is otherwise left unfilled.
        if (likes && index < likes->datas.size()) cell->GetModel(likes->datas[index]);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<PingLunViewCell>(table.dequeueReusableCell(PingLunViewCell::kInterfaceFile, path));
    if (!cell) return table.dequeueReusableCell(PingLunViewCell::kInterfaceFile, path);
    // Set on each use, since a cell from the table may be new and have no delegate yet; its taps
    // reach getmessage through it.
    cell->deleget = weakSelf();
    if (path.row >= 0 && static_cast<std::size_t>(path.row) < pinglunarray.size())
        cell->cellGetMessage(pinglunarray[static_cast<std::size_t>(path.row)]);
    return cell;
}

std::optional<double> TweetDetailController::heightForRow(ui::TableView& table, const ui::IndexPath&) {
    // Strip rows are as high as villview, with kStripHeight as the fallback when the layout
    // supplied none.
    if (table.tag() == kStripTag) return villview ? villview->bounds().height() : kStripHeight;
    return PingLunViewCell::kHeight;
}
