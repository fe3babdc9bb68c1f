/*
 * Drives the team form through a real navigation stack against a test server, once as a form that
 * creates a team and once as one that edits an existing team. The fixture pushes the form, taps
 * and types through its widgets, lets time or the network advance, and then checks the recorded
 * requests, the messages on screen and the page on top. A submit passes through local checks, then
 * a badge upload, then the create or update request, which carries the address the upload
 * returned. Outcomes show in two ways that the helpers keep apart, a floating message owned by the
 * form and a toast. Tests that loop over a table go back to the home page, or set the request log
 * back, where a later pass depends on it.
 */
#include "kivora/team/NewTeamController.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/Text.h"
#include "base/UserDefaults.h"
#include "kit/KeyboardManager.h"
#include "kit/StandInAnalytics.h"
#include "kivora/account/AccountTestFixture.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/pitch/MainPlaceController.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/team/KivoraChooseTeamLogoViewController.h"
#include "testing/InputDriver.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Application.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

constexpr const char* kUpload = "apis/utils/upload";
constexpr const char* kCreate = NewTeamController::kCreatePath;
constexpr const char* kUpdate = NewTeamController::kUpdatePath;
constexpr const char* kUploaded = "images/uploads/13-1.png";

// Without a pitch the key is left out altogether rather than set to null; the edit test then
// expects "0" for both the pitch id and the area id.
std::string teamJson(bool withPitch = true) {
    nlohmann::json team{{"teamId", 7}, {"teamName", "星河FC"}, {"teamImage", "teams/7.png"}, {"signature", "团结拼搏"}};
    if (withPitch)
        team["pitchHomeFieldInstance"] = {{"pitchId", 301}, {"pitchName", "朝阳公园球场"}, {"pitchAreaId", 110105}};
    return nlohmann::json{{"status", 0}, {"teamInfo", team}}.dump();
}

std::shared_ptr<ModelPitch> pitch(std::int64_t id, const std::string& name, std::int64_t area) {
    auto p = std::make_shared<ModelPitch>();
    p->pitchId = id;
    p->pitchName = name;
    p->pitchAreaId = area;
    return p;
}

// The body is a real encoded picture, so that the badge can be decoded and shown; edit tests wait
// for that picture before they submit.
uitest::Reply pngReply() {
    auto png = ui::Image::filled({8, 8}, ui::Color::rgb(200, 40, 40))->pngData();
    uitest::Reply reply;
    reply.body.assign(png.begin(), png.end());
    reply.contentType = "image/png";
    return reply;
}

class TeamFormTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        kit::KeyboardManager::shared().reset();
        // The record's relative "teams/7.png" is joined to this host, which is why tests that
        // serve the badge route "/img/teams/7.png". It has to be set before a form starts loading
        // its badge.
        setenv("KIVORA_IMAGE_HOST", (server().baseUrl() + "img/").c_str(), 1);
        ui::Application::shared().setDelegate(app);
        app->window = ui::make<ui::Window>();
        app->window->makeKeyAndVisible();
        home = ui::make<BaseViewController>();
        nav = ui::make<ui::NavigationController>(home);
        nav->navigationBar().setTranslucent(false);
        app->window->setRootViewController(nav);
        drain();
        // The id 13 comes back in the requests: a create sends userId "13", and the user record is
        // fetched again with the same id.
        logIn(13, "tok");
        // These default replies let a whole submit succeed. A test that needs a failure routes the
        // same path again with its own reply before it opens the form.
        serveUpload(kUploaded);
        server().route("POST", api(kCreate), uitest::Reply::json(R"({"status":0,"msg":"创建成功"})"));
        server().route("POST", api(kUpdate), uitest::Reply::json(R"({"status":0,"msg":""})"));
        server().route("GET", api("apis/user/getById"), uitest::Reply::json(R"({"status":0,"data":{"usersId":13}})"));
    }
    // The screens and the window are let go before the drain, so work still queued runs while the
    // server and the image host are in place; the base fixture is torn down last.
    void TearDown() override {
        form.reset();
        teamPage.reset();
        nav.reset();
        home.reset();
        app->window.reset();
        drain();
        unsetenv("KIVORA_IMAGE_HOST");
        kit::KeyboardManager::shared().reset();
        NetTestFixture::TearDown();
    }

    void serveUpload(const std::string& url) {
        // The double braces around "url" make data an object. With single braces the JSON library
        // would build the array ["url", url], and the form would find no address in it.
        server().route("POST", api(kUpload),
                       uitest::Reply::json(nlohmann::json{{"status", 0}, {"data", {{"url", url}}}}.dump()));
    }
    // The mode flag is set before the push, and `form` is replaced by each call, so the other
    // helpers act on the form opened last.
    std::shared_ptr<NewTeamController> openCreate() {
        form = ui::make<NewTeamController>();
        form->isfromcreat = true;
        show(form);
        return form;
    }
    // As the team page's captain menu opens it, the team page below.
    std::shared_ptr<NewTeamController> openEdit(const std::string& record = teamJson()) {
        // A plain page stands in for the team page, so a test can tell closing the form (back to
        // `teamPage`) from going back to `home`.
        teamPage = ui::make<BaseViewController>();
        show(teamPage);
        form = ui::make<NewTeamController>();
        form->isfrombianjiqiudui = true;
        form->teamAllInfo = WrapperTeamAllInfo::objectFromJSON(record);
        show(form);
        return form;
    }
    void show(std::shared_ptr<ui::ViewController> screen) {
        uitest::push(*nav, std::move(screen));
        drain();
    }
    // Opens the chooser by the badge and taps built-in badge `number` (of the first two rows).
    void chooseBadge(int number) {
        // The chooser is read after the tap that opens it, and the badge is tapped when the slide
        // has ended. The extra 0.05 s at the end carries the clock past the closing slide, so the
        // chooser is gone on return. A failed ASSERT leaves just this helper; the calling test
        // goes on.
        uitest::tap(*form->newimage);
        advance(NewTeamController::kSlideDuration);
        auto* badge = form->chooseLogoVC()->view()->viewWithTag(KivoraChooseTeamLogoViewController::kTagBase + number);
        ASSERT_TRUE(badge);
        uitest::tap(*badge);
        advance(NewTeamController::kSlideDuration + 0.05);
    }
    // The name goes in as keystrokes and the signature as one paste. An empty signature leaves
    // that field untouched, so its hint stays.
    void fill(const std::string& name, const std::string& signature = "") {
        ASSERT_TRUE(uitest::type(*form->textview, name));
        if (!signature.empty()) { ASSERT_TRUE(uitest::paste(*form->bigtext, signature)); }
    }
    // Returns once the queued work has run, which can be before a reply arrives. Callers therefore
    // wait for a request or a message instead of checking straight away.
    void submit() {
        ASSERT_TRUE(uitest::tapBarButton(*nav, *form->doneItem()));
        drain();
    }
    // The floating message while it shows, else "".
    std::string floating() {
        // Being in a view tree is what counts as showing; the label's text alone would not tell,
        // as it can outlive the message.
        return form->biggestview()->superview() ? form->biggestlbale()->text() : std::string();
    }
    // The form's own floating label is skipped because both kinds can carry the same words:
    // "服务器忙，请稍后再试" is a toast after a refused create but a floating message after a failed upload.
    bool toastShows(const std::string& text) {
        for (auto* v : uitest::findAll(*form->view(), text))
            if (v != form->biggestlbale().get()) return true;
        return false;
    }
    // Covers the floating message's full life plus 1.5 s, so that a toast raised at the same time
    // has gone too and can't be mistaken for the next one.
    void letMessagesFade() { advance(NewTeamController::kMessageShown + NewTeamController::kMessageFade + 1.5); }
    // Counts the requests recorded so far, not new ones. In a loop the log must be cleared first,
    // or a request from an earlier pass satisfies the wait at once.
    bool waitFor(const std::string& path, std::size_t n = 1) {
        return runUntil([&] { return requestsTo(path).size() >= n; });
    }
    // The form's own fields, in order, ahead of the default parameters.
    static uitest::Pairs formFields(const uitest::RecordedRequest& r) {
        // The min keeps the range inside a form with fewer than six fields; the comparison then
        // fails with a readable difference instead of reading past the end.
        return {r.form.begin(), r.form.begin() + std::min<std::size_t>(6, r.form.size())};
    }
    // Adds up matching events over the whole analytics log, so the result is the number of submits
    // since that log was last empty.
    int submitEvents() {
        int n = 0;
        for (const auto& e : kit::Services::standInAnalytics().events()) n += e.id == NewTeamController::kSubmitEvent;
        return n;
    }
    bool teamChangedWritten() {
        return base::UserDefaults::standard().stringForKey(kivora::defaults::kTeamChanged) == "1";
    }

    std::shared_ptr<FakeApplication> app = std::make_shared<FakeApplication>();
    // `teamPage` stays null unless openEdit has run; create tests have nothing between `home` and
    // the form.
    std::shared_ptr<BaseViewController> home, teamPage;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<NewTeamController> form;
};

