/*
 * Answers which share channels exist and whether the WeChat and QQ applications are installed. The
 * installation checks are passed on to kit::Services, and the channel list is fixed. The other
 * methods have empty bodies: they accept their arguments, return at once and make no call to the
 * Delegate, so a caller must not wait for a result from them.
 */
#include "kivora/app/VexorUtil.h"

#include "kit/Services.h"
#include "kit/Share.h"
#include "kit/WeChat.h"
#include "kit/QQ.h"

// Holds no state, so it may be called repeatedly or not at all without affecting the methods
// below.
void VexorUtil::init() {}
void VexorUtil::updateFeedBackUserInfo(const std::string&) {}
// Builds a new vector on each call, so a caller may change its copy freely. The order is part of
// the result.
std::vector<std::string> VexorUtil::getSNSNames() { return {"wxsession", "wxtimeline", "qq", "qzone"}; }
// Asked anew on each call and not stored here, so the answer is as current as the service's own.
bool VexorUtil::isWechatInstalled() { return kit::Services::weChat().isInstalled(); }
bool VexorUtil::isQQInstalled() { return kit::Services::qq().isInstalled(); }
void VexorUtil::presentSnsIconSheetView(ui::ViewController&, const std::string&, std::shared_ptr<ui::Image>, Delegate) {}
void VexorUtil::shareMatchInfoWithGameID(const std::string&, ui::ViewController&, Delegate, const std::string&,
                                         const std::string&, const std::string&) {}
void VexorUtil::shareMatchInfoToWeChatFriendListWithGameID(const std::string&, ui::ViewController&, Delegate,
                                                           const std::string&, const std::string&,
                                                           const std::string&) {}
void VexorUtil::shareMatchInfoToQQFriendsWithGameID(const std::string&, ui::ViewController&, Delegate,
                                                    const std::string&, const std::string&, const std::string&) {}
void VexorUtil::shareInfoWithShareUrl(const std::string&, ui::ViewController&, Delegate, const std::string&,
                                      const std::string&, const std::string&) {}
void VexorUtil::shareTweetsWithShareUrl(const std::string&, ui::ViewController&, Delegate, const std::string&,
                                        const std::string&, const std::string&) {}
void VexorUtil::shareToInviteFriends(const std::string&, ui::ViewController&, Delegate, const std::string&,
                                     const std::string&) {}
void VexorUtil::shareChampionShipInfoWithViewController(ui::ViewController&, Delegate, const std::string&,
                                                        const std::string&, const std::string&,
                                                        const std::string&) {}
void VexorUtil::shareFormationToWechatFriendsWithViewController(ui::ViewController&, Delegate, const Bytes&) {}
void VexorUtil::shareFormationToWechatMomentWithViewController(ui::ViewController&, Delegate, const Bytes&) {}
void VexorUtil::sharePersonalPageWithViewController(ui::ViewController&, Delegate, const Bytes&,
                                                    const std::string&) {}
void VexorUtil::shareTeamPageWithViewController(ui::ViewController&, Delegate, const Bytes&, const std::string&) {}
// Two overloads share this name and are told apart by their arguments: this one starts with the
// controller and takes a picture, while the next starts with a string and takes three more after
// the Delegate.
void VexorUtil::shareWeToFirendWithViewController(ui::ViewController&, Delegate, std::shared_ptr<ui::Image>) {}
void VexorUtil::shareWeToFirendWithViewController(const std::string&, ui::ViewController&, Delegate,
                                                  const std::string&, const std::string&, const std::string&) {}
