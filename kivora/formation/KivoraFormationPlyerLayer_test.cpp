/*
 * Checks a marker's look for each kind, a player coming and going, the placing of saved markers,
 * and the picture downloads. The first three tests give no picture address, so they start no
 * download. The last two use a fixture that points the image host at the stub server and clears
 * the memory store before and after, since that shared store would otherwise carry pictures from
 * one test into the next. They run until the store holds the picture, then compare the marker's
 * contents with it and count the requests served.
 */
#include "kivora/formation/KivoraFormationPlyerLayer.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "kivora/common/KivoraDiskImageCache.h"
#include "kivora/formation/KRFormationPlayerModel.h"
#include "kivora/formation/KivoraFormationPlayerCell.h"
#include "kivora/net/NetTestFixture.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/TextLayer.h"

namespace {

using Marker = KivoraFormationPlyerLayer;
using Kind = Marker::Kind;

// Leaves the relative position at the model's defaults; tests that place a marker set it
// themselves. The id can be absent or empty, and the tests expect both to count as no player id.
std::shared_ptr<KRFormationPlayerModel> record(std::optional<std::string> id, std::optional<std::string> name,
                                               std::optional<std::string> picture = std::nullopt) {
    auto r = std::make_shared<KRFormationPlayerModel>();
    r->playerId = std::move(id);
    r->playerName = std::move(name);
    r->playerImageUrl = std::move(picture);
    return r;
}

// The texts the marker draws, in layer order.
std::vector<std::string> texts(const ui::Layer& marker) {
    // Looks at direct sublayers only, which is enough because the label and the name both hang
    // directly on the marker. An occupied defender made by plain gives "DF" first, then the name.
    std::vector<std::string> out;
    for (const auto& l : marker.sublayers())
        if (auto* t = dynamic_cast<const ui::TextLayer*>(l.get())) out.push_back(t->string());
    return out;
}

// Climbs all the parents instead of checking the nearest one, because a plain marker's picture
// hangs in its inner circle, two levels down, while the name is a direct child. A null layer
// counts as not attached.
bool attached(const std::shared_ptr<ui::Layer>& layer, const ui::Layer& marker) {
    for (const ui::Layer* l = layer ? layer->superlayer() : nullptr; l; l = l->superlayer())
        if (l == &marker) return true;
    return false;
}

// The expected values are spelled out here and not read from styleOf, so a changed or reordered
// row in that table makes this test fail.
TEST(FormationMarker, EachKindHasItsRingColourLabelAndBriefPicture) {
    const struct {
        Kind kind;
        const char* label;
        ui::Color ring;
        const char* brief;
        double briefShift;
    } cases[] = {
        {Kind::GoalKeeper, "GK", ui::Color::rgb(236, 157, 0), "icon_gk_selected", 10},
        {Kind::Defence, "DF", ui::Color::rgb(64, 136, 155), "icon_df_selected", 0},
        {Kind::MidFeild, "MF", ui::Color::rgb(108, 159, 81), "icon_mf_selected", 0},
        {Kind::Forward, "FW", ui::Color::rgb(222, 52, 82), "icon_fw_selected", 0},
    };
    const ui::Rect frame{20, 30, 50, 50};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto m = Marker::plain(c.kind, frame);
        EXPECT_EQ(m->kind(), c.kind);
        EXPECT_EQ(m->frame(), frame);
        EXPECT_EQ(m->ringColor(), c.ring);
        EXPECT_EQ(m->borderColor(), c.ring);
        EXPECT_EQ(m->borderWidth(), 1);
        EXPECT_EQ(m->cornerRadius(), 25);
        EXPECT_FALSE(m->masksToBounds());
        EXPECT_EQ(texts(*m), (std::vector<std::string>{c.label}));
        EXPECT_FALSE(m->hasPlayerOnTop());

        // A brief marker: the kind's picture over the disc, the name under it, the keeper higher.
        KRFormationPlayerModel saved;
        saved.relativeX = 0.5f;
        saved.relativeY = 0.5f;
        saved.playerName = "陈志远";
        auto brief = Marker::brief(c.kind, saved, {0, 0, 40, 40}, {0, 0, 300, 400});
        // Half of 300 by 400 is the centre (150, 200); less half the side of 40 that is (130,
        // 180), and the keeper's shift of 10 makes its y 170.
        EXPECT_EQ(brief->frame(), (ui::Rect{130, 180 - c.briefShift, 40, 40}));
        ASSERT_TRUE(brief->imageLayer());
        ASSERT_TRUE(brief->imageLayer()->contents());
        EXPECT_EQ(brief->imageLayer()->contents()->name(), c.brief);
        EXPECT_EQ(texts(*brief), (std::vector<std::string>{"陈志远"}));
        EXPECT_EQ(brief->nameLayer()->frame(), (ui::Rect{0, 40, 40, Marker::kNameHeight}));
        EXPECT_FALSE(brief->hasPlayerOnTop());
        EXPECT_FALSE(brief->userModel());
    }
}

