#pragma once
// The photo post page "照片详情": the author, text and picture, the praise state with its count
// and a strip of likers, and the comments (20 a page by cursor) with a comment bar that the page
// itself moves above the keyboard. The picture opens full screen, where it can be saved or
// reported. Opened by the photo circle only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/NotificationCenter.h"
#include "kivora/base/BaseViewController.h"
#include "kivora/feed/PingLunViewCell.h"
#include "kivora/net/ListLoader.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class ImageTableView;
class ModelTweet;
class ModelTweetComment;
class ModelUser;
class WrappersTweetComment;
class textView;
namespace kit {
class LoadMoreFooter;
}
namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

class TweetDetailControllerdelegte {
public:
    virtual ~TweetDetailControllerdelegte() = default;
    virtual void SelectResh(bool selected) = 0;
};

class TweetDetailController : public BaseViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public ui::AlertViewDelegate,
                              public PingLunViewCelldelegelt {
public:
    static constexpr const char* kInterfaceFile = "TweetDetailController";
    static constexpr const char* kTitle = "照片详情";
    static constexpr const char* kListPath = "apis/tweetcomment/getAll";
    static constexpr const char* kAddPath = "apis/tweetcomment/add";
    static constexpr std::int32_t kNewest = 2147483647;
    static constexpr const char* kShareImage = "icon－share.png";
    static constexpr const char* kShareFormat = "#足球圈#";
    static constexpr const char* kLikeActive = "icon-like-active.png";
    static constexpr const char* kLikeNegative = "icon-like-negative.png";
    static constexpr const char* kReportImage = "toreporticon.png";
    static constexpr const char* kReport = "举报";
    static constexpr const char* kPrompt = "提示";
    static constexpr const char* kSaveMessage = "是否保存到相册？";
    static constexpr const char* kReportMessage = "是否举报该图片";
    static constexpr const char* kCancel = "取消";
    static constexpr const char* kConfirm = "确定";
    static constexpr int kCommentTag = 12;
    static constexpr int kStripTag = 16;
    static constexpr double kOverlayFade = 0.5;
    static constexpr double kTallPicture = 1000;
    static constexpr int kOwnPageTab = 3;

    TweetDetailController();
    ~TweetDetailController() override;

    // Entry: the post (copied), the opener told of praise taps, and a disabled author button.
    void setTweet(const std::shared_ptr<ModelTweet>& post);
    const std::shared_ptr<ModelTweet>& tweet() const { return tweet_; }
    std::weak_ptr<TweetDetailControllerdelegte> delegte;
    bool isnotclic = false;

    // State.
    std::vector<std::shared_ptr<ModelTweetComment>> pinglunarray;
    std::shared_ptr<WrappersTweetComment> wrapperstweetcomment;
    std::shared_ptr<WrappersTweetComment> likes;
    std::weak_ptr<ModelUser> me;
    bool isfasongxiaoxi = false;
    double during = 0;

    // From the interface file.
    std::shared_ptr<ui::View> headView, villview;
    std::shared_ptr<ui::Button> iconbuten, likeButton, pictureButton;
    std::shared_ptr<ui::ImageView> icon, picture, likesImage;
    std::shared_ptr<ui::Label> name2, detailtext, like, linelable;
    // Built in code.
    std::shared_ptr<ui::TableView> tablev;
    std::shared_ptr<ImageTableView> imagetable;
    std::shared_ptr<textView> messgeview;
    std::shared_ptr<ui::View> zhegaiview;
    std::shared_ptr<ui::ImageView> imageview, toreportbutten;
    std::shared_ptr<ui::Label> toreporttext;
    const std::shared_ptr<kit::LoadMoreFooter>& commentFooter() const { return footer_; }
    const ListLoader& loader() const { return comments_; }

    void viewDidLoad() override;

    // The next page of comments (the pull-up); the newest page again with the likers (FootRush).
    void RushNewcoller();
    void FootRush();
    void LikeColor();
    void FaSongDianZan(const std::string& content, const std::string& type);
    void iconpush();
    void changecolor();
    void fangdapicture();
    void quxiaodatupian();
    void changanbaocun();
    void jubao();
    void ShareOther();
    void ChangeTextFram();
    void getmessage(const std::shared_ptr<ModelTweetComment>& comment) override;

    int numberOfRows(ui::TableView& table, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& path) override;
    std::optional<double> heightForRow(ui::TableView& table, const ui::IndexPath& path) override;
    bool shouldReturn(ui::TextField& field) override;
    void clickedButtonAtIndex(ui::AlertView& alert, int index) override;

private:
    static void registerInterfaceFile();
    void loadPraises();
    // After an add the server took.
    void afterAdd();
    void Chuanzhi();
    void Changefram(const base::Notification& note);
    void slideBack();
    void buildOverlay();
    void loadComments(const ListLoader::Ticket& ticket);
    void commentReply(const ListLoader::Ticket& ticket, const std::string* reply);
    void praiseReply(const std::string* reply);
    void pushPlayer(std::int64_t usersId);
    std::weak_ptr<TweetDetailController> weakSelf();

    std::shared_ptr<ModelTweet> tweet_;
    std::shared_ptr<kit::LoadMoreFooter> footer_;
    ListLoader comments_;
    base::NotificationCenter::Token keyboardToken_;
};
