/*
 * Drives the pitch detail page with simulated taps and scripted server replies, and checks what a
 * user would see: row geometry, images, captions, alerts, toasts and the screen on top of the
 * navigation stack. A test builds its pitch from JSON with fullPitch and record, pushes the page
 * with open, and reads it through detail and shows. The favourite tests script a reply before the
 * tap and wait until the toggle is idle before they look. A test that keeps its own pointer to the
 * record handed to open can read a changed favourite straight from it.
 */
#include "kivora/pitch/KivoraFeildDetailViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/DeviceSettings.h"
#include "base/UserDefaults.h"
#include "kit/StandInAnalytics.h"
#include "kivora/common/KRLabel.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/match/KivoraAddGameViewController.h"
#include "kivora/model/CurrentUser.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/net/KivoraRequestController.h"
#include "kivora/pitch/KivoraFeildDetailView.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "testing/InputDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Layer.h"
#include "ui/Screen.h"

namespace {

using Screen = KivoraFeildDetailViewController;
using View = KivoraFeildDetailView;

// When the mapping gives nothing, an empty pitch stands in, so a test with unreadable fields still
// has a record to open.
std::shared_ptr<ModelPitch> record(const nlohmann::json& fields) {
    auto pitch = ModelPitch::objectFromJSON(fields.dump());
    return pitch ? pitch : std::make_shared<ModelPitch>();
}

// The baseline the tests alter one field at a time. It starts as a favourite, so the first
// favourite tap on it is a removal.
nlohmann::json fullPitch() {
    return {{"pitchId", 301},
            {"pitchName", "朝阳公园足球场"},
            {"location", "北京市朝阳区朝阳公园南路1号"},
            {"priceInfo", "周末 800元/场，工作日 600元/场"},
            {"pitchDesc", "十一人制真草场，带灯光，周边停车方便。"},
            {"contacts", "010-65950001"},
            {"isFavorite", 1}};
}

// A view without an image gives an empty name, so a missing image shows up as a failed comparison
// and not as a null dereference.
std::string imageName(const ui::ImageView& view) { return view.image() ? view.image()->name() : ""; }

// What the rows are measured against: the same text, font and width on a fresh label.
double measured(const std::string& text) {
    auto label = setLabelWithFrame({0, 0, 10, 10}, widget::helveticaNeue(15), text, ui::Color::white(),
                                   ui::TextAlignment::Left);
    // The width is the screen less the title column, the same width the labels are expected to
    // have, so both texts wrap at the same places.
    return getAdaptedStringRectWithFont(*label, widget::helveticaNeue(15), 15,
                                        static_cast<float>(widget::screenWidth() - View::kTitleWidth))
        .height;
}

// Holds the page opened last; detail and shows follow it, so a test that opens several pages must
// finish its checks on one before it opens the next.
class DetailTest : public PitchScreenTest {
protected:
    // The pitch goes in before the push, because the page needs its record by the time its view
    // loads. The pointer is moved along, so a caller who wants to look at the record later keeps a
    // copy.
    std::shared_ptr<Screen> open(std::shared_ptr<ModelPitch> pitch) {
        screen = ui::make<Screen>();
        screen->pitchModel = std::move(pitch);
        push(screen);
        return screen;
    }
    // Needs an open page: screen is null until the first call of open.
    View& detail() { return *screen->feildDetailView(); }
    // Searches the whole page's view, which is how toasts are found as well as labels.
    bool shows(const std::string& text) { return uitest::find(*screen->view(), text) != nullptr; }
    // Taps the favourite and waits until its answer has been applied.
    void tapFavourite() {
        uitest::tap(*detail().collectBtnImageView());
        // A failed assertion in a helper leaves only the helper; the calling test goes on with its
        // own checks.
        ASSERT_TRUE(advanceUntil([&] { return !screen->favourite().isRunning(); }));
    }
    std::string favouritePath(std::int64_t id) { return api("apis/user/favoritePitches/" + std::to_string(id)); }
    std::shared_ptr<Screen> screen;
};

// Both long texts are built by repetition so that they must wrap, and the rows are then followed
// from top to bottom.
TEST_F(DetailTest, LongTextsWrapAndEachRowIsItsMeasuredHeightPlus30) {
    std::string address, intro;
    for (int i = 0; i < 12; ++i) address += "朝阳区朝阳公园南路";
    for (int i = 0; i < 40; ++i) intro += "十一人制真草场，带灯光。";
    auto fields = fullPitch();
    fields["location"] = address;
    fields["pitchDesc"] = intro;
    // The empty price row sits between two long ones. If it collapsed, the introduction row would
    // move up and the running top would no longer match.
    fields.erase("priceInfo");
    open(record(fields));

    const double w = widget::screenWidth();
    // Where the next row must begin. Each pass moves it to the bottom of the row just checked, so
    // one wrong height also fails the rows below it.
    double top = View::kHeaderHeight;
    const std::pair<ui::Label*, std::string> rows[] = {
        {detail().addressLabel().get(), address}, {detail().priceLabel().get(), ""}, {detail().introLabel().get(), intro}};
    for (const auto& [label, text] : rows) {
        // Twelve bytes are four of these characters at three bytes each in UTF-8, so the trace is
        // not cut inside a character.
        SCOPED_TRACE(text.substr(0, 12));
        EXPECT_EQ(label->text(), text);
        EXPECT_EQ(label->numberOfLines(), 0);
        // An empty text has no characters to carry a paragraph style, so the spacing is checked
        // only where there is text.
        if (!text.empty()) {
            const auto paragraph = label->attributedText().paragraphStyle();
            ASSERT_TRUE(paragraph);
            EXPECT_DOUBLE_EQ(paragraph->lineSpacing, 12);
        }
        const double h = measured(text);
        // The label begins 15 points below the row's top. With a padding of 30, a text 100 high
        // gives a row of 130 and leaves 15 points under it as well.
        EXPECT_EQ(label->frame(), (ui::Rect{View::kTitleWidth, 15, w - View::kTitleWidth, h}));
        const ui::Rect row = label->superview()->frame();
        EXPECT_EQ(row, (ui::Rect{0, top, w, h + View::kRowPadding}));
        top = row.maxY();
    }
    // Several lines 12 points apart, not one.
    EXPECT_GT(measured(address), 3 * 15 + 2 * 12);
    EXPECT_GT(measured(intro), measured(address));

    // Every part ends in a separator on its last half point; the button row has none.
    std::vector<double> lines;
    // Separators are recognised by their height alone; 0.5 has an exact binary form, so the plain
    // comparison works.
    for (const auto& layer : detail().layer().sublayers())
        if (layer->frame().height() == 0.5) lines.push_back(layer->frame().y());
    // One line for the header and one for each of the three rows, in stacking order: a row that
    // ends at 200 has its line at 199.5. A fifth line under the button row would fail the
    // comparison by its count.
    std::vector<double> expected{View::kHeaderHeight - 0.5};
    for (const auto& [label, text] : rows) expected.push_back(label->superview()->frame().maxY() - 0.5);
    EXPECT_EQ(lines, expected);

    // Content as tall as what was stacked, the button row included.
    EXPECT_DOUBLE_EQ(detail().contentSize().height, top + View::kButtonRowHeight + KivoraScrollView::kGap);
    // Shows that the height above comes from the stacked parts, not from the minimum that short
    // content is given.
    EXPECT_GT(detail().contentSize().height, detail().frame().height());
    widget::writeShot(screen->view(), "pitch-detail-long-texts");
}

TEST_F(DetailTest, ShortContentStillScrollsByOnePoint) {
    open(record(fullPitch()));
    EXPECT_EQ(detail().frame(),
              (ui::Rect{0, 0, widget::screenWidth(), ui::Screen::main().bounds().height() - screen->navigationBarHeight() - 20}));
    // Short content is raised to one point above the frame, 501 for a frame of 500, so the page
    // can still be dragged.
    EXPECT_DOUBLE_EQ(detail().contentSize().height, detail().frame().height() + 1);
    EXPECT_TRUE(shows("朝阳公园足球场"));
    EXPECT_TRUE(shows(View::kNewGame));
    // No tap has been made: the image comes from the record's own flag, which is 1 in fullPitch.
    EXPECT_EQ(imageName(*detail().collectBtnImageView()), View::kFavoritedImage);
    widget::writeShot(screen->view(), "pitch-detail");
}

TEST_F(DetailTest, AWrongTypedRecordShowsEmptyRowsAndAHugeIntroductionScrolls) {
    // A record the mapping cannot read at all leaves an empty pitch.
    open(record({{"pitchId", "三"}, {"pitchName", 7}, {"location", {1, 2}}, {"isFavorite", "yes"}}));
    // Rows without text keep the height measured for an empty text plus the padding; they are
    // neither hidden nor flattened.
    for (const auto* label : {detail().addressLabel().get(), detail().priceLabel().get(), detail().introLabel().get()}) {
        EXPECT_EQ(label->text(), "");
        EXPECT_DOUBLE_EQ(label->superview()->frame().height(), measured("") + View::kRowPadding);
    }
    EXPECT_EQ(imageName(*detail().phoneBtnImageView()), View::kNoCallImage);
    // Takes the first page off the stack, so the second one is pushed from the same starting
    // point.
    uitest::pop(nav());
    drain();

    auto fields = fullPitch();
    std::string huge;
    while (huge.size() < 100000) huge += "十一人制真草场，带灯光。Open 08:00-22:00. ";
    fields["pitchDesc"] = huge;
    // Unlike the wrong types above, a null costs only its own field: the address is empty while
    // the introduction still arrives whole.
    fields["location"] = nullptr;
    open(record(fields));
    EXPECT_EQ(detail().addressLabel()->text(), "");
    EXPECT_EQ(detail().introLabel()->text().size(), huge.size());
    EXPECT_GT(detail().introLabel()->frame().height(), detail().frame().height());
    EXPECT_GT(detail().contentSize().height, detail().frame().height());
    // The largest offset that still fills the frame: content of 1000 in a frame of 600 gives 400.
    // Nothing is compared afterwards; the step passes when the far end of the huge text can be
    // shown without a crash.
    detail().setContentOffset({0, detail().contentSize().height - detail().frame().height()});
    drain();
}

TEST_F(DetailTest, TheCallButtonFollowsTheNumberAndDialsItEncodedAfterTheConfirmation) {
    // The installed schemes are shared by the whole process, so the old list is kept and put back
    // after the loop.
    const auto schemes = base::DeviceSettings::installedSchemes();
    auto installed = schemes;
    installed.push_back("tel");
    base::DeviceSettings::setInstalledSchemes(installed);
    // No contacts value means the key is left out of the JSON, while an empty string means the key
    // is there without a number; both must look the same on the page.
    struct Case {
        const char* what;
        std::optional<std::string> contacts;
        const char* image;
        const char* caption;
        ui::Color colour;
        const char* dialled;  // after "确认"; nullptr: the button offers nothing
    };
    // The last case pins the encoding: the blank becomes %20 and the ampersand %26, so "010
    // 6595&1" is dialled as 010%206595%261, while the hyphen of the case before it stays as it is.
    const Case cases[] = {
        {"absent", std::nullopt, View::kNoCallImage, View::kNoCall, View::kLineColor, nullptr},
        {"empty", "", View::kNoCallImage, View::kNoCall, View::kLineColor, nullptr},
        {"a number", "010-65950001", View::kCallImage, View::kCall, View::kCallColor, "tel://010-65950001"},
        {"blank and &", "010 6595&1", View::kCallImage, View::kCall, View::kCallColor, "tel://010%206595%261"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fields = fullPitch();
        // Erased first, so that the absent case does not keep the number from fullPitch.
        fields.erase("contacts");
        if (c.contacts) fields["contacts"] = *c.contacts;
        open(record(fields));
        EXPECT_EQ(imageName(*detail().phoneBtnImageView()), c.image);
        auto* caption = dynamic_cast<ui::Label*>(uitest::find(detail(), c.caption));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->textColor(), c.colour);
        // The centre stays 101 points from the right edge whatever the caption, and the width is
        // fitted to the text, so captions of different lengths share one axis.
        EXPECT_DOUBLE_EQ(caption->frame().midX(), widget::screenWidth() - 101);
        EXPECT_DOUBLE_EQ(caption->frame().width(), getAdaptedSize(*caption, {0, 0}).width);

        // The list of opened addresses keeps those of earlier cases, so only its growth tells what
        // this case dialled.
        const auto opened = ui::Application::shared().openedURLs().size();
        uitest::tap(*detail().phoneBtnImageView());
        drain();
        if (!c.dialled) {
            EXPECT_FALSE(uitest::visibleAlert());
        } else {
            EXPECT_EQ(uitest::visibleAlertTitle(), Screen::kConfirmCallTitle);
            EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{Screen::kConfirm, Screen::kCancel}));
            // Cancelling comes first and must dial nothing. The second tap then has to bring a
            // fresh alert, whose confirmation dials exactly once.
            uitest::pressAlertButton(Screen::kCancel);
            advance(1);
            EXPECT_EQ(ui::Application::shared().openedURLs().size(), opened);
            uitest::tap(*detail().phoneBtnImageView());
            uitest::pressAlertButton(Screen::kConfirm);
            advance(1);
            ASSERT_EQ(ui::Application::shared().openedURLs().size(), opened + 1);
            EXPECT_EQ(ui::Application::shared().openedURLs().back(), c.dialled);
        }
        // Wrapped in a string because comparing two char pointers would compare addresses, not
        // text.
        if (std::string(c.what) == "empty") widget::writeShot(screen->view(), "pitch-detail-no-phone");
        uitest::pop(nav());
        drain();
    }
    base::DeviceSettings::setInstalledSchemes(schemes);
}