// Takes one marker through empty, occupied, selected, deselected, cleared and occupied again. Each
// step starts from the state the last one left, so the order of the blocks matters.
TEST(FormationMarker, APlayerComesAndGoesAndTheSelectionSetsRatherThanMultiplies) {
    auto m = Marker::plain(Kind::Defence, {0, 0, 50, 50});
    const ui::Color ring = m->ringColor();
    m->addUserInfoWithUserImage(std::nullopt, std::string("王浩然"), record("1002", "王浩然"));
    EXPECT_TRUE(m->hasPlayerOnTop());
    EXPECT_EQ(m->borderWidth(), 2);
    ASSERT_TRUE(m->userModel());
    EXPECT_EQ(m->userModel()->playerId, "1002");
    EXPECT_EQ(m->playerNameSring(), "王浩然");
    // The name strip lies under the disc, outside the bounds the marker does not clip to.
    ASSERT_TRUE(m->nameLayer());
    EXPECT_EQ(m->nameLayer()->frame(), (ui::Rect{0, 50, 50, Marker::kNameHeight}));
    EXPECT_EQ(m->nameLayer()->string(), "王浩然");
    EXPECT_TRUE(attached(m->imageLayer(), *m));
    EXPECT_FALSE(m->imageLayer()->contents());  // no picture address: the label shows through

    m->highLightLayer();
    m->highLightLayer();
    EXPECT_EQ(m->transform(), ui::AffineTransform::scale(1.3, 1.3));
    EXPECT_EQ(m->borderWidth(), 2);
    m->dismissHighLightLayer();
    EXPECT_EQ(m->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(m->borderWidth(), 1);  // occupied, yet the 1-point ring
    EXPECT_EQ(m->borderColor(), ring);

    auto image = m->imageLayer();
    auto name = m->nameLayer();
    m->removeUserImageAndName();
    EXPECT_FALSE(m->hasPlayerOnTop());
    EXPECT_FALSE(m->userModel());
    EXPECT_FALSE(m->playerNameSring());
    EXPECT_FALSE(m->playerImageUrl());
    EXPECT_FALSE(attached(image, *m));
    EXPECT_FALSE(attached(name, *m));
    EXPECT_EQ(texts(*m), (std::vector<std::string>{"DF"}));

    // A record without a usable id shows its player but is not kept.
    m->addUserInfoWithUserImage(std::nullopt, std::string("临时"), record("", "临时"));
    EXPECT_TRUE(m->hasPlayerOnTop());
    EXPECT_FALSE(m->userModel());
    EXPECT_EQ(m->nameLayer()->string(), "临时");
}

TEST(FormationMarker, ASavedMarkerIsCentredOnItsRelativePointWhateverTheFramesOrigins) {
    // The second frame and the second total area have origins away from zero. All four pairs must
    // give the same centre, 375 * 0.5 = 187.5 and 466.9 * 0.5 = 233.45, since only sizes enter the
    // sum.
    const ui::Rect frames[] = {{0, 0, 50, 50}, {200, -40, 50, 50}};
    const ui::Rect totals[] = {{0, 0, 375, 466.9}, {30, 60, 375, 466.9}};
    auto saved = record("101", "陈志远");
    saved->relativeX = 0.5f;
    saved->relativeY = 0.5f;
    for (const auto& f : frames)
        for (const auto& t : totals) {
            auto m = Marker::saved(Kind::MidFeild, f, saved, t);
            EXPECT_NEAR(m->position().x, 187.5, 1e-3);
            EXPECT_NEAR(m->position().y, 233.45, 1e-3);
            EXPECT_EQ(m->bounds().size, (ui::Size{50, 50}));
            EXPECT_EQ(m->formationModel(), saved);
            EXPECT_EQ(m->userModel(), saved);
        }
    // A slot saved without a player still counts as occupied, with the 2-point ring and no name.
    auto empty = Marker::saved(Kind::Forward, frames[0], record(std::nullopt, std::string()), totals[0]);
    EXPECT_TRUE(empty->hasPlayerOnTop());
    EXPECT_EQ(empty->borderWidth(), 2);
    EXPECT_FALSE(empty->userModel());
    EXPECT_EQ(empty->nameLayer()->string(), "");
    EXPECT_EQ(empty->ringColor(), ui::Color::rgb(222, 52, 82));
}

// Pictures come from the stub image host.
class MarkerPictureTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        KivoraDiskImageCache::sharedInstance()->clearMemory();
        // Comes after the base set-up because the address is built from the running server's
        // baseUrl.
        setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
    }
    void TearDown() override {
        KivoraDiskImageCache::sharedInstance()->clearMemory();
        unsetenv("KIVORA_IMAGE_HOST");
        NetTestFixture::TearDown();
    }
    static uitest::Reply picture(ui::Color colour) {
        uitest::Reply reply;
        const auto bytes = ui::Image::filled({8, 8}, colour)->pngData();
        reply.body.assign(bytes.begin(), bytes.end());
        reply.contentType = "image/png";
        return reply;
    }
    static std::shared_ptr<ui::Image> inMemory(const std::string& path) {
        return KivoraDiskImageCache::sharedInstance()->imageFromMemory(path);
    }
    // Takes the relative path as the records hold it. The image host set above ends in "img/", so
    // the server sees that path with "/img/" in front.
    std::size_t requestsFor(const std::string& path) {
        std::size_t n = 0;
        for (const auto& r : server().requests()) n += r.path == "/img/" + path;
        return n;
    }
};

