/*
 * Drives the home-pitch chooser on a real navigation stack against canned server replies, then
 * checks what it asks for, what it lists and what it hands to the form below it. The order
 * matters: serve() sets the reply first, open() pushes the chooser, and a fix or a failure sends
 * the first search. Checks read the recorded requests, the table's row count and texts found in
 * the view tree. The upload tests build on the same fixture but start from an empty search,
 * because the upload button sits on the prompt that an empty search brings up.
 */
#include "kivora/pitch/MainPlaceController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "kit/DeviceData.h"
#include "kivora/common/KivoraSearchBar.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetShots.h"
#include "kivora/model/ModelPitch.h"
#include "kivora/pitch/KivoraFeildManager.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "kivora/pitch/PitchScreenTesting.h"
#include "kivora/pitch/PitchUploadForm.h"
#include "kivora/pitch/PlaceDeliceController.h"
#include "kivora/pitch/pitchnameDelegate.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/UIDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Pasteboard.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

namespace {

// Both routes the upload replies and picks the recorded uploads, so the two stay in step when the
// path changes.
constexpr const char* kUpload = "api/v1/pitches/uploadPitch";

// The team form as the chooser's pitch page sees it.
class Form : public BaseViewController, public pitchnameDelegate {
public:
    // Keeps the answers in order of arrival, so a test can tell one answer from two.
    std::vector<PitchInfo> answers;
    void GetPitchName(const PitchInfo& info) override { answers.push_back(info); }
};

// The form goes on the stack first, so a choice has a screen to pop back to. chooser stays null
// until open() runs, and the helpers below use it unchecked.
class ChooserTest : public PitchScreenTest {
protected:
    void SetUp() override {
        PitchScreenTest::SetUp();
        form = ui::make<Form>();
        push(form);
    }
    std::shared_ptr<MainPlaceController> open() {
        chooser = ui::make<MainPlaceController>();
        // The cast shares ownership with form, so the fixture's member keeps the delegate alive
        // for the whole test.
        chooser->controller = std::static_pointer_cast<pitchnameDelegate>(form);
        push(chooser);
        return chooser;
    }
    // The first fix and the first search it starts.
    void locate(double lat = 39.9, double lon = 116.4) {
        // Counted before the fix is handed in, so the wait ends on a search this fix caused even
        // when earlier ones are on record.
        const auto before = searches().size();
        chooser->userLocationDidUpdate(kit::Location::at(lat, lon));
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_TRUE(runUntil([&] { return searches().size() > before; }));
        drain();
    }
    // Calls the search button's handler directly. The tests read searches().back() straight
    // afterwards without draining, so they rely on the request being recorded before this returns.
    void search(const std::string& text) {
        chooser->MainSearchBar()->setText(text);
        chooser->searchButtonClicked(*chooser->MainSearchBar());
    }
    // The notice row counts too: after a failed first load this is 1 although no pitch is listed.
    int rows() { return chooser->tableview()->numberOfRowsInSection(0); }
    // The prompt view can exist without being on screen, so it must also have a superview to count
    // as shown.
    bool promptShown() { return chooser->noResultIntroBackView() && chooser->noResultIntroBackView()->superview(); }
    // Gives back the text itself when found, so a failed EXPECT_EQ prints the text that was
    // missing. The search covers the chooser's whole view, not just a toast.
    std::string toastShown(const std::string& text) { return uitest::find(*chooser->view(), text) ? text : ""; }