// The cases run on one open page and build on each other: the favourite is removed, added again,
// and then survives four failures. Reordering them would change the method each tap is expected to
// send.
TEST_F(DetailTest, AFavouriteChangesOnlyWhenTheServerAccepts) {
    signIn();
    auto pitch = record(fullPitch());  // the opener's record
    open(pitch);
    const std::string path = favouritePath(301);
    struct Case {
        const char* what;
        const char* method;
        uitest::Reply reply;
        std::string toast;  // empty: the request controller's own failure text
        const char* image;
        bool favourite;
    };
    const Case cases[] = {
        {"removed", "DELETE", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kUncollected,
         View::kFavoriteImage, false},
        {"added", "PUT", uitest::Reply::json(R"({"status":1})"), PitchFavouriteToggle::kCollected, View::kFavoritedImage, true},
        {"refused", "DELETE", uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"), "服务器维护中",
         View::kFavoritedImage, true},
        {"not JSON", "DELETE", uitest::Reply::json("<html>busy</html>"), "", View::kFavoritedImage, true},
        {"500, not JSON", "DELETE", uitest::Reply::json("Internal Server Error", 500), "", View::kFavoritedImage, true},
        {"no reply", "DELETE", uitest::Reply::dropped(), "", View::kFavoritedImage, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server().route(c.method, path, c.reply);
        // Requests of earlier cases stay in the log, so each case checks for exactly one more.
        const auto before = requestsTo("apis/user/favoritePitches/301").size();
        tapFavourite();
        const auto sent = requestsTo("apis/user/favoritePitches/301");
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().method, c.method);
        // For failures whose wording belongs to the request controller, the expected toast is read
        // from it after the tap. The check below keeps an empty text from passing unnoticed.
        const std::string toast = c.toast.empty() ? screen->favourite().requestController()->requestFailMsg() : c.toast;
        EXPECT_FALSE(toast.empty());
        EXPECT_TRUE(shows(toast)) << toast;
        EXPECT_EQ(imageName(*detail().collectBtnImageView()), c.image);
        // The opener's record must agree with the image, after a failure too.
        EXPECT_EQ(pitch->isFavorite, c.favourite);
        // Otherwise the next case could find this case's text and take it for its own.
        advance(3);  // the toast goes
    }
}

