/*
 * Drives the empty-list row through a real table view instead of building it alone, so dequeuing,
 * layout and button taps take part. EmptyList serves one row, lets the test adjust it through
 * `configure` and records it in `served`. The fixture connects that source to a table inside
 * `root`, and tests call reload() before they read `served`. The pasteboard and the process
 * environment are shared state, so the fixture clears the pasteboard around each test and removes
 * the QQ override afterwards.
 */
#include "kivora/common/NodataTableViewCell.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "kit/ProgressOverlay.h"
#include "testing/UIDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Make.h"
#include "ui/Pasteboard.h"
#include "ui/TableView.h"

namespace {

// One empty-list row; `configure` is what the screen does with the row it gets.
struct EmptyList : ui::TableViewDataSource {
    // Runs after the row is obtained and before the table receives it. When empty, the row is
    // served untouched, which the reuse test relies on.
    std::function<void(NodataTableViewCell&)> configure;
    // Raw pointers that own nothing, in serving order; back() is the row from the latest request.
    // They stay usable only while something else keeps the row alive.
    std::vector<NodataTableViewCell*> served;
    int numberOfSections(ui::TableView&) override { return 1; }
    int numberOfRows(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath&) override {
        auto cell = NodataTableViewCell::cellWithTabelView(table);
        if (configure) configure(*cell);
        served.push_back(cell.get());
        return cell;
    }
};

class NodataTableViewCellTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        ui::Pasteboard::general().clear();
        root->addSubview(table);
        table->setRowHeight(120);
        table->setDataSource(source);
    }
    void TearDown() override {
        // Done here and not at the end of the test body, because a failed ASSERT returns early and
        // would leave the override set for later tests.
        unsetenv("KIVORA_SUPPORT_QQ");
        ui::Pasteboard::general().clear();
        Fixture::TearDown();
    }
    void reload() {
        table->reloadData();
        // Tests read `served` and the frames straight after this call, so layout is forced now.
        root->layoutIfNeeded();
    }
    kit::ProgressOverlay* toastOn(ui::View& view) {
        // Looks at direct subviews only, which is enough for a toast placed on the row itself;
        // null means no toast is showing.
        for (const auto& sub : view.subviews())
            if (auto* overlay = dynamic_cast<kit::ProgressOverlay*>(sub.get())) return overlay;
        return nullptr;
    }

    std::shared_ptr<ui::View> root = ui::make<ui::View>(ui::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::TableView> table = ui::make<ui::TableView>(ui::Rect{0, 0, 320, 480}, ui::TableViewStyle::Plain);
    std::shared_ptr<EmptyList> source = std::make_shared<EmptyList>();
};

TEST_F(NodataTableViewCellTest, ANewRowHasNoSelectionLookAndItsIdentifier) {
    reload();
    ASSERT_EQ(source->served.size(), 1u);
    auto* cell = source->served[0];
    EXPECT_EQ(cell->reuseIdentifier(), "noDataCellID");
    EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
    EXPECT_FALSE(cell->weChatBtn().isHidden()) << "the buttons show until a screen hides them";
    EXPECT_FALSE(cell->qqBtn().isHidden());
}

TEST_F(NodataTableViewCellTest, TheNoticeShowsAndTheFlagHidesBothButtonsUntilCleared) {
    source->configure = [](NodataTableViewCell& cell) {
        cell.setNoticeStr("没有您的新消息！");
        cell.setIsShowQQAndWechat(true);
    };
    reload();
    auto* cell = source->served.back();
    EXPECT_EQ(cell->noticeStr(), "没有您的新消息！");
    EXPECT_EQ(cell->noticeLabel().text(), "没有您的新消息！");
    EXPECT_TRUE(cell->weChatBtn().isHidden());
    EXPECT_TRUE(cell->qqBtn().isHidden());
    // Laid out inside the row: the notice alone while the buttons are hidden, else above them.
    EXPECT_EQ(cell->noticeLabel().frame().height(), cell->contentView().bounds().height());
    cell->setIsShowQQAndWechat(false);
    root->layoutIfNeeded();
    EXPECT_FALSE(cell->weChatBtn().isHidden());
    EXPECT_FALSE(cell->qqBtn().isHidden());
    EXPECT_TRUE(cell->contentView().bounds().contains(cell->noticeLabel().frame()));
    EXPECT_LE(cell->noticeLabel().frame().maxY(), cell->weChatBtn().frame().y());
    EXPECT_TRUE(cell->contentView().bounds().contains(cell->qqBtn().frame()));
    EXPECT_FALSE(cell->weChatBtn().frame().intersects(cell->qqBtn().frame()));
}

TEST_F(NodataTableViewCellTest, AReusedRowKeepsWhatItWasLastGiven) {
    source->configure = [](NodataTableViewCell& cell) {
        cell.setNoticeStr("网络很慢，请重新加载");
        cell.setIsShowQQAndWechat(true);
    };
    reload();
    auto* first = source->served.back();
    // The second reload sets nothing, so the text and flag found afterwards can only be left over
    // from the first.
    source->configure = nullptr;
    reload();
    auto* again = source->served.back();
    EXPECT_EQ(again, first) << "the row came back from the reuse queue";
    EXPECT_EQ(again->noticeLabel().text(), "网络很慢，请重新加载");
    EXPECT_TRUE(again->isShowQQAndWechat());
    EXPECT_TRUE(again->qqBtn().isHidden());
}

TEST_F(NodataTableViewCellTest, ACopyButtonReplacesThePasteboardAndSaysSoInAToast) {
    struct Case {
        std::string qq;
        bool detail;  // the message is 18 units or longer
    };
    // The copied message adds a blank and seven characters to the number. Nine digits give 17
    // units, which stay in the toast's main label; ten give 18, which move to the details label,
    // so the pair sits on either side of the limit.
    for (const Case& c : {Case{"123456789", false}, Case{"1234567890", true}}) {
        SCOPED_TRACE(c.qq);
        setenv("KIVORA_SUPPORT_QQ", c.qq.c_str(), 1);
        // Starting from other content makes the later comparison prove that the tap replaced it.
        ui::Pasteboard::general().setString("something else");
        reload();
        auto* cell = source->served.back();
        uitest::tap(cell->qqBtn());
        EXPECT_EQ(ui::Pasteboard::general().string(), c.qq);
        auto* toast = toastOn(*cell);
        ASSERT_NE(toast, nullptr);
        const std::string message = c.qq + " 已复制到剪切版";
        EXPECT_EQ(toast->labelText(), c.detail ? "" : message);
        EXPECT_EQ(toast->detailsLabelText(), c.detail ? message : "");
        // The toast has to be gone before the next case, or toastOn() could find the old one on a
        // reused row.
        advance(3);
        EXPECT_EQ(toastOn(*cell), nullptr);
    }

    reload();
    auto* cell = source->served.back();
    uitest::tap(cell->weChatBtn());
    // Compared with the accessor and not a literal, so the check holds whatever contact is
    // configured.
    EXPECT_EQ(ui::Pasteboard::general().string(), NodataTableViewCell::supportChatId());
}

}  // namespace
