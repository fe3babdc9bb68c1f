#pragma once
// One position marker on the formation board's pitch: a disc in its kind's ring colour with a
// two-letter label, showing a player's picture inside and the name in a strip under the disc
// (outside the bounds: the marker does not clip). Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "ui/Layer.h"

class KRFormationPlayerModel;
namespace ui {
class ImageView;
class TextLayer;
}  // namespace ui

class KivoraFormationPlyerLayer : public ui::Layer {
public:
    enum class Kind { GoalKeeper, Defence, MidFeild, Forward };
    struct KindStyle {
        const char* label;
        ui::Color ringColor;
        const char* briefImage;
        double briefShift;  // points up
    };
    static const KindStyle& styleOf(Kind kind);

    // An empty marker at `frame`.
    static std::shared_ptr<KivoraFormationPlyerLayer> plain(Kind kind, const ui::Rect& frame);
    // Centred at the record's relative point of `totalFrame`'s size, `frame`'s size, with the
    // record's player added (also for a record without one).
    static std::shared_ptr<KivoraFormationPlyerLayer> saved(Kind kind, const ui::Rect& frame,
                                                            std::shared_ptr<KRFormationPlayerModel> model,
                                                            const ui::Rect& totalFrame);
    // Display only: the kind's picture over the whole disc and the name under it.
    static std::shared_ptr<KivoraFormationPlyerLayer> brief(Kind kind, const KRFormationPlayerModel& model,
                                                            const ui::Rect& frame, const ui::Rect& totalFrame);

    static std::shared_ptr<KivoraFormationPlyerLayer> initGoalKeeperLayerWithFrame(const ui::Rect& f) {
        return plain(Kind::GoalKeeper, f);
    }
    static std::shared_ptr<KivoraFormationPlyerLayer> initDefenceLayerWithFrame(const ui::Rect& f) {
        return plain(Kind::Defence, f);
    }
    static std::shared_ptr<KivoraFormationPlyerLayer> initMidFeildLayerWithFrame(const ui::Rect& f) {
        return plain(Kind::MidFeild, f);
    }
    static std::shared_ptr<KivoraFormationPlyerLayer> initForwardLayerWithFrame(const ui::Rect& f) {
        return plain(Kind::Forward, f);
    }

    KivoraFormationPlyerLayer(Kind kind, const ui::Rect& frame);

    Kind kind() const { return kind_; }
    void highLightLayer();
    void dismissHighLightLayer();
    // Puts a player on an empty marker; the record is kept only when it has an id.
    void addUserInfoWithUserImage(const std::optional<std::string>& image, const std::optional<std::string>& name,
                                  std::shared_ptr<KRFormationPlayerModel> userModel);
    void addUserInfoWithUserImage(const std::optional<std::string>& image, const std::optional<std::string>& name);
    void removeUserImageAndName();

    bool hasPlayerOnTop() const { return hasPlayerOnTop_; }
    const std::optional<std::string>& playerImageUrl() const { return playerImageUrl_; }
    const std::optional<std::string>& playerNameSring() const { return playerNameSring_; }
    const std::shared_ptr<KRFormationPlayerModel>& userModel() const { return userModel_; }
    const std::shared_ptr<KRFormationPlayerModel>& formationModel() const { return formationModel_; }
    const ui::Color& ringColor() const { return borderColor_; }
    const std::shared_ptr<ui::Layer>& imageLayer() const { return imageLayer_; }
    const std::shared_ptr<ui::TextLayer>& nameLayer() const { return nameLayer_; }

    static constexpr double kNameHeight = 14;

private:
    void setUpKind();
    void requestForImageWithUrl(const std::string& url);

    Kind kind_;
    ui::Color borderColor_;
    std::shared_ptr<ui::Layer> imageLayer_;
    std::shared_ptr<ui::Layer> innerCircle_;
    std::shared_ptr<ui::TextLayer> nameLayer_;
    std::shared_ptr<ui::ImageView> tempImageView_;
    std::shared_ptr<KRFormationPlayerModel> formationModel_;
    bool hasPlayerOnTop_ = false;
    std::optional<std::string> playerImageUrl_;
    std::optional<std::string> playerNameSring_;
    std::shared_ptr<KRFormationPlayerModel> userModel_;
};