TEST_F(DetailTest, ATapWhileTheFavouriteRequestRunsIsIgnored) {
    signIn();
    auto pitch = record(fullPitch());
    // Overrides the 1 in fullPitch, so the first tap has to send a PUT.
    pitch->isFavorite = false;
    open(pitch);
    server().route("PUT", favouritePath(301), uitest::Reply::json(R"({"status":1})"));
    uitest::tap(*detail().collectBtnImageView());
    // No time passes between the two taps, so the first request is still unanswered when the
    // second arrives.
    uitest::tap(*detail().collectBtnImageView());
    ASSERT_TRUE(advanceUntil([&] { return !screen->favourite().isRunning(); }));
    EXPECT_EQ(requestsTo("apis/user/favoritePitches/301").size(), 1u);
    EXPECT_TRUE(pitch->isFavorite);
    EXPECT_EQ(imageName(*detail().collectBtnImageView()), View::kFavoritedImage);
    // Once answered, the next tap goes out again.
    server().route("DELETE", favouritePath(301), uitest::Reply::json(R"({"status":1})"));
    advance(3);  // the toast goes
    tapFavourite();
    // Two in all: the PUT and this DELETE. The ignored tap was not queued for later.
    EXPECT_EQ(requestsTo("apis/user/favoritePitches/301").size(), 2u);
    EXPECT_FALSE(pitch->isFavorite);
}