// No badge is chosen at any point, yet the first two submits complain about the name: the name is
// checked before the badge, and emptiness before emoji.
TEST_F(TeamFormTest, CreateRefusesAnEmptyNameThenAnEmojiThenAMissingBadge) {
    openCreate();
    EXPECT_EQ(form->navigationItem().title(), NewTeamController::kTitle);
    EXPECT_FALSE(form->imageChoosed);
    EXPECT_FALSE(form->butten->isEnabled());

    submit();
    EXPECT_EQ(floating(), "请填写球队名");
    EXPECT_FALSE(form->doneItem()->isEnabled()) << "blocked while the message shows";
    // The two advances straddle the end of the message: 0.1 s before it the text must still be
    // there, 0.1 s after it the text is gone and the Done item works again.
    advance(NewTeamController::kMessageShown + NewTeamController::kMessageFade - 0.1);
    EXPECT_EQ(floating(), "请填写球队名");
    advance(0.2);
    EXPECT_EQ(floating(), "");
    EXPECT_TRUE(form->doneItem()->isEnabled());
    EXPECT_EQ(nav->topViewController(), form.get()) << "only an edit closes after the message";

    // The two symbols differ in UTF-16: the ball is a single unit and the face is a surrogate
    // pair.
    fill("星河⚽😀");
    EXPECT_TRUE(form->placeholder->isHidden());
    EXPECT_TRUE(form->butten->isEnabled());
    submit();
    EXPECT_TRUE(toastShows("队名中不要带表情哦"));
    EXPECT_EQ(floating(), "");
    letMessagesFade();

    // Blanks are a name.
    uitest::tap(*form->butten);
    // `butten` empties the name field, which brings the form back to a known state before the next
    // name is typed.
    EXPECT_EQ(form->textview->text(), "");
    // Three blanks get past the check for an empty name, so the next complaint is about the badge.
    fill("   ");
    submit();
    EXPECT_EQ(floating(), "请选择队徽");
    letMessagesFade();

    // All three submits were refused, yet each one counts: the event is recorded on the tap,
    // before the checks, while nothing reaches the network.
    EXPECT_EQ(submitEvents(), 3);
    EXPECT_TRUE(server().requests().empty());
}

// Follows a complete create: choose a badge, upload its picture, send the team with the returned
// address, then leave by the alert.
TEST_F(TeamFormTest, ABuiltInBadgeIsUploadedAsAPictureThenTheTeamIsCreated) {
    openCreate();
    uitest::tap(*form->newimage);
    auto chooser = form->chooseLogoVC()->view();
    ASSERT_TRUE(chooser->superview());
    // The chooser is the window's last subview and not part of the form's view, which is what puts
    // it above the navigation bar.
    EXPECT_EQ(chooser->superview(), app->window->subviews().back().get()) << "over the bars";
    advance(NewTeamController::kSlideDuration);
    EXPECT_EQ(chooser->frame(), app->window->bounds());
    widget::writeShot(nav->view(), "NewTeamController-chooser");
    // A badge's number is also its image name: the tag kTagBase + 10 yields the picture named
    // "10".
    uitest::tap(*chooser->viewWithTag(KivoraChooseTeamLogoViewController::kTagBase + 10));
    advance(NewTeamController::kSlideDuration + 0.05);
    EXPECT_FALSE(chooser->superview());
    EXPECT_EQ(form->newimage->image(), ui::Image::named("10"));
    EXPECT_TRUE(form->imageChoosed);

    fill("星河FC", "周末踢球");
    uitest::tap(*form->view());  // outside the fields
    // The clear button follows editing, not content: the name is still filled in, but a tap
    // outside the fields ends the editing and disables it.
    EXPECT_FALSE(form->butten->isEnabled());
    EXPECT_TRUE(form->qianming->isHidden());
    widget::writeShot(nav->view(), "NewTeamController-create");
    submit();
    ASSERT_TRUE(waitFor(kCreate));
    // This request exists by now, because the create waits for the upload's reply to fill its
    // imageUrl.
    const auto upload = requestsTo(kUpload).at(0);
    EXPECT_EQ(upload.method, "POST");
    // These are the first four bytes of the PNG signature. They open the body, so the picture is
    // sent raw and not wrapped in a multipart form; its type travels in the query as the suffix.
    EXPECT_EQ(upload.body.substr(0, 4), "\x89PNG");
    EXPECT_EQ(upload.queryValue("suffix"), "png");
    // A create without a pitch sends "0" as the pitch id but an empty area id, unlike an edit of a
    // team without a pitch, which sends "0" for both. The comparison also fixes the order of the
    // fields.
    EXPECT_EQ(formFields(requestsTo(kCreate).at(0)),
              (uitest::Pairs{{"userId", "13"}, {"homeFieldId", "0"}, {"areaId", ""}, {"name", "星河FC"},
                             {"imageUrl", kUploaded}, {"signature", "周末踢球"}}));
    ASSERT_TRUE(runUntil([] { return uitest::visibleAlert() != nullptr; }));
    EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
    EXPECT_EQ(uitest::visibleAlertMessage(), "成功创建球队！");
    EXPECT_EQ(uitest::visibleAlertButtons(), std::vector<std::string>{"确定"});
    EXPECT_TRUE(teamChangedWritten());
    // After a successful create the user's record is requested again, with no further input.
    ASSERT_TRUE(waitFor("apis/user/getById"));
    EXPECT_EQ(requestsTo("apis/user/getById").at(0).queryValue("userId"), "13");
    // Time is allowed to pass before the alert is pressed, so a form that closed by timer would be
    // caught here.
    letMessagesFade();
    EXPECT_EQ(nav->topViewController(), form.get()) << "the alert's button closes the form";
    ASSERT_TRUE(uitest::pressAlertButton("确定"));
    advanceUntil([&] { return nav->topViewController() == home.get(); });
    EXPECT_EQ(nav->topViewController(), home.get());
}

