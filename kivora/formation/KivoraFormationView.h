#pragma once
// The formation board: a full-screen overlay where a user picks a formation, places team members
// on its position markers (taps, long-press drags from the bench, drags on the pitch) and saves
// the arrangement on the device under the board's key, or hands its picture to the owner. The
// same class makes the hub's read-only dressing-room board, which shows the picture the captain
// uploaded for a match (KivoraFormationViewDressRoom.cpp).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/formation/KRFormationPlayerModel.h"
#include "kivora/formation/KivoraFormationChooseView.h"
#include "kivora/formation/KivoraFormationPlyerLayer.h"
#include "kivora/formation/KivoraFormationViewProtocol.h"
#include "ui/AlertView.h"
#include "ui/CollectionView.h"
#include "ui/Geometry.h"
#include "ui/LayerAnimation.h"
#include "ui/View.h"

namespace ui {
class GestureRecognizer;
class Image;
class ImageView;
class Label;
class LongPressGestureRecognizer;
}  // namespace ui
class KivoraFormationPlayerCell;
class KivoraRoundProgressHud;
class ModelTeamPlayer;
class ModelUser;

class KivoraFormationView : public ui::View,
                            public KivoraFormationChoosedViewProtocal,
                            public ui::CollectionViewDataSource,
                            public ui::CollectionViewDelegate,
                            public ui::AnimationDelegate,
                            public ui::AlertViewDelegate {
public:
    using Marker = KivoraFormationPlyerLayer;
    using MarkerList = std::vector<std::shared_ptr<Marker>>;
    using Record = std::shared_ptr<KRFormationPlayerModel>;

    // `matchId` is the key suffix of the saved formation: the match id, or "team" + the team id.
    static std::shared_ptr<KivoraFormationView> initFormationViewWithFrame(
        const ui::Rect& frame, ui::Point pointInWindow, std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
        std::string matchId);
    static std::shared_ptr<KivoraFormationView> initFormationViewWithFrame(
        const ui::Rect& frame, ui::Point pointInWindow, const std::vector<std::shared_ptr<ModelUser>>& playerList,
        std::string matchId);
    KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                        std::vector<std::shared_ptr<ModelTeamPlayer>> playerList, std::string matchId);
    KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                        const std::vector<std::shared_ptr<ModelUser>>& playerList, std::string matchId);
    // The dressing-room board of a match: as wide as the screen, W + 80 high; it loads the picture
    // of `teamId` for `matchId` at once.
    static std::shared_ptr<KivoraFormationView> initDressRoomForamtionViewWithIsCaptain(bool isCaptain,
                                                                                      std::int64_t matchId,
                                                                                      std::int64_t teamId);
    // The dressing-room board's, before its views are built.
    explicit KivoraFormationView(const ui::Rect& frame);

    void setIsCaptain(bool isCaptain) { isCaptain_ = isCaptain; }
    bool isCaptain() const { return isCaptain_; }
    void setFormationViewProtocol(std::weak_ptr<KivoraFormationViewProtocol> receiver) {
        receiver_ = std::move(receiver);
    }

    const std::string& saveKey() const { return formationMatchId_; }
    const std::string& formationMatchId() const { return formationMatchId_; }
    ui::Point pointInWindow() const { return point_; }
    // The bench: the players not on the pitch, in order.
    const std::vector<Record>& playerList() const { return playerList_; }
    const std::string& currentFormationString() const { return currentFormationString_; }
    // True only on the dressing-room board: its picture is the team's uploaded one.
    bool isTeamFormation() const { return isTeamFormation_; }
    bool isDressRoomBoard() const { return dressRoom_; }

    // The five row lists, every marker each ever had (those past the row's count are off the pitch).
    enum Row { GoalKeeper, Defence, MidFeildUnder, MidFeildUp, Forward, kRowCount };
    const MarkerList& row(Row r) const { return rows_[r]; }
    const MarkerList& goalKeeperArray() const { return rows_[GoalKeeper]; }
    const MarkerList& defenceArray() const { return rows_[Defence]; }
    const MarkerList& midFeildArrayUnder() const { return rows_[MidFeildUnder]; }
    const MarkerList& midFeildArrayUp() const { return rows_[MidFeildUp]; }
    const MarkerList& forwardArray() const { return rows_[Forward]; }
    // The markers now on the pitch, rows in order.
    MarkerList markersOnPitch() const;
    bool isOnPitch(const Marker& marker) const;

    static std::vector<std::string> getPositionArray(const std::string& formation);
    std::string createFileName(const std::string& name) const { return name + formationMatchId_; }

    // KivoraFormationChoosedViewProtocal
    void formationChoosed(const std::string& formation) override;
    void formationChooseViewBackBtnCliecked() override { dismissViews(); }

    // Writes the formation under the board's keys, then closes the board.
    void saveCurrentFormation();
    // The save button: a captain is first asked whether the team is told; either answer hands the
    // upload picture to the owner, then saves.
    void saveCurrentFormationAlertViewPopUp();
    void clickedButtonAtIndex(ui::AlertView& alertView, int index) override;
    void uploadFormationImagePushNotification(bool pushNotification);
    // The share button: renders the share picture and opens the share panel.
    void shareCurretnFormation();
    // The share panel over the board, and its three options.
    void shareBtnClicked();
    void dismissShareOptionView();
    void shareMatchFormationToXCMoment();
    void shareMatchFormationToXCChat();
    // A post needs a signed-in member of a team; the editable board then saves and closes.
    void shareMatchFormationToNews();
    // The last picture made or loaded, and whether there is one to share.
    const std::shared_ptr<ui::Image>& formationImage() const { return formationImage_; }
    bool imageDownLoaded() const { return imageDownLoaded_; }
    ui::View* optionBackView() const { return optionBackView_.get(); }
    // The upload picture: the pitch alone, its top 0.06 H and bottom 0.01 H cut, W × 0.63 H.
    std::shared_ptr<ui::Image> renderUploadPicture();
    // The share picture: the board from its top, W × 0.8 H, without its two buttons.
    std::shared_ptr<ui::Image> renderSharePicture();
    void dismissViews();

    // The dressing-room board.
    void setUpDressRoomFormationSubViews();
    void myFormationBtnCicked();
    std::int64_t matchId() const { return matchId_; }
    std::int64_t teamId() const { return teamId_; }
    ui::ImageView* formationImgView() const { return formationImgView_.get(); }
    const std::string& formationImgUrlStirng() const { return formationImgUrlStirng_; }
    // The round progress while the picture loads.
    KivoraRoundProgressHud* roundProgress() const { return roundProgress_.get(); }

    ui::Layer* formationLayer() const { return formationLayer_.get(); }
    ui::Label* currentFormationLabel() const { return currentFormationLabel_.get(); }
    KivoraFormationChooseView* formationChooseView() const { return chooser_.get(); }
    ui::View* topFormationChooseView() const { return topFormationChooseView_.get(); }
    ui::View* bottomPlayerChooseView() const { return bottomPlayerChooseView_.get(); }
    ui::View* shareButtonImageView() const;
    ui::View* saveButtonImageView() const;
    ui::CollectionView* playerListCollectionView() const { return playerListCollectionView_.get(); }
    Marker* selectedLayer() const { return selectedLayer_.get(); }
    bool positionAllHightLighted() const { return positionAllHightLighted_; }
    std::int32_t refreshCount() const { return refreshCount_; }
    // A player's head is flying to a marker; the board takes no touches until it lands.
    bool isFlying() const { return flying_; }
    bool hasSavedData() const { return hasSavedData_; }

    // Touches of the board.
    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesMoved(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::Touches& touches, const ui::Event& event) override;

    // The bench list.
    int numberOfItems(ui::CollectionView& collectionView, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& collectionView,
                                                        const ui::IndexPath& indexPath) override;
    void didSelectItem(ui::CollectionView& collectionView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                        const ui::IndexPath&) override;
    std::optional<ui::EdgeInsets> insetForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override;
    std::optional<double> minimumLineSpacingForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                       int) override;
    std::optional<double> minimumInteritemSpacingForSection(ui::CollectionView&, ui::CollectionViewFlowLayout&,
                                                            int) override;

    void animationDidStop(const ui::Animation& animation, bool finished) override;

    static constexpr const char* kDefaultFormation = "4-2-3-1";
    static constexpr const char* kNoPlayers = "暂无可编辑队员。。";
    static constexpr const char* kPitchImage = "bg_pitch_withbg.jpg";
    static constexpr const char* kShareImage = "btn_repost_formation";
    static constexpr const char* kSaveImage = "btn_save_formation";
    static constexpr const char* kCurrentFormationKey = "currentFormation";
    static constexpr std::array<const char*, kRowCount> kRowKeys = {"goalKeeperArray", "defenceArray",
                                                                    "midFeildArrayUnder", "midFeildArrayUp",
                                                                    "forwardArray"};
    static constexpr const char* kMoment = "weChatMoment";
    static constexpr const char* kFriends = "weChatFriends";
    static constexpr const char* kNews = "news";
    static constexpr const char* kNotLoggedIn = "您还没有登录哦";
    static constexpr const char* kNoTeam = "您还没有加入球队哦";
    static constexpr const char* kNoPicture = "还没有阵容哦";
    static constexpr const char* kShareTitle = "分享";
    static constexpr const char* kNotifyTitle = "提示";
    static constexpr const char* kNotifyQuestion = "是否通知全队首发已更新";
    static constexpr const char* kNotifyNo = "否";
    static constexpr const char* kNotifyYes = "通知";
    static constexpr const char* kCaptainTitle = "安排阵容";
    static constexpr const char* kMemberTitle = "队长安排";
    static constexpr const char* kMyFormation = "我的阵容";
    static constexpr const char* kAdd = "+";
    static constexpr const char* kTapToEdit = "点击编辑";
    static constexpr const char* kNoArrangement = "队长暂无安排";
    static constexpr const char* kArrowImage = "arrow-left7";
    static constexpr const char* kSaveEvent = "49";
    static constexpr double kDragDelay = 0.1;
    static constexpr int kCellTag = 1000;
    // No row holds more than a team; a stored formation asking for more is cut.
    static constexpr int kMaxRowCount = 11;