    std::shared_ptr<Form> form;
    std::shared_ptr<MainPlaceController> chooser;
};

TEST_F(ChooserTest, AFixAtZeroIsIgnoredAndAFailureSearchesFromZero) {
    serve(pageOf(1, 3));
    open();
    ASSERT_TRUE(chooser->progressHud()->isShowing());
    ASSERT_TRUE(chooser->locationService()->isRunning());
    // Exactly (0, 0) means no answer yet: the overlay stays up, no search goes out, and the wait
    // continues until the failure below ends it.
    chooser->userLocationDidUpdate(kit::Location::at(0, 0));
    drain();
    EXPECT_TRUE(chooser->progressHud()->isShowing());
    EXPECT_TRUE(searches().empty());
    chooser->userLocationDidFail(kit::LocationError::Denied);
    ASSERT_TRUE(runUntil([&] { return !searches().empty(); }));
    drain();
    EXPECT_FALSE(chooser->progressHud()->isShowing());
    EXPECT_FALSE(chooser->locationService()->isRunning());
    // The search's own position beside the one every request carries.
    std::vector<std::string> lons;
    // The query is walked in full because lon can occur in it twice. One of the values has to be
    // the search's own 0, printed with six decimals.
    const auto last = searches().back();
    for (const auto& [key, value] : last.query)
        if (key == "lon") lons.push_back(value);
    EXPECT_NE(std::find(lons.begin(), lons.end(), "0.000000"), lons.end());
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(toastShown(MainPlaceController::kNoFix), MainPlaceController::kNoFix);
}

TEST_F(ChooserTest, ABrokenFixCountsAsAFailureAndNeverReachesTheHolder) {
    serve(pageOf(1, 3));
    open();
    // One bad coordinate spoils the fix: the longitude 116.4 is in range, but the NaN latitude
    // makes the chooser search as it does after a failure.
    chooser->userLocationDidUpdate(kit::Location::at(std::numeric_limits<double>::quiet_NaN(), 116.4));
    ASSERT_TRUE(runUntil([&] { return !searches().empty(); }));
    drain();
    EXPECT_FALSE(chooser->currentLocation());
    // This fix has no usable latitude, so 39.9 can only be what the holder had before it.
    EXPECT_DOUBLE_EQ(CLocationUtil::sharedInstance().latitude(), 39.9);
    EXPECT_EQ(toastShown(MainPlaceController::kNoFix), MainPlaceController::kNoFix);
    EXPECT_EQ(rows(), 3);
}

TEST_F(ChooserTest, AServiceThatNeverAnswersIsGivenUpOnAfterABoundedWait) {
    // Allowed, but neither a fix nor a failure ever comes.
    kit::DeviceData::setLocationAuthorization(kit::Authorization::AuthorizedWhenInUse);
    kit::DeviceData::setLocationSearchSeconds(std::nullopt);
    serve(pageOf(1, 3));
    open();
    // Advancing in two halves pins the limit from both sides: nothing may change after the first
    // half, and the chooser must have given up by the end of the second.
    advance(MainPlaceController::kLocateWait / 2);  // opening took a moment of the wait already
    EXPECT_TRUE(chooser->progressHud()->isShowing());
    EXPECT_TRUE(searches().empty());
    advance(MainPlaceController::kLocateWait / 2);
    ASSERT_TRUE(runUntil([&] { return !searches().empty(); }));
    drain();
    EXPECT_FALSE(chooser->progressHud()->isShowing());
    EXPECT_FALSE(chooser->locationService()->isRunning());
    EXPECT_EQ(toastShown(MainPlaceController::kNoFix), MainPlaceController::kNoFix);
    EXPECT_EQ(rows(), 3);
    // A late answer of the service searches no second time.
    const auto asked = searches().size();
    chooser->userLocationDidFail(kit::LocationError::LocationUnknown);
    chooser->userLocationDidUpdate(kit::Location::at(39.9, 116.4));
    drain();
    EXPECT_EQ(searches().size(), asked);
}

TEST_F(ChooserTest, AFixInTimeStopsTheWait) {
    serve(pageOf(1, 3));
    open();
    locate();
    const auto asked = searches().size();
    // Twice the full wait passes after an accepted fix. A timer still running would fire in that
    // time, adding a search and the no-fix toast.
    advance(MainPlaceController::kLocateWait * 2);
    EXPECT_EQ(searches().size(), asked);
    EXPECT_EQ(toastShown(MainPlaceController::kNoFix), "");
}

TEST_F(ChooserTest, SearchesPromptAndCancel) {
    serve(pageOf(1, 3));
    open();
    locate();
    EXPECT_EQ(searches().back().queryValue("keyword"), "");
    EXPECT_EQ(rows(), 3);
    widget::writeShot(chooser->view(), "home-pitch-chooser");

    // An empty text sends nothing: the count stays at the 1 from locate(), and the hint is looked
    // for under the table.
    search("");
    EXPECT_EQ(searches().size(), 1u);
    EXPECT_TRUE(uitest::find(*chooser->tableview(), MainPlaceController::kEmptySearch));

    serve(std::vector<pitchtest::Pitch>{});
    // Leading blanks, an emoji and Chinese characters must arrive unchanged, so the keyword is
    // neither trimmed nor altered by encoding.
    search("  ⚽ 无此场");
    EXPECT_EQ(searches().back().queryValue("keyword"), "  ⚽ 无此场");
    EXPECT_TRUE(promptShown());
    EXPECT_FALSE(chooser->tableview()->superview());
    EXPECT_EQ(rows(), 0);
    widget::writeShot(chooser->view(), "home-pitch-chooser-prompt");

    // The table is back before the next search goes out.
    serve(uitest::Reply::dropped());
    // The reply is dropped, so no new rows arrive; the table's return therefore cannot depend on a
    // successful search.
    search("朝阳");
    EXPECT_FALSE(promptShown());
    EXPECT_TRUE(chooser->tableview()->superview());

    serve(pageOf(10, 2));
    // Cancel clears the bar and searches at once with an empty keyword, so the 2 pitches of the
    // unfiltered list appear.
    chooser->cancelButtonClicked(*chooser->MainSearchBar());
    EXPECT_EQ(searches().back().queryValue("keyword"), "");
    EXPECT_EQ(chooser->MainSearchBar()->text(), "");
    EXPECT_EQ(rows(), 2);
}

TEST_F(ChooserTest, LoadMorePastTheEndKeepsTheRowsAndAFailureAsksTheSamePage) {
    serve(pageOf(1, 20));
    open();
    locate();
    serve(std::vector<pitchtest::Pitch>{});
    // With one page of 20 loaded, the pull-up asks from 20. An empty answer is not counted as a
    // page: pageNum stays 1, so the next pull-up asks from 20 again.
    chooser->Footrush();
    EXPECT_EQ(searches().back().queryValue("start"), "20");
    EXPECT_TRUE(uitest::find(*chooser->view(), KivoraFeildManager::kEndOfList));
    EXPECT_EQ(rows(), 20);
    EXPECT_EQ(chooser->feildManager().pageNum(), 1);

    // A refusal leaves the page count alone as well. The third pull-up still sends 20, and its 5
    // pitches follow the 20 shown, making 25.
    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    chooser->Footrush();
    EXPECT_EQ(searches().back().queryValue("start"), "20");
    EXPECT_EQ(chooser->feildManager().pageNum(), 1);
    serve(pageOf(100, 5));
    chooser->Footrush();
    EXPECT_EQ(searches().back().queryValue("start"), "20");
    EXPECT_EQ(rows(), 25);
}

TEST_F(ChooserTest, ARowsPitchPageAnswersTheFormAndPopsBackAndAReturnAsksAgain) {
    serve(pageOf(1, 2));
    open();
    locate();
    // Section 0, row 1 is the second pitch; ids start at 1 here, so the page must carry id 2.
    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableview(), {0, 1}));
    advance(1);
    auto* page = dynamic_cast<PlaceDeliceController*>(nav().topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->modelpitch->pitchId, 2);

    // Back without a choice: the first page again.
    const auto before = searches().size();
    uitest::pop(nav());
    advance(1);
    EXPECT_EQ(searches().size(), before + 1);
    EXPECT_EQ(searches().back().queryValue("start"), "0");

    ASSERT_TRUE(uitest::ListDriver::selectRow(*chooser->tableview(), {0, 0}));
    advance(1);
    // Looked up anew because selecting pushes another page, and the old raw pointer belonged to
    // the one popped above.
    page = dynamic_cast<PlaceDeliceController*>(nav().topViewController());
    ASSERT_TRUE(page);
    // Confirming answers the form and pops past the chooser too, leaving the form on top. Row 0
    // holds pitch 1, so the answer reads "P1" with the id as the text "1".
    uitest::tap(*page->selsect);
    advance(1);
    EXPECT_EQ(nav().topViewController(), form.get());
    // The first visit ended without a choice, so there must be one answer, not two. The size is
    // asserted before answers[0] is read.
    ASSERT_EQ(form->answers.size(), 1u);
    EXPECT_EQ(form->answers[0].at("pitchname"), "P1");
    EXPECT_EQ(form->answers[0].at("homeFiledId"), "1");
}