TEST_F(DetailTest, OnlyCaptainsAndAdministratorsStartAGameAtThePitch) {
    struct Case {
        const char* what;
        bool loggedIn;
        // The captain's flag is stored as text and the administrator's as a number, so both forms
        // have to count as set.
        const char* key;  // the stored role flag, or none
        base::Value value;
        bool opensForm;
    };
    const Case cases[] = {
        {"captain", true, "isCaptain", base::Value("1"), true},
        {"administrator", true, "isAdmin", base::Value(1LL), true},
        {"member", true, nullptr, {}, false},
        {"guest", false, nullptr, {}, false},
    };
    auto fields = fullPitch();
    // Too large for 32 bits, so an id narrowed on its way to the form would come out as a
    // different number.
    fields["pitchId"] = 9000000000LL;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stored flags outlive the page; without this the captain's flag would still be there for
        // the member and the guest.
        for (const char* key : {"isCaptain", "isAdmin"}) base::UserDefaults::standard().removeObjectForKey(key);
        ModelUser::clear();
        if (c.loggedIn) signIn();
        if (c.key) base::UserDefaults::standard().setObject(c.key, c.value);
        open(record(fields));
        uitest::tap(*detail().calendarBtnImageView());
        advance(1);
        auto* form = dynamic_cast<KivoraAddGameViewController*>(nav().topViewController());
        if (c.opensForm) {
            ASSERT_TRUE(form);
            EXPECT_EQ(form->choosedFeildID, "9000000000");
            EXPECT_EQ(form->choosedFeildName, "朝阳公园足球场");
        } else {
            EXPECT_FALSE(form);
            EXPECT_EQ(nav().topViewController(), screen.get());
            EXPECT_TRUE(shows(Screen::kNotCaptain));
        }
        // Returns to the bottom screen however many were pushed: two for a captain, one for a
        // guest.
        uitest::popToIndex(nav(), 0);
        drain();
        advance(3);
    }
}

TEST_F(DetailTest, TheAnalyticsPageSpansTheScreensAppearance) {
    open(record(fullPitch()));
    // Comparing with a list of one also catches a page that was reported twice.
    EXPECT_EQ(kit::Services::standInAnalytics().openPages(), std::vector<std::string>{Screen::kAnalyticsPage});
    uitest::pop(nav());
    drain();
    EXPECT_TRUE(kit::Services::standInAnalytics().openPages().empty());
}

}  // namespace