private:
    struct Tagged;
    void build();
    void changeMemberListToPlayerList(const std::vector<std::shared_ptr<ModelUser>>& members);
    void setUpFormationViews();
    void setUpTopFormationChossedView();
    void setUpBottomPlayerChooseView();
    void setUpFeildFormationView();
    void setUpFeildSavedFormationView();
    bool readHistroyFormation();
    void filterLocalListWithPlayerList();
    void checkAndRemovePlyerHasId(const std::optional<std::string>& playerId);
    void movePositionLayer(const std::shared_ptr<Marker>& marker, ui::Point topLeft);
    void removePositionFormView(const std::shared_ptr<Marker>& marker);
    std::array<int, kRowCount> rowCounts() const;

    double screenW() const;
    double screenH() const;
    ui::Point pitchPoint(ui::Point inBoard) const;
    void rebuildTotalArray();
    std::shared_ptr<Marker> hitMarker(ui::Point inBoard);
    void reloadBench();
    void highLightCollectionViewCell();
    void dismissHilightCollectionViewCell();
    void highLightAllPositionViews();
    void dismissHighLightAllPositionViews();
    void deselect();
    void changePlayerToSelectedLayer(const std::shared_ptr<Marker>& selected, const std::shared_ptr<Marker>& other);
    void movePlayerFromCooletionViewToFeild(int index, const std::shared_ptr<KivoraFormationPlayerCell>& cell);
    void moveCollectionViewCell(ui::LongPressGestureRecognizer& recognizer);
    void moveDraggingCellToToFeild(const std::shared_ptr<KivoraFormationPlayerCell>& cell, ui::Point point);
    void flyDraggedHeadBack();
    // Puts `record` on `target`, its former player back on the bench.
    void placeRecord(const std::shared_ptr<Marker>& target, const Record& record);
    std::shared_ptr<KivoraFormationPlayerCell> cellOf(const ui::View* view);
    std::vector<std::vector<Record>> collectSavedRows() const;
    void shareTo(const char* platform);
    // A tap recogniser calling `action` while the board lives.
    std::shared_ptr<ui::GestureRecognizer> tapCalling(void (KivoraFormationView::*action)());
    void withButtonsHidden(const std::function<void()>& render);
    // The dressing-room board's picture.
    void loadFormationImage();
    void showFormationImageAddress(const std::optional<std::string>& path);
    void formationImageLoaded(const std::shared_ptr<ui::Image>& image);
    void showEmptyState();
    std::shared_ptr<ui::View> makeDressRoomBar(double y);

    std::string formationMatchId_;
    ui::Point point_;
    std::vector<Record> playerList_;
    std::string currentFormationString_;
    std::array<MarkerList, kRowCount> rows_;
    std::int32_t defenceCount_ = 0, midFeildCountUnder_ = 0, midFeildCountUp_ = 0, forwardCount_ = 0;
    float playerCircleHeight_ = 0;
    std::shared_ptr<ui::Layer> formationLayer_;
    ui::Rect originalRect_, newRect_;
    ui::Point originalPoint_, newPoint_;
    std::shared_ptr<ui::View> topFormationChooseView_;
    std::shared_ptr<ui::ImageView> shareButtonImageView_;
    std::shared_ptr<ui::ImageView> saveButtonImageView_;
    std::shared_ptr<ui::View> formationBadge_;
    std::shared_ptr<ui::Label> currentFormationLabel_;
    std::shared_ptr<KivoraFormationChooseView> chooser_;
    std::shared_ptr<ui::View> bottomPlayerChooseView_;
    std::shared_ptr<ui::CollectionView> playerListCollectionView_;
    std::int32_t refreshCount_ = 0;
    std::uint64_t cellSerial_ = 0;

    std::shared_ptr<Marker> selectedLayer_;
    std::shared_ptr<Marker> justMovedLayer_;
    bool positionAllHightLighted_ = false;
    std::int32_t selectedCellIndex_ = -1;
    std::shared_ptr<KivoraFormationPlayerCell> selectedPlayerCell_;
    std::shared_ptr<KivoraFormationPlayerCell> dragingPlayerCell_;
    std::shared_ptr<ui::ImageView> draggedHead_;
    ui::Point dragStartPoint_;
    double lastTouchedTime_ = 0;
    MarkerList totalArray_;
    bool flying_ = false;
    bool laidOut_ = false;
    bool closing_ = false;

    std::array<std::vector<Record>, kRowCount> savedRows_;
    bool hasSavedData_ = false;

    bool isCaptain_ = false;
    bool isTeamFormation_ = false;
    bool imageDownLoaded_ = false;
    std::weak_ptr<KivoraFormationViewProtocol> receiver_;
    std::shared_ptr<ui::Image> formationImage_;
    std::shared_ptr<ui::View> optionBackView_;

    bool dressRoom_ = false;
    std::int64_t matchId_ = 0, teamId_ = 0;
    std::shared_ptr<ui::View> formationArea_;
    std::shared_ptr<ui::ImageView> formationImgView_;
    std::string formationImgUrlStirng_;
    std::shared_ptr<KivoraRoundProgressHud> roundProgress_;
};