// Starts its tests with the upload form already open: the empty first search puts up the prompt,
// and a tap on its upload button opens the form over the chooser.
class UploadFormTest : public ChooserTest {
protected:
    void SetUp() override {
        ChooserTest::SetUp();
        signIn();
        serve(std::vector<pitchtest::Pitch>{});
        open();
        locate();
        uitest::tap(chooser->noResultIntroBackView()->uploadButton());
        ASSERT_TRUE(chooser->alphaView());
        formView = chooser->alphaView();
    }
    // Sets the two required fields only; the others keep whatever they held.
    void fill(const std::string& name, const std::string& address) {
        formView->addtextField1().setText(name);
        formView->addtextField3().setText(address);
    }
    std::vector<uitest::RecordedRequest> uploads() { return requestsTo(kUpload); }
    // Shares ownership of the form, so it stays valid after the chooser lets go of it on cancel.
    std::shared_ptr<PitchUploadForm> formView;
};

TEST_F(UploadFormTest, NameAndAddressAreRequiredNameFirst) {
    EXPECT_TRUE(chooser->MainSearchBar()->isHidden());
    widget::writeShot(chooser->view(), "pitch-upload-form");
    struct Case {
        const char* name;
        const char* address;
        const char* toast;
    };
    // The first case pins the order: with both fields empty, the message about the name wins.
    for (const Case& c : {Case{"", "", "请输入场地名称"}, Case{"", "路1号", "请输入场地名称"}, Case{"新场", "", "请输入场地位置"}}) {
        fill(c.name, c.address);
        uitest::tap(formView->confirmButton());
        EXPECT_TRUE(uitest::find(*chooser->view(), c.toast)) << c.name << "|" << c.address;
        // Lets the toast go. The second case expects the same text as the first and would
        // otherwise find the old one.
        advance(3);
    }
    EXPECT_TRUE(uploads().empty());
    uitest::tap(formView->cancelButton());
    EXPECT_FALSE(chooser->alphaView());
    EXPECT_FALSE(chooser->MainSearchBar()->isHidden());
}

