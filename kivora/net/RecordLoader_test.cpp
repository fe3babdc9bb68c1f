/*
 * Checks which face a RecordLoader asks for as loads start, succeed, fail or are superseded, and
 * that a pull-down header ends with its load. Each test plays the screen's part: it takes a ticket
 * from reload() and hands it to succeed() or fail(). What a failure shows depends on whether a
 * record was applied before it, so the tests vary the order of these calls.
 */
#include "kivora/net/RecordLoader.h"

#include <gtest/gtest.h>

#include "kit/KitTestFixture.h"
#include "kit/RefreshControl.h"
#include "ui/Make.h"
#include "ui/ScrollView.h"

namespace {

using RecordLoaderHeader = kit::KitTestFixture;

TEST(RecordLoader, ShowsLoadingThenTheRecordNeverABlankPage) {
    RecordLoader loader;
    EXPECT_EQ(loader.faceText(), "") << "nothing asked yet";
    const auto ticket = loader.reload();
    EXPECT_TRUE(loader.showsLoadingFace());
    EXPECT_EQ(loader.faceText(), RecordLoader::kLoadingText);
    EXPECT_TRUE(loader.succeed(ticket));
    EXPECT_TRUE(loader.hasRecord());
    EXPECT_FALSE(loader.showsLoadingFace());
    EXPECT_EQ(loader.faceText(), "");
    // A reload over the record shows the record, not the loading face.
    loader.reload();
    EXPECT_FALSE(loader.showsLoadingFace());
}

TEST(RecordLoader, AFailedFirstLoadShowsTheFailureFaceAndAReloadAsksAgain) {
    RecordLoader loader;
    auto ticket = loader.reload();
    EXPECT_TRUE(loader.fail(ticket, "服务器维护中"));
    EXPECT_TRUE(loader.showsFailureFace());
    EXPECT_FALSE(loader.hasRecord());
    EXPECT_EQ(loader.faceText(), "服务器维护中");
    ticket = loader.reload();
    EXPECT_EQ(loader.faceText(), RecordLoader::kLoadingText) << "asked again";
    // No message this time, so the text of the first failure must not come back.
    loader.fail(ticket);
    EXPECT_EQ(loader.faceText("加载失败"), "加载失败") << "no text of the server's: the screen's own";
    ticket = loader.reload();
    loader.succeed(ticket);
    EXPECT_FALSE(loader.failed());
    EXPECT_EQ(loader.faceText(), "");
}

TEST(RecordLoader, AFailedReloadOverARecordKeepsItAndSaysSo) {
    RecordLoader loader;
    loader.succeed(loader.reload());
    const auto ticket = loader.reload();
    loader.fail(ticket);
    EXPECT_TRUE(loader.failedOverRecord());
    EXPECT_TRUE(loader.hasRecord());
    EXPECT_FALSE(loader.showsFailureFace());
    EXPECT_EQ(loader.faceText(), "");
}

TEST(RecordLoader, ARecordThatIsNotThereIsAnAnswerNotARecordKeptByAFailure) {
    RecordLoader loader;
    // Passing false counts as a list of zero rows: the load is answered, but nothing is kept for a
    // later failure to stand over.
    loader.succeed(loader.reload(), false);
    EXPECT_FALSE(loader.hasRecord());
    EXPECT_FALSE(loader.failed());
    loader.fail(loader.reload());
    EXPECT_TRUE(loader.showsFailureFace());
}

TEST(RecordLoader, DropsTheReplyOfASupersededLoad) {
    RecordLoader loader;
    const auto old = loader.reload();
    const auto latest = loader.reload();
    EXPECT_FALSE(loader.succeed(old));
    EXPECT_FALSE(loader.fail(old));
    EXPECT_FALSE(loader.hasRecord());
    EXPECT_TRUE(loader.loading());
    EXPECT_TRUE(loader.succeed(latest));
    // Two dropped replies and one applied make three: a superseded reply is still counted.
    EXPECT_EQ(loader.replies(), 3);
}

TEST_F(RecordLoaderHeader, APullDownEndsWithItsLoadWhateverItsOutcome) {
    auto scroll = ui::make<ui::ScrollView>(ui::Rect{0, 0, 375, 600});
    scroll->setContentSize({375, 2000});
    auto header = kit::RefreshHeader::attach(*scroll, [] {});
    RecordLoader loader;
    loader.attach(header);
    // Failure runs first and success second on the same header and loader, so the second round
    // also shows the header can start again after a failed load.
    for (bool ok : {false, true}) {
        header->beginRefreshing();
        drain();
        ASSERT_TRUE(header->isRefreshing());
        const auto ticket = loader.reload();
        ok ? loader.succeed(ticket) : loader.fail(ticket);
        EXPECT_FALSE(header->isRefreshing()) << ok;
    }
    advance(2);
}

}  // namespace
