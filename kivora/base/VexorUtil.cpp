#include "kivora/base/VexorUtil.h"

#include <array>

#include "base/Dispatch.h"
#include "base/Sandbox.h"
#include "http/Client.h"
#include "kit/Analytics.h"
#include "kit/Feedback.h"
#include "kit/QQ.h"
#include "kit/Services.h"
#include "kit/Share.h"
#include "kit/WeChat.h"
#include "kivora/base/LinkBuilder.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/model/AppConfig.h"
#include "ui/Make.h"
#include "ui/ViewController.h"

namespace {

using kit::SharePlatform;
using Platforms = std::vector<SharePlatform>;

const Platforms kFour{SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, SharePlatform::QQ,
                      SharePlatform::Qzone};
const Platforms kWeChatOnly{SharePlatform::WeChatSession, SharePlatform::WeChatTimeline};

constexpr int kReportPolicy = 7;
constexpr const char* kChannel = "Release";
constexpr double kDirectShareHudDelay = 0.5;

std::string gameLink(const std::string& gameId) {
    return LinkBuilder::join(AppConfig::shareHost(), "vantor_api/pages/warmup?matchId=" + gameId + "&side=0");
}

// Replaces the first "%@" of a fixed text by `value`.
std::string fill(std::string format, const std::string& value) {
    auto at = format.find("%@");
    if (at != std::string::npos) format.replace(at, 2, value);
    return format;
}

void setWeChatLink(const std::string& link) {
    kit::Services::share().setWeChatHandler(AppConfig::weChatAppId(), AppConfig::weChatAppSecret(), link);
}
void setQQLink(const std::string& link) {
    kit::Services::share().setQQHandler(AppConfig::qqAppId(), AppConfig::qqAppKey(), link);
}

// Each share sets the process-wide handler links, message kinds and title right before it presents.
void setUpLinkShare(const std::string& link, const std::string& title, bool weChat = true) {
    kit::Share& share = kit::Services::share();
    if (weChat) setWeChatLink(link);
    setQQLink(link);
    share.setQQMessageType(kit::ShareMessageType::Link);
    share.setWeChatMessageType(kit::ShareMessageType::Link);
    share.setTitle(title);
}

void setUpImageShare(const std::string& title, bool qqImage = true, const std::string& qqLink = "") {
    kit::Share& share = kit::Services::share();
    setWeChatLink("");
    setQQLink(qqLink);
    if (qqImage) share.setQQMessageType(kit::ShareMessageType::Image);
    share.setWeChatMessageType(kit::ShareMessageType::Image);
    share.setTitle(title);
}

VexorUtil::Bytes namedImageBytes(const std::string& name) {
    auto image = ui::Image::named(name);
    return image ? image->pngData() : VexorUtil::Bytes{};
}

// Bytes of a picture at `address`; nothing when the load fails or the bytes are no picture.
VexorUtil::Bytes downloadImage(const std::string& address) {
    if (address.empty()) return {};
    http::Response response = http::perform(http::Request(http::Method::Get, address));
    if (!response.isSuccess()) return {};
    VexorUtil::Bytes bytes(response.body.begin(), response.body.end());
    if (!ui::Image::decode(bytes)) return {};
    return bytes;
}

kit::ShareContent content(const std::string& title, const std::string& text, VexorUtil::Bytes image,
                          const std::string& link) {
    kit::ShareContent c;
    c.title = title;
    c.text = text;
    c.image = std::move(image);
    c.url = link;
    return c;
}

void presentSheet(const kit::ShareContent& c, const Platforms& platforms, VexorUtil::Delegate delegate) {
    kit::Services::share().presentShareSheet(AppConfig::serviceAppKey(), c, platforms, std::move(delegate));
}

// Runs `fetch` off the main thread under a loading overlay on the screen, then `present` with its
// bytes on the main thread. A screen gone by then presents nothing.
void underOverlay(ui::ViewController& controller, std::function<VexorUtil::Bytes()> fetch,
                  std::function<void(VexorUtil::Bytes)> present) {
    auto hud = ui::make<KivoraProgressHud>();
    hud->setRemoveFromSuperViewOnHide(true);
    controller.view()->addSubview(hud);
    std::weak_ptr<ui::Responder> screen = controller.weak_from_this();
    auto bytes = std::make_shared<VexorUtil::Bytes>();
    hud->showAnimated(
        true, [fetch = std::move(fetch), bytes] { *bytes = fetch ? fetch() : VexorUtil::Bytes{}; },
        [screen, bytes, present = std::move(present)] {
            if (screen.lock()) present(std::move(*bytes));
        });
}

std::function<VexorUtil::Bytes()> named(const std::string& name) {
    return [image = namedImageBytes(name)] { return image; };
}

void recordEvent(const char* id, const char* attribute) { kit::Services::analytics().event(id, {{attribute, "1"}}); }

// Link shares of the four-platform sheet with a bundled picture: games, news, app invitations.
void linkSheetWithNamedImage(const std::string& link, ui::ViewController& controller, VexorUtil::Delegate delegate,
                             const std::string& title, const std::string& text, const std::string& imageName,
                             const char* eventId, const char* eventAttribute) {
    setUpLinkShare(link, title);
    underOverlay(controller, named(imageName),
                 [link, delegate, title, text, eventId, eventAttribute](VexorUtil::Bytes image) {
                     presentSheet(content(title, text, std::move(image), link), kFour, delegate);
                     if (eventId) recordEvent(eventId, eventAttribute);
                 });
}

}  // namespace

