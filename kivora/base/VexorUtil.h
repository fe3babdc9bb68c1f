#pragma once
// The one wrapper around the analytics, feedback and share services: configured once at start-up,
// then one class operation per kind of thing the app shares. Every screen passes itself as the
// presenting screen; a delegate (may be empty) hears the share service's results.
#include <memory>
#include <string>
#include <vector>

#include "ui/Image.h"

namespace kit {
class ShareDelegate;
}
namespace ui {
class ViewController;
}

class VexorUtil {
public:
    using Delegate = std::weak_ptr<kit::ShareDelegate>;
    using Bytes = ui::Image::Bytes;

    VexorUtil() = delete;

    // Analytics, feedback and share set-up; the first step of the service set-up at start-up.
    static void init();
    // The feedback service's contact; an empty number is sent as "".
    static void updateFeedBackUserInfo(const std::string& phone);
    // "wxsession", "wxtimeline", "qq", "qzone".
    static std::vector<std::string> getSNSNames();
    static bool isWechatInstalled();
    static bool isQQInstalled();
    // The sheet of the four platforms with this text and image.
    static void presentSnsIconSheetView(ui::ViewController& controller, const std::string& shareText,
                                        std::shared_ptr<ui::Image> shareImage, Delegate delegate);

    // A game's warm-up page; `teamImgUrl` names a bundled image.
    static void shareMatchInfoWithGameID(const std::string& gameId, ui::ViewController& controller, Delegate delegate,
                                         const std::string& title, const std::string& contentText,
                                         const std::string& teamImgUrl);
    static void shareMatchInfoToWeChatFriendListWithGameID(const std::string& gameId, ui::ViewController& controller,
                                                           Delegate delegate, const std::string& title,
                                                           const std::string& contentText,
                                                           const std::string& teamImgUrl);
    static void shareMatchInfoToQQFriendsWithGameID(const std::string& gameId, ui::ViewController& controller,
                                                    Delegate delegate, const std::string& title,
                                                    const std::string& contentText, const std::string& teamImgUrl);
    // A news item.
    static void shareInfoWithShareUrl(const std::string& shareUrl, ui::ViewController& controller, Delegate delegate,
                                      const std::string& title, const std::string& contentText,
                                      const std::string& teamImgUrl);
    // A post; `tweetsImageUrl` is "icon" (the bundled icon) or an image address downloaded first.
    static void shareTweetsWithShareUrl(const std::string& shareUrl, ui::ViewController& controller, Delegate delegate,
                                        const std::string& title, const std::string& contentText,
                                        const std::string& tweetsImageUrl);
    // A team invitation; the logo path is below the API server.
    static void shareToInviteFriends(const std::string& teamId, ui::ViewController& controller, Delegate delegate,
                                     const std::string& teamName, const std::string& teamImgUrl);
    static void shareChampionShipInfoWithViewController(ui::ViewController& controller, Delegate delegate,
                                                        const std::string& title, const std::string& contentText,
                                                        const std::string& shareUrl,
                                                        const std::string& shareImageNamed);
    // The formation picture (encoded bytes) to WeChat chat or Moments.
    static void shareFormationToWechatFriendsWithViewController(ui::ViewController& controller, Delegate delegate,
                                                                const Bytes& formationImageData);
    static void shareFormationToWechatMomentWithViewController(ui::ViewController& controller, Delegate delegate,
                                                               const Bytes& formationImageData);
    // A player's or team's page picture to the two WeChat platforms; the delegate is not used.
    static void sharePersonalPageWithViewController(ui::ViewController& controller, Delegate delegate,
                                                    const Bytes& personalImageData, const std::string& title);
    static void shareTeamPageWithViewController(ui::ViewController& controller, Delegate delegate,
                                                const Bytes& personalImageData, const std::string& title);
    // The invitation to the app: a picture to all four platforms; the delegate is not used.
    static void shareWeToFirendWithViewController(ui::ViewController& controller, Delegate delegate,
                                                  std::shared_ptr<ui::Image> formationImageData);
    // The invitation to the app as a link.
    static void shareWeToFirendWithViewController(const std::string& shareUrl, ui::ViewController& controller,
                                                  Delegate delegate, const std::string& title,
                                                  const std::string& contentText, const std::string& teamImgUrl);

    // Analytics event ids and attributes of the shares.
    static constexpr const char* kGameEvent = "1";
    static constexpr const char* kNewsEvent = "1";
    static constexpr const char* kInviteEvent = "2";
    static constexpr const char* kChampionshipEvent = "3";
};