TEST_F(UploadFormTest, TheFieldsGoAsTypedAndTheThreeReplies) {
    struct Case {
        const char* what;
        uitest::Reply reply;
        // Null means no text is looked for, not that its absence is checked.
        const char* toast;
        bool alert;
    };
    // The accepted case has to stay last: its alert is dismissed only after the loop, and the
    // cases before it expect no alert.
    const std::vector<Case> cases = {
        {"refused", uitest::Reply::json(R"({"status":-1,"msg":"x"})"), "上传失败", false},
        {"dropped", uitest::Reply::dropped(), "上传失败", false},
        {"unreadable", uitest::Reply::json(R"({"msg":"ok"})"), "上传失败", false},
        {"other status", uitest::Reply::json(R"({"status":3})"), nullptr, false},
        {"accepted", uitest::Reply::json(R"({"status":0})"), nullptr, true},
    };
    // Three blanks pass as a name and are sent untrimmed; only the empty string is turned down.
    fill("   ", "朝阳公园南路1号");
    formView->addtextField2().setText("12");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server().route("POST", api(kUpload), c.reply);
        uitest::tap(formView->confirmButton());
        drain();
        if (c.toast) { EXPECT_TRUE(uitest::find(*chooser->view(), c.toast)); }
        EXPECT_EQ(uitest::visibleAlert() != nullptr, c.alert);
        // The form stays open after the accepted reply too; it closes only when the alert's button
        // is pressed.
        EXPECT_TRUE(chooser->alphaView());
        advance(3);
    }
    // The fields are not touched between the cases, so the last upload shows what was typed before
    // the loop.
    auto sent = uploads().back();
    EXPECT_EQ(sent.formValue("name"), "   ");
    EXPECT_EQ(sent.formValue("location"), "朝阳公园南路1号");
    EXPECT_EQ(sent.formValue("telphone"), "12");
    EXPECT_EQ(sent.formValue("price"), "");
    EXPECT_EQ(sent.formValue("des"), "");
    EXPECT_EQ(sent.formValue("uploaderTel"), "");
    EXPECT_EQ(sent.formValue("uploaderSeat"), "");
    EXPECT_EQ(uitest::visibleAlertMessage(), "场地上传成功，凯沃将尽快审核添加");
    uitest::pressAlertButton("确定");
    advance(1);
    EXPECT_FALSE(chooser->alphaView());
    EXPECT_FALSE(chooser->MainSearchBar()->isHidden());
}