void VexorUtil::init() {
    const std::string key = AppConfig::serviceAppKey();
    kit::Analytics& analytics = kit::Services::analytics();
    analytics.start(key, kReportPolicy, kChannel);
    analytics.setAppVersion(base::Bundle::shortVersion());
    analytics.checkUpdate("有新的版本哦，更多功能让你爽！", "以后", "去更新");
    analytics.setLogEnabled(false);
    analytics.setCrashReportEnabled(true);

    kit::Share& share = kit::Services::share();
    share.setAppKey(key);
    kit::Services::feedback().setAppKey(key);
    kit::Services::feedback().setLogEnabled(true);

    share.hideNotInstalledPlatforms({SharePlatform::QQ, SharePlatform::Qzone, SharePlatform::WeChatSession,
                                     SharePlatform::WeChatTimeline});
    share.setLogEnabled(false);
    setWeChatLink("");
    setQQLink("");
}

void VexorUtil::updateFeedBackUserInfo(const std::string& phone) {
    kit::Services::feedback().setUserInfo(base::Dictionary{{"contact", base::Dictionary{{"电话", phone}}}});
}

std::vector<std::string> VexorUtil::getSNSNames() {
    std::vector<std::string> names;
    for (SharePlatform p : kFour) names.push_back(kit::sharePlatformName(p));
    return names;
}

bool VexorUtil::isWechatInstalled() { return kit::Services::weChat().isInstalled(); }
bool VexorUtil::isQQInstalled() { return kit::Services::qq().isInstalled(); }

void VexorUtil::presentSnsIconSheetView(ui::ViewController& /*controller*/, const std::string& shareText,
                                        std::shared_ptr<ui::Image> shareImage, Delegate delegate) {
    presentSheet(content("", shareText, shareImage ? shareImage->pngData() : Bytes{}, ""), kFour, std::move(delegate));
}

void VexorUtil::shareMatchInfoWithGameID(const std::string& gameId, ui::ViewController& controller,
                                         Delegate delegate, const std::string& title,
                                         const std::string& contentText, const std::string& teamImgUrl) {
    linkSheetWithNamedImage(gameLink(gameId), controller, std::move(delegate), title, contentText, teamImgUrl,
                            kGameEvent, "比赛分享");
}

void VexorUtil::shareMatchInfoToWeChatFriendListWithGameID(const std::string& gameId, ui::ViewController& controller,
                                                           Delegate delegate, const std::string& title,
                                                           const std::string& contentText,
                                                           const std::string& teamImgUrl) {
    const std::string link = gameLink(gameId);
    setUpLinkShare(link, title);
    // The overlay stays up a moment after the share starts, as the hand-off to WeChat takes one.
    auto hud = ui::make<KivoraProgressHud>();
    hud->setRemoveFromSuperViewOnHide(true);
    controller.view()->addSubview(hud);
    hud->show(true);
    kit::Services::share().share(SharePlatform::WeChatSession,
                                 content(title, contentText, namedImageBytes(teamImgUrl), link), delegate);
    recordEvent(kGameEvent, "比赛分享");
    hud->hide(true, kDirectShareHudDelay);
}

void VexorUtil::shareMatchInfoToQQFriendsWithGameID(const std::string& gameId, ui::ViewController& controller,
                                                    Delegate delegate, const std::string& title,
                                                    const std::string& contentText, const std::string& teamImgUrl) {
    const std::string link = gameLink(gameId);
    setUpLinkShare(link, title, /*weChat=*/false);
    underOverlay(controller, named(teamImgUrl), [link, delegate, title, contentText](Bytes image) {
        kit::Services::share().share(SharePlatform::QQ, content(title, contentText, std::move(image), link), delegate);
        recordEvent(kGameEvent, "比赛分享");
    });
}