TEST_F(MarkerPictureTest, ALateDownloadStaysOffAMarkerThatMovedOnToAnotherPlayer) {
    // Only A's picture is routed. B's is put into memory beforehand, so B needs no download and
    // the one request under way is A's.
    server().route("GET", "/img/heads/a.png", picture(ui::Color::red()));
    auto b = ui::Image::filled({8, 8}, ui::Color::blue());
    KivoraDiskImageCache::sharedInstance()->store(b, "heads/b.png", false);

    auto m = Marker::plain(Kind::Forward, {0, 0, 50, 50});
    m->addUserInfoWithUserImage(std::string("heads/a.png"), std::string("甲"), record("1", "甲", "heads/a.png"));
    // Before A's picture can arrive (its completion runs on this thread), B takes the marker.
    m->removeUserImageAndName();
    m->addUserInfoWithUserImage(std::string("heads/b.png"), std::string("乙"), record("2", "乙", "heads/b.png"));
    EXPECT_EQ(m->imageLayer()->contents(), b);  // from memory, at once
    // Waits on the store and not on the marker: the callback stores A's picture first and decides
    // about the marker in the same run. Once the picture is in memory, the checks below therefore
    // see the marker's final state.
    ASSERT_TRUE(runUntil([] { return inMemory("heads/a.png") != nullptr; }));
    // A's picture is kept for later, but B's stays on the marker.
    EXPECT_EQ(m->imageLayer()->contents(), b);
    EXPECT_EQ(m->playerNameSring(), "乙");

    // Put back on a marker, A's picture now comes from memory.
    auto other = Marker::plain(Kind::Defence, {0, 0, 50, 50});
    other->addUserInfoWithUserImage(std::string("heads/a.png"), std::string("甲"));
    EXPECT_EQ(other->imageLayer()->contents(), inMemory("heads/a.png"));
    EXPECT_EQ(requestsFor("heads/a.png"), 1u);
}

// The cell and the marker never meet; they share only the memory store and the picture path. The
// cell's download fills the store, and the marker finds the picture there under the same path.
TEST_F(MarkerPictureTest, ABenchAvatarLetsAMarkerShowThePlayerWithoutASecondRequest) {
    server().route("GET", "/img/heads/7.png", picture(ui::Color::green()));
    auto member = record("7", "李明轩", "heads/7.png");
    auto cell = KivoraFormationPlayerCell::initWithUserModel(member);
    // The store key is the path as it was when the cell was built.
    member->playerImageUrl = "heads/changed.png";
    ASSERT_TRUE(runUntil([] { return inMemory("heads/7.png") != nullptr; }));
    EXPECT_FALSE(inMemory("heads/changed.png"));
    EXPECT_EQ(requestsFor("heads/7.png"), 1u);

    auto m = Marker::plain(Kind::MidFeild, {0, 0, 50, 50});
    // The address is passed on its own, so the path changed in the record plays no part and the
    // lookup is for heads/7.png.
    m->addUserInfoWithUserImage(std::string("heads/7.png"), std::string("李明轩"), member);
    ASSERT_TRUE(m->imageLayer()->contents());
    EXPECT_EQ(m->imageLayer()->contents(), inMemory("heads/7.png"));
    // Counts requests for any path, so a fetch of heads/changed.png would show up here too.
    EXPECT_EQ(server().requests().size(), 1u);
}

}  // namespace
