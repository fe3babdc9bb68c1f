#pragma once
// The formation board: the players placed on a pitch, saved on the device under the board's key,
// rendered into a picture that the receiver shares or posts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/formation/KivoraFormationViewProtocol.h"
#include "ui/Geometry.h"
#include "ui/View.h"

namespace ui {
class Button;
class Image;
}  // namespace ui
class ModelTeamPlayer;

class KivoraFormationView : public ui::View {
public:
    // `matchId` is the key of the board's local save ("team42" for a team's board).
    static std::shared_ptr<KivoraFormationView> initFormationViewWithFrame(
        const ui::Rect& frame, ui::Point pointInWindow, std::vector<std::shared_ptr<ModelTeamPlayer>> playerList,
        std::string matchId);
    KivoraFormationView(const ui::Rect& frame, ui::Point pointInWindow,
                        std::vector<std::shared_ptr<ModelTeamPlayer>> playerList, std::string matchId);

    // A captain's board also belongs to the match on the server; without it the board saves only here.
    void setIsCaptain(bool isCaptain) { isCaptain_ = isCaptain; }
    bool isCaptain() const { return isCaptain_; }
    void setFormationViewProtocol(std::weak_ptr<KivoraFormationViewProtocol> receiver) {
        receiver_ = std::move(receiver);
    }

    const std::string& saveKey() const { return key_; }
    ui::Point pointInWindow() const { return point_; }
    const std::vector<std::shared_ptr<ModelTeamPlayer>>& playerList() const { return players_; }
    // The board of a team rather than of one match.
    bool isTeamFormation() const;

    // A player's place as fractions of the pitch's width and height (0 to 1).
    struct Placement {
        std::int64_t userId = 0;
        ui::Point position;
    };
    const std::vector<Placement>& placements() const { return placements_; }
    std::optional<ui::Point> placementOf(std::int64_t userId) const;
    // Moves a player's marker (a drag ends here) and saves the board.
    void movePlayer(std::int64_t userId, ui::Point position);
    // Writes the placements under the key; the board reads them back when it opens.
    void saveFormation() const;
    // The pitch with its markers, as a picture at the screen's scale.
    std::shared_ptr<ui::Image> formationImage();

    ui::View* pitchView() const { return pitch_.get(); }
    ui::Button* buttonFor(const std::string& platform) const;

    // The share buttons by the platform text the receiver gets.
    struct ShareButton {
        const char* platform;
        const char* title;
    };
    static const std::vector<ShareButton>& shareButtons();
    static constexpr const char* kTitle = "战术板";
    static constexpr const char* kClose = "关闭";
    static constexpr const char* kNews = "news";
    static constexpr const char* kNotLoggedIn = "您还没有登录哦";
    static constexpr const char* kNoTeam = "您还没有加入球队哦";
    static constexpr int kPlayersOnPitch = 11;

private:
    void build();
    void buildPitch();
    void placeMarkers();
    void restore();
    static ui::Point defaultPosition(std::size_t index);
    void share(const std::string& platform);
    void close();

    ui::Point point_;
    std::vector<std::shared_ptr<ModelTeamPlayer>> players_;
    std::string key_;
    bool isCaptain_ = false;
    std::weak_ptr<KivoraFormationViewProtocol> receiver_;
    std::shared_ptr<ui::View> pitch_;
    std::vector<std::shared_ptr<ui::Button>> buttons_;
    std::vector<Placement> placements_;
};