void VexorUtil::shareInfoWithShareUrl(const std::string& shareUrl, ui::ViewController& controller, Delegate delegate,
                                      const std::string& title, const std::string& contentText,
                                      const std::string& teamImgUrl) {
    linkSheetWithNamedImage(shareUrl, controller, std::move(delegate), title, contentText, teamImgUrl, kNewsEvent,
                            "资讯分享");
}

void VexorUtil::shareTweetsWithShareUrl(const std::string& shareUrl, ui::ViewController& controller,
                                        Delegate delegate, const std::string& title, const std::string& contentText,
                                        const std::string& tweetsImageUrl) {
    setUpLinkShare(shareUrl, title);
    std::function<Bytes()> fetch =
        tweetsImageUrl == "icon" ? named("icon") : std::function<Bytes()>([tweetsImageUrl] {
            return downloadImage(tweetsImageUrl);
        });
    underOverlay(controller, std::move(fetch), [shareUrl, delegate, title, contentText](Bytes image) {
        presentSheet(content(title, contentText, std::move(image), shareUrl), kFour, delegate);
    });
}

void VexorUtil::shareToInviteFriends(const std::string& teamId, ui::ViewController& controller, Delegate delegate,
                                     const std::string& teamName, const std::string& teamImgUrl) {
    const std::string link = LinkBuilder::join(AppConfig::shareHost(), "vantor_api/pages/invitation?teamId=" + teamId);
    const std::string title = fill("来自 “%@” 的加盟邀请", teamName);
    const std::string text = fill("时值转会旺季，%@ 正以巨额转会费招募顶级球员，合同已经拟好，只差你来签约", teamName);
    const std::string logo = LinkBuilder::join(AppConfig::apiBaseUrl(), teamImgUrl);
    setUpLinkShare(link, title);
    underOverlay(controller, [logo] { return downloadImage(logo); }, [link, delegate, title, text](Bytes image) {
        presentSheet(content(title, text, std::move(image), link), kFour, delegate);
        recordEvent(kInviteEvent, "邀请好友");
    });
}

void VexorUtil::shareChampionShipInfoWithViewController(ui::ViewController& /*controller*/, Delegate delegate,
                                                        const std::string& title, const std::string& contentText,
                                                        const std::string& shareUrl,
                                                        const std::string& shareImageNamed) {
    setUpLinkShare(shareUrl, title);
    presentSheet(content(title, contentText, namedImageBytes(shareImageNamed), shareUrl), kFour, std::move(delegate));
    recordEvent(kChampionshipEvent, "赛事分享");
}

void VexorUtil::shareFormationToWechatFriendsWithViewController(ui::ViewController& /*controller*/, Delegate delegate,
                                                                const Bytes& formationImageData) {
    setUpImageShare("阵型", /*qqImage=*/false);
    kit::Services::share().share(SharePlatform::WeChatSession, content("阵型", "", formationImageData, ""),
                                 std::move(delegate));
}

void VexorUtil::shareFormationToWechatMomentWithViewController(ui::ViewController& /*controller*/, Delegate delegate,
                                                               const Bytes& formationImageData) {
    setUpImageShare("阵型", /*qqImage=*/false);
    kit::Services::share().share(SharePlatform::WeChatTimeline, content("阵型", "", formationImageData, ""),
                                 std::move(delegate));
}

void VexorUtil::sharePersonalPageWithViewController(ui::ViewController& /*controller*/, Delegate /*delegate*/,
                                                    const Bytes& personalImageData, const std::string& title) {
    const std::string t = fill("%@ 的个人数据", title);
    setUpImageShare(t);
    presentSheet(content(t, "", personalImageData, ""), kWeChatOnly, {});
}

void VexorUtil::shareTeamPageWithViewController(ui::ViewController& /*controller*/, Delegate /*delegate*/,
                                                const Bytes& personalImageData, const std::string& title) {
    const std::string t = fill("%@ 的球队数据", title);
    setUpImageShare(t);
    presentSheet(content(t, "", personalImageData, ""), kWeChatOnly, {});
}

void VexorUtil::shareWeToFirendWithViewController(ui::ViewController& /*controller*/, Delegate /*delegate*/,
                                                  std::shared_ptr<ui::Image> formationImageData) {
    setUpImageShare("邀请好友", true, "111");
    presentSheet(content("邀请好友", "", formationImageData ? formationImageData->pngData() : Bytes{}, ""), kFour, {});
}

void VexorUtil::shareWeToFirendWithViewController(const std::string& shareUrl, ui::ViewController& controller,
                                                  Delegate delegate, const std::string& title,
                                                  const std::string& contentText, const std::string& teamImgUrl) {
    linkSheetWithNamedImage(shareUrl, controller, std::move(delegate), title, contentText, teamImgUrl, nullptr, "");
}