TEST_F(UploadFormTest, PlaceholdersFollowTheTextAndTheNumberIsCopied) {
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel().alpha(), 1);
    uitest::focus(formView->priceTextView());
    uitest::type(formView->priceTextView(), "300元");
    // The two placeholders act separately: typing a price hides the first and leaves the second
    // visible.
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel().alpha(), 0);
    EXPECT_DOUBLE_EQ(formView->placeHolderLabel1().alpha(), 1);
    uitest::tap(formView->cancelButton());

    // Other text goes on the pasteboard first, so the number found there can only come from the
    // tap.
    ui::Pasteboard::general().setString("别的");
    uitest::tap(chooser->noResultIntroBackView()->qqButton());
    EXPECT_EQ(ui::Pasteboard::general().string(), NodataTableViewCell::supportQQ());
    EXPECT_TRUE(uitest::find(*chooser->view(), NodataTableViewCell::supportQQ() + " 已复制到剪切版"));
}

}  // namespace

namespace {

// A refresh or a new search that fails keeps the rows; the next pull-up goes on after the rows
// shown (same keyword) or asks the first page of the new one, never a page of one keyword under
// the rows of another.
TEST_F(ChooserTest, AFailedRefreshOrSearchLeavesThePullUpToTheRowsShown) {
    serve(pageOf(1, 20));
    open();
    locate();
    serve(pageOf(21, 20));
    chooser->Footrush();
    ASSERT_EQ(rows(), 40);
    serve(uitest::Reply::dropped());
    // The failed refresh keeps the 40 rows and the place in the list: the next pull-up sends 40,
    // and 20 more pitches make 60.
    chooser->Headresh();
    EXPECT_EQ(rows(), 40);
    serve(pageOf(41, 20));
    chooser->Footrush();
    EXPECT_EQ(searches().back().queryValue("start"), "40");
    EXPECT_EQ(rows(), 60);

    serve(uitest::Reply::json(R"({"status":-1,"msg":"服务器维护中"})"));
    // The 60 rows of the old keyword stay up after this failure. The next pull-up must therefore
    // ask the new keyword from 0 rather than 60.
    search("天坛");
    EXPECT_EQ(toastShown(chooser->serverResult()), chooser->serverResult());
    EXPECT_NE(chooser->serverResult(), KivoraFeildManager::kEmptyFirstPage);
    EXPECT_EQ(rows(), 60);
    advance(3);
    serve(pageOf(500, 3));
    chooser->Footrush();
    EXPECT_EQ(searches().back().queryValue("start"), "0");
    EXPECT_EQ(searches().back().queryValue("keyword"), "天坛");
    EXPECT_EQ(rows(), 3);
    // The 3 new pitches replaced the 60 old ones instead of joining them, so the first row is id
    // 500.
    EXPECT_EQ(chooser->feildManager().getSearchResultFeildAtIndex(0)->pitchId, 500);
}

// A failed first load leaves its text in the list, never the no-pitch prompt.
TEST_F(ChooserTest, AFailedFirstLoadLeavesItsTextInTheList) {
    serve(uitest::Reply::json("<html>500</html>", 500));
    open();
    locate();
    advance(3);  // the toast goes
    EXPECT_FALSE(promptShown());
    // This single row is the notice, which the cell cast below confirms.
    ASSERT_EQ(rows(), 1);
    auto cell = std::dynamic_pointer_cast<NodataTableViewCell>(chooser->tableview()->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->noticeLabel().text(), chooser->serverResult());
    serve(pageOf(1, 2));
    // A refresh recovers from the failed load: the 2 pitches take the notice's place, giving 2
    // rows and not 3.
    chooser->Headresh();
    EXPECT_EQ(rows(), 2);
}

}  // namespace
