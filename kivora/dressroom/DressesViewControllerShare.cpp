// Sharing from the hub: the match as a link card whose title, text and picture follow its type
// and score, and a formation picture composed from a board's image and the match header, sent to
// WeChat or into a new post.
#include <string_view>

#include "kit/Analytics.h"
#include "kit/Services.h"
#include "kivora/base/VexorUtil.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/KRString.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/dressroom/DressesViewController.h"
#include "kivora/feed/ReleaseDynamicViewController.h"
#include "kivora/match/KivoraEventDetailView.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/ModelTeam.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationController.h"
#include "ui/Renderer.h"
#include "ui/Screen.h"

namespace {

// Link card by match type: [from, to], the title before and after the score, the card picture.
struct ShareKind {
    std::int64_t from, to;
    const char* open;
    const char* scored;
    const char* image;
};
// Both bounds are inclusive. Types outside these rows, such as 8 or 29, get kOtherShare. The
// ranges are not those of titleForType: type 9 is titled as a league in the hub but shares the
// general card.
constexpr ShareKind kShareKinds[] = {
    {7, 7, "比赛报名：%@ V.S. %@", "战报：%@ %d－%d %@", "wechat_warmup"},
    {30, 127, "联赛报名： %@ V.S. %@", "联赛战报：%@ %d－%d %@", "wechat_league"},
    {128, 128, "活动报名： %@", "活动报名： %@", "wechat_activity"},
};
constexpr ShareKind kOtherShare = {0, 0, "比赛报名： %@ V.S. %@", "战报：%@ %d－%d %@", ""};
constexpr const char* kPlaceText = "时间：%@\n地点：%@";
constexpr const char* kKitText = "时间：%@\n地点：%@\n球衣：%@";
constexpr const char* kScoredText = "战报中有详细的进球，助攻，红黄牌等技术统计哦！";
constexpr std::int64_t kShareActivity = 128;

constexpr ui::Color kTitleStripColor = ui::Color::rgb(20, 20, 20);
constexpr ui::Color kBadgeColor = ui::Color::rgb(31, 30, 32);
constexpr double kTitleHeight = 40, kMatchStripHeight = 80, kBoardTop = kTitleHeight + kMatchStripHeight;

const ShareKind& kindOf(std::int64_t type) {
    for (const auto& k : kShareKinds)
        if (type >= k.from && type <= k.to) return k;
    return kOtherShare;
}

// Each "%@" or "%d" of `pattern` takes the next argument as it is, so long or unusual texts pass whole.
std::string fill(std::string_view pattern, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    // Inserted text is not scanned again, so a team name containing %@ stays as written.
    // Placeholders left over after the last argument are copied literally, and a % at the very end
    // is plain text. The pattern "%@ V.S. %@" with A and B gives "A V.S. B".
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size() && (pattern[i + 1] == '@' || pattern[i + 1] == 'd') &&
            arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Without a team record the name is empty but still takes its placeholder, so the score and the
// other name keep their places.
std::string nameOf(const std::shared_ptr<ModelTeam>& team) { return team ? team->teamName : std::string(); }

std::shared_ptr<ui::ImageView> imageView(const ui::Rect& frame, std::shared_ptr<ui::Image> image) {
    auto view = ui::make<ui::ImageView>(frame);
    view->setImage(std::move(image));
    return view;
}

}  // namespace

DressesViewController::ShareText DressesViewController::shareTextForMatch(const ModelMatch& m) {
    // Judged by the status fields, not the goals: a 0-0 match with teamAStatus 1 and teamBStatus 0
    // sums to 1 and is shared as a report.
    const bool scored = m.teamAStatus + m.teamBStatus != 0;
    const ShareKind& kind = kindOf(m.matchType);
    const std::string a = nameOf(m.teamTeamAInstance), b = nameOf(m.teamTeamBInstance);
    // Both choices below test for an activity first, so it keeps its description as title, and its
    // time and place as text, even when a score exists.
    ShareText out;
    if (m.matchType == kShareActivity)
        out.title = fill(kind.open, {m.matchDescription});
    else if (scored)
        out.title = fill(kind.scored, {a, std::to_string(m.teamAScore), std::to_string(m.teamBScore), b});
    else
        out.title = fill(kind.open, {a, b});

    // A missing time or pitch leaves the space after its label blank; the line itself stays.
    const std::string time = m.matchTime ? getNormalDateWeekStringFromDate(*m.matchTime) : std::string();
    const std::string place = m.pitchMatchPitchInstance ? m.pitchMatchPitchInstance->pitchName : std::string();
    if (m.matchType == kShareActivity)
        out.text = fill(kPlaceText, {time, place});
    else if (scored)
        out.text = kScoredText;
    else if (m.teamAColor.empty())
        out.text = fill(kPlaceText, {time, place});
    else
        out.text = fill(kKitText, {time, place, m.teamAColor});
    out.image = kind.image;
    return out;
}

void DressesViewController::shareMatchButtonClicked() {
    const ShareText share = shareTextForMatch(*match);
    VexorUtil::shareMatchInfoWithGameID(std::to_string(match->matchId), *this, {}, share.title, share.text, share.image);
}

// The formation picture.

std::shared_ptr<ui::Image> DressesViewController::formationPicture(const std::shared_ptr<ui::Image>& board,
                                                                   bool isTeamFormation) {
    // Builds a canvas of the screen's width from the top down: the 40-point title, the 80-point
    // match strip, then the board. The canvas is not added to the hub's view; it exists only to be
    // rendered, at the screen's scale, into the returned picture.
    const ui::Rect screen = ui::Screen::main().bounds();
    const double W = screen.width(), H = screen.height(), scale = ui::Screen::main().scale();
    // On a 375 by 667 screen a team board gives 375 + 120 = 495 points, an own board 466.9 + 120 =
    // 586.9.
    const double height = isTeamFormation ? W + kBoardTop : 0.7 * H + kBoardTop;
    auto canvas = ui::make<ui::View>(ui::Rect{0, 0, W, height});

    auto title = setLabelWithFrame({0, 0, W, kTitleHeight}, widget::helveticaNeue(15), kFormationTitle,
                                   ui::Color::white(), ui::TextAlignment::Center);
    title->setBackgroundColor(kTitleStripColor);
    canvas->addSubview(imageView(title->frame(), ui::Renderer::render(title->layer(), {W, kTitleHeight}, scale,
                                                                      ui::Color::black())));

    // The header as it shows now, its top only: teams and score, without the tab strip.
    std::shared_ptr<ui::Image> header;
    // Laid out first, so that the picture shows the header's current state even if a layout is
    // pending. Without a header view the strip carries just the badge.
    if (eventHeaderView_) {
        eventHeaderView_->layoutIfNeeded();
        header = ui::Renderer::render(eventHeaderView_->layer(), {W, kMatchStripHeight}, scale, ui::Color::black());
    }
    auto strip = imageView({0, kTitleHeight, W, kMatchStripHeight}, header);
    // Centred on the strip: 100 wide from W / 2 - 50, and 1 + 79 ends exactly on the strip's lower
    // edge at 80.
    auto badge = ui::make<ui::View>(ui::Rect{W / 2 - 50, 1, 100, 79});
    badge->setBackgroundColor(kBadgeColor);
    badge->addSubview(imageView({30, 20, 40, 40}, ui::Image::named(kVsBadgeImage)));
    strip->addSubview(badge);
    canvas->addSubview(strip);

    // The own board starts H / 10 above the strip's bottom and is 0.8 H tall, so it ends at
    // kBoardTop + 0.7 H, the canvas height: for H = 667, it runs from 53.3 to 586.9.
    const ui::Rect boardFrame = isTeamFormation ? ui::Rect{0, kBoardTop, W, W} : ui::Rect{0, kBoardTop - H / 10, W, 0.8 * H};
    canvas->addSubview(imageView(boardFrame, board));
    // An own board reaches above the strip's bottom; the strip covers it.
    canvas->bringSubviewToFront(strip.get());
    canvas->layoutIfNeeded();
    return ui::Renderer::render(canvas->layer(), {W, height}, scale, ui::Color::black());
}

void DressesViewController::shareFormationImage(const std::shared_ptr<ui::Image>& image, const std::string& platform,
                                                bool isTeamFormation) {
    // Names are matched exactly, and an unknown one returns before a picture is composed.
    const bool moment = platform == "weChatMoment", friends = platform == "weChatFriends", news = platform == "news";
    if (!moment && !friends && !news) return;
    auto picture = formationPicture(image, isTeamFormation);
    if (news) {
        auto post = std::make_shared<ReleaseDynamicViewController>();
        // Filled in before the push, so the form has its picture, team and match when it appears.
        // Without a navigation controller nothing is pushed and the form is dropped.
        post->image = picture;
        post->userBelongToMainTeam = teamAId();
        post->matchModel = match;
        post->setHidesBottomBarWhenPushed(true);
        if (auto* nav = navigationController()) nav->pushViewController(post, true);
        return;
    }
    // Reached only for the two WeChat targets, so a post into the feed is not counted by this
    // event.
    kit::Services::analytics().event(kFormationShareEvent);
    const auto png = picture ? picture->pngData() : ui::Image::Bytes{};
    if (moment)
        VexorUtil::shareFormationToWechatMomentWithViewController(*this, {}, png);
    else
        VexorUtil::shareFormationToWechatFriendsWithViewController(*this, {}, png);
}