// Walks form, place chooser, pitch page and back. The pitch page reports the choice to the form
// through its delegate, and the form then sends the two ids of that pitch.
TEST_F(TeamFormTest, APitchChosenThroughTheChoosersIsCreatedWithItsIds) {
    openCreate();
    chooseBadge(1);
    // Any name goes as typed; the request layer escapes it.
    const std::string name = "星河&FC=1 " + std::string(120, 'x');
    fill(name);
    uitest::tap(*form->mainbutten);
    advance(1);
    auto* chooser = dynamic_cast<MainPlaceController*>(nav->topViewController());
    ASSERT_TRUE(chooser);
    EXPECT_FALSE(chooser->isfromallteam || chooser->isfrombianjiqiudui);
    // The page is opened directly with a made-up pitch, so the test needs no pitch list from the
    // server.
    chooser->openPitchPage(pitch(301, "朝阳公园球场", 110105));
    advance(1);
    auto* page = dynamic_cast<PlaceDeliceController*>(nav->topViewController());
    ASSERT_TRUE(page);
    // The cast turns the form into the delegate's base type before the addresses are compared;
    // with several bases, that address can differ from the form's own.
    EXPECT_EQ(page->delegat.lock().get(), static_cast<pitchnameDelegate*>(form.get()));
    uitest::tap(*page->selsect);
    advance(1);
    ASSERT_EQ(nav->topViewController(), form.get());
    EXPECT_EQ(form->mainlable->text(), "朝阳公园球场");
    EXPECT_EQ(form->mainlable->font(), widget::helveticaNeue(17));
    EXPECT_EQ(form->mainlable->textColor(), ui::Color::white());
    // The chosen name is drawn by `mainlable`, so the button's title must be empty or the two
    // texts would overlap.
    EXPECT_EQ(form->mainbutten->titleForState(ui::ControlState::Normal), "");
    EXPECT_EQ(form->isbutenclic, "Yes");

    submit();
    ASSERT_TRUE(waitFor(kCreate));
    const auto create = requestsTo(kCreate).at(0);
    EXPECT_EQ(create.formValue("homeFieldId"), "301");
    EXPECT_EQ(create.formValue("areaId"), "110105");
    EXPECT_EQ(create.formValue("name"), name);
}

// A reply that arrives with a good HTTP code but refuses or can't be read gives a toast; an HTTP
// error or a lost connection gives the floating message. In each case the typed text stays and no
// success is recorded.
TEST_F(TeamFormTest, ARefusedOrGarbledCreateKeepsTheFormAndWritesNothing) {
    const std::string longMsg(400, 'z');
    // The body claims success with status 0 while the HTTP code says otherwise, so the 500 case
    // proves that the HTTP code wins.
    auto status = [](int code) {
        auto r = uitest::Reply::json(R"({"status":0})", code);
        return r;
    };
    // Each row fills exactly one of `toast` and `floating`; the loop picks its wait by whether
    // `toast` is empty.
    const struct {
        const char* what;
        uitest::Reply reply;
        std::string toast;     // expected toast, or
        std::string floating;  // expected floating message
    } cases[] = {
        {"refused without msg", uitest::Reply::json(R"({"status":-1,"msg":""})"), "服务器忙，请稍后再试", ""},
        {"refused with msg", uitest::Reply::json(R"({"status":-2,"msg":"队名已被使用"})"), "队名已被使用", ""},
        {"huge msg", uitest::Reply::json(R"({"status":-1,"msg":")" + longMsg + R"("})"), longMsg, ""},
        {"not JSON", uitest::Reply::json("<html>502</html>"), "服务器忙，请稍后再试", ""},
        {"status of the wrong type", uitest::Reply::json(R"({"status":"ok"})"), "服务器忙，请稍后再试", ""},
        {"empty body", uitest::Reply::json(""), "服务器忙，请稍后再试", ""},
        {"HTTP error", status(500), "", "创建球队失败"},
        {"dropped", uitest::Reply::dropped(), "", "创建球队失败"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the earlier passes' requests so that waitFor sees this pass's create. The routes
        // have to outlast it, since the upload route set in SetUp is needed again in each pass.
        server().clear();
        server().route("POST", api(kCreate), c.reply);
        openCreate();
        chooseBadge(2);
        fill("青松联队", "签名");
        submit();
        ASSERT_TRUE(waitFor(kCreate));
        if (!c.toast.empty())
            ASSERT_TRUE(runUntil([&] { return toastShows(c.toast); }));
        else
            ASSERT_TRUE(runUntil([&] { return floating() == c.floating; }));
        EXPECT_FALSE(uitest::visibleAlert());
        EXPECT_FALSE(teamChangedWritten());
        EXPECT_EQ(form->textview->text(), "青松联队");
        EXPECT_EQ(form->bigtext->text(), "签名");
        letMessagesFade();
        EXPECT_EQ(nav->topViewController(), form.get());
        // Takes the refused form off the stack, so the next pass opens its form straight over the
        // home page.
        uitest::pop(*nav);
        drain();
    }
}

// Shows that the create depends on the upload. A transport or HTTP failure is reported as a busy
// server; a reply without a usable text address counts as having no badge, and so does the number
// 5 in place of the url.
TEST_F(TeamFormTest, AFailedOrAddresslessUploadSendsNoTeam) {
    const struct {
        const char* what;
        uitest::Reply reply;
        const char* floating;
    } cases[] = {
        {"dropped", uitest::Reply::dropped(), "服务器忙，请稍后再试"},
        {"HTTP error", uitest::Reply::json(R"({"status":0})", 500), "服务器忙，请稍后再试"},
        {"no url", uitest::Reply::json(R"({"status":0,"data":{}})"), "请选择队徽"},
        {"url of the wrong type", uitest::Reply::json(R"({"status":0,"data":{"url":5}})"), "请选择队徽"},
        {"not JSON", uitest::Reply::json("oops"), "请选择队徽"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        server().route("POST", api(kUpload), c.reply);
        openCreate();
        chooseBadge(3);
        fill("海风竞技");
        submit();
        ASSERT_TRUE(waitFor(kUpload));
        ASSERT_TRUE(runUntil([&] { return floating() == c.floating; }));
        EXPECT_FALSE(uitest::findOfType<KivoraProgressHud>(*form->view())) << "the overlay is gone";
        letMessagesFade();
        // Checked after the message has faded, which also gives a late create request time to turn
        // up.
        EXPECT_TRUE(requestsTo(kCreate).empty());
        uitest::pop(*nav);
        drain();
    }
}

// The name, the pitch and the signature, typed, shown or still a hint, read at one size on a
// screen wider than the design, as a pitch picked later does (17 on this phone).
TEST_F(TeamFormTest, EveryLineOfTheFormReadsAtOneSize) {
    // 320 is the design width, so a 375-point screen gives a scale of about 1.17 and turns 15
    // points into about 17.6.
    const double scale = ui::Screen::main().bounds().width() / 320;
    // On a screen near the design width, scaled and unscaled fonts would be almost equal and the
    // checks below would prove nothing.
    ASSERT_GT(scale, 1.1);
    for (const bool edit : {false, true}) {
        SCOPED_TRACE(edit ? "edit" : "create");
        edit ? openEdit() : openCreate();
        const double size = form->placeholder->font().pointSize();
        EXPECT_NEAR(size, 15 * scale, 0.01);
        EXPECT_NEAR(form->textview->font().pointSize(), size, 0.01);
        EXPECT_NEAR(form->qianming->font().pointSize(), size, 0.01);
        EXPECT_NEAR(form->bigtext->font().pointSize(), size, 0.01);
        ASSERT_NE(form->mainbutten->titleLabel(), nullptr);
        EXPECT_NEAR(form->mainbutten->titleLabel()->font().pointSize(), size, 0.01);
        EXPECT_NEAR(form->mainlable->font().pointSize(), size, 0.01);
        // The size set when a pitch is picked is a fixed 17, so the scaled size has to stay within
        // one point of it or the line would visibly jump.
        EXPECT_NEAR(form->mainlable->font().pointSize(), 17, 1) << "a picked pitch's size";
    }
}

// An edit fills the form from the record, and uploads the badge again even when it wasn't changed:
// the update carries the new address and not the record's own.
TEST_F(TeamFormTest, EditShowsTheTeamUploadsItsBadgeAgainAndClosesAfterTheMessage) {
    server().route("GET", "/img/teams/7.png", pngReply());
    openEdit();
    EXPECT_EQ(form->navigationItem().title(), NewTeamController::kEditTitle);
    EXPECT_TRUE(form->imageChoosed);
    EXPECT_EQ(form->textview->text(), "星河FC");
    EXPECT_EQ(form->bigtext->text(), "团结拼搏");
    EXPECT_EQ(form->mainlable->text(), "朝阳公园球场");
    EXPECT_TRUE(form->placeholder->isHidden());
    EXPECT_TRUE(form->qianming->isHidden());
    // The wait matters for the result: a submit before the picture has arrived skips the upload
    // and sends the record's badge path.
    ASSERT_TRUE(runUntil([&] { return form->newimage->image() != nullptr; }));
    widget::writeShot(nav->view(), "NewTeamController-edit");

    submit();
    ASSERT_TRUE(waitFor(kUpdate));
    EXPECT_EQ(requestsTo(kUpload).size(), 1u);
    EXPECT_EQ(formFields(requestsTo(kUpdate).at(0)),
              (uitest::Pairs{{"teamId", "7"}, {"homeFieldId", "301"}, {"areaId", "110105"}, {"name", "星河FC"},
                             {"imageUrl", kUploaded}, {"signature", "团结拼搏"}}));
    ASSERT_TRUE(runUntil([&] { return floating() == "修改成功"; }));
    // Stops 0.2 s short of the message's end to show the form is still there; the close has to
    // come after that, without a tap.
    advance(NewTeamController::kMessageShown + NewTeamController::kMessageFade - 0.2);
    EXPECT_EQ(nav->topViewController(), form.get());
    advanceUntil([&] { return nav->topViewController() == teamPage.get(); }, 1);
    EXPECT_EQ(nav->topViewController(), teamPage.get());
    EXPECT_FALSE(teamChangedWritten()) << "an edit sets no flag";
}

// Covers the sources of the ids: the record's own pitch, no pitch at all, and a pitch picked
// during the edit, which replaces the record's.
TEST_F(TeamFormTest, EditSendsTheTeamsPitchUnlessAnotherWasChosen) {
    server().route("GET", "/img/teams/7.png", pngReply());
    const struct {
        const char* what;
        bool teamHasPitch;
        std::shared_ptr<ModelPitch> chosen;
        const char* homeFieldId;
        const char* areaId;
    } cases[] = {
        {"unchanged", true, nullptr, "301", "110105"},
        {"team without a pitch", false, nullptr, "0", "0"},
        {"chosen", true, pitch(302, "奥体西场", 110108), "302", "110108"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().clear();
        openEdit(teamJson(c.teamHasPitch));
        if (c.chosen) {
            uitest::tap(*form->mainbutten);
            advance(1);
            auto* chooser = dynamic_cast<MainPlaceController*>(nav->topViewController());
            ASSERT_TRUE(chooser);
            // The edit flag is handed on from page to page: the form sets it on the chooser, and
            // the chooser passes it to the pitch page as `isfromgerenbianjiqiudui`.
            EXPECT_TRUE(chooser->isfrombianjiqiudui);
            chooser->openPitchPage(c.chosen);
            advance(1);
            auto* page = dynamic_cast<PlaceDeliceController*>(nav->topViewController());
            ASSERT_TRUE(page);
            EXPECT_TRUE(page->isfromgerenbianjiqiudui);
            uitest::tap(*page->selsect);
            advance(1);
            ASSERT_EQ(nav->topViewController(), form.get());
        }
        ASSERT_TRUE(runUntil([&] { return form->newimage->image() != nullptr; }));
        submit();
        ASSERT_TRUE(waitFor(kUpdate));
        const auto update = requestsTo(kUpdate).at(0);
        EXPECT_EQ(update.formValue("homeFieldId"), c.homeFieldId);
        EXPECT_EQ(update.formValue("areaId"), c.areaId);
        advanceUntil([&] { return nav->topViewController() == teamPage.get(); });
        ASSERT_EQ(nav->topViewController(), teamPage.get());
        uitest::popToIndex(*nav, 0);
        drain();
    }
}

// With no picture to encode, the form falls back on the path in the record, "teams/7.png", and
// goes straight to the update.
TEST_F(TeamFormTest, AnEditBeforeTheBadgeArrivedKeepsTheTeamsBadgeWithoutUpload) {
    openEdit();  // the badge's picture is never served
    submit();
    ASSERT_TRUE(waitFor(kUpdate));
    EXPECT_TRUE(requestsTo(kUpload).empty());
    EXPECT_EQ(requestsTo(kUpdate).at(0).formValue("imageUrl"), "teams/7.png");
}

// The first row loses the connection and floats a message; the other two get a reply that is
// refused or unreadable and show a toast. The refusal has no msg at all, which counts the same as
// an empty one.
TEST_F(TeamFormTest, AFailedOrRefusedEditKeepsTheForm) {
    server().route("GET", "/img/teams/7.png", pngReply());
    const struct {
        const char* what;
        uitest::Reply reply;
        std::string toast;
        std::string floating;
    } cases[] = {
        {"dropped", uitest::Reply::dropped(), "", "修改失败"},
        {"refused", uitest::Reply::json(R"({"status":-1})"), "服务器忙，请稍后再试", ""},
        {"garbled", uitest::Reply::json("{status:"), "服务器忙，请稍后再试", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The request log isn't cleared between passes, so this loop waits for the message of the
        // pass and not for an update request, which an earlier pass would already have supplied.
        server().route("POST", api(kUpdate), c.reply);
        openEdit();
        ASSERT_TRUE(runUntil([&] { return form->newimage->image() != nullptr; }));
        submit();
        if (!c.toast.empty())
            ASSERT_TRUE(runUntil([&] { return toastShows(c.toast); }));
        else
            ASSERT_TRUE(runUntil([&] { return floating() == c.floating; }));
        letMessagesFade();
        EXPECT_EQ(nav->topViewController(), form.get());
        uitest::popToIndex(*nav, 0);
        drain();
    }
}

// The limit is counted in UTF-16 units, not in bytes or visible characters, and applies to pasted
// as well as typed text.
TEST_F(TeamFormTest, TheSignatureIsCutAtSeventyUnitsWithOneToast) {
    openCreate();
    std::string hundred;
    // Alternates characters of one and three UTF-8 bytes, each a single UTF-16 unit. The first 70
    // units are 35 of each, or 140 bytes, so a cut by bytes would end elsewhere.
    for (int i = 0; i < 100; ++i) hundred += (i % 2 ? "球" : "a");
    ASSERT_TRUE(uitest::paste(*form->bigtext, hundred));
    EXPECT_EQ(form->bigtext->text(), base::utf16Substr(hundred, 0, 70));
    EXPECT_EQ(uitest::findAll(*form->view(), NewTeamController::kSignatureTooLong).size(), 1u);
    // The first toast has to be gone, or the check that 69 units raise no toast would find it.
    letMessagesFade();

    // An emoji that crosses the limit goes whole, never as half a pair.
    form->bigtext->setText("");
    const std::string sixtyNine(69, 's');
    ASSERT_TRUE(uitest::type(*form->bigtext, sixtyNine));
    EXPECT_FALSE(toastShows(NewTeamController::kSignatureTooLong));
    // The face takes two units: 69 + 2 = 71 passes the limit of 70, and keeping one of them would
    // leave a lone surrogate. The text therefore stays at 69.
    ASSERT_TRUE(uitest::type(*form->bigtext, "😀"));
    EXPECT_EQ(form->bigtext->text(), sixtyNine);
    EXPECT_TRUE(toastShows(NewTeamController::kSignatureTooLong));
}

// Goes through the ways out of the chooser that pick no built-in badge: its bottom bar, the album
// with a cancel, and the album with a picture. The last alone marks a badge as chosen.
TEST_F(TeamFormTest, TheChooserClosesWithoutAChoiceOrHandsOverToTheAlbum) {
    openCreate();
    uitest::tap(*form->newimage);
    advance(NewTeamController::kSlideDuration);
    auto chooser = form->chooseLogoVC();
    uitest::tapAt(*chooser->bottomBar(), {18, 24});
    advance(NewTeamController::kSlideDuration + 0.05);
    EXPECT_FALSE(chooser->view()->superview());
    EXPECT_FALSE(form->newimage->image());
    EXPECT_FALSE(form->imageChoosed);

    // The same chooser comes back; its album text removes it at once for the picker.
    uitest::tap(*form->newimage);
    advance(NewTeamController::kSlideDuration);
    // The chooser is kept between openings, so the pointer taken earlier stays valid for the rest
    // of the test.
    EXPECT_EQ(form->chooseLogoVC(), chooser);
    uitest::tap(*chooser->albumLabel());
    EXPECT_FALSE(chooser->view()->superview());
    drain();
    auto picker = kit::ImagePicker::presentedPicker();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->allowsEditing());
    picker->cancel();
    drain();
    EXPECT_FALSE(form->imageChoosed);

    uitest::tap(*form->newimage);
    advance(NewTeamController::kSlideDuration);
    uitest::tap(*chooser->albumLabel());
    drain();
    picker = kit::ImagePicker::presentedPicker();
    ASSERT_TRUE(picker);
    // The picture is twice as wide as high, so a square crop has to be limited by the shorter
    // side: 40 by 20 becomes 20 by 20.
    picker->choose(ui::Image::filled({40, 20}, ui::Color::rgb(10, 200, 10)));
    drain();
    ASSERT_TRUE(form->newimage->image());
    EXPECT_EQ(form->newimage->image()->size(), (ui::Size{20, 20})) << "the cropped square";
    EXPECT_TRUE(form->imageChoosed);
}

// Each stack that reaches the form: the pitch page pops back to the form itself.
TEST_F(TeamFormTest, ThePitchPageLandsOnTheFormFromEveryStackThatOpensIt) {
    // The stacks differ in depth, so a return that popped a fixed number of pages or went to a
    // fixed index would miss the form in some rows.
    const struct {
        const char* what;
        int screensBelow;  // stand-ins between the home page and the form
        bool allteam, create, fromTeamList;
    } cases[] = {
        {"home → form", 0, false, true, false},
        {"join-or-create page → form", 1, false, true, false},
        {"team list → join-or-create page → form", 2, true, false, false},
        {"home → team page → form", 1, false, false, false},
        {"team list → team page → form", 2, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < c.screensBelow; ++i) show(ui::make<BaseViewController>());
        form = ui::make<NewTeamController>();
        form->isfromcreat = c.create;
        form->isfromallteam = c.allteam;
        // A row with neither `create` nor `allteam` is an edit, and that mode also needs a team
        // record.
        form->isfrombianjiqiudui = !c.create && !c.allteam;
        if (form->isfrombianjiqiudui) form->teamAllInfo = WrapperTeamAllInfo::objectFromJSON(teamJson());
        // Set on the application, not on the form. The check at the end of the pass expects it
        // false even in the row that starts with true, so the trip to the pitch page and back must
        // clear it.
        app->isfromsecondpage = c.fromTeamList;
        show(form);
        uitest::tap(*form->mainbutten);
        advance(1);
        auto* chooser = dynamic_cast<MainPlaceController*>(nav->topViewController());
        ASSERT_TRUE(chooser);
        EXPECT_EQ(chooser->isfromallteam, c.allteam);
        chooser->openPitchPage(pitch(303, "工体南场", 110101));
        advance(1);
        auto* page = dynamic_cast<PlaceDeliceController*>(nav->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->isfoomallteam, c.allteam);
        uitest::tap(*page->selsect);
        advance(1);
        EXPECT_EQ(nav->topViewController(), form.get());
        EXPECT_EQ(form->homeFiledId, "303");
        EXPECT_EQ(form->locationId, "110101");
        EXPECT_FALSE(app->isfromsecondpage);
        uitest::popToIndex(*nav, 0);
        drain();
    }
}

}  // namespace
