#include "kivora/app/dressesBookViewController.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kivora/app/DressesBookTableViewCell.h"
#include "kivora/common/NodataTableViewCell.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/ContactCapitainViewController.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "testing/NavigationDriver.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/Window.h"

namespace {

struct Player {
    const char* name;
    std::int64_t id;
    const char* image = "";
};

std::string reply(const std::vector<Player>& players) {
    nlohmann::json datas = nlohmann::json::array();
    for (const Player& p : players) datas.push_back({{"userName", p.name}, {"usersId", p.id}, {"userImage", p.image}});
    return nlohmann::json{{"status", 1}, {"datas", datas}}.dump();
}

}  // namespace

class DressesBookTest : public NetTestFixture {
protected:
    static constexpr const char* kPath = "apis/discover/getFollwedUsers";

    std::shared_ptr<dressesBookViewController> open(const std::vector<Player>& players) {
        return openWith(uitest::Reply::json(reply(players)));
    }
    std::shared_ptr<dressesBookViewController> openWith(uitest::Reply answer) {
        server().route("GET", api(kPath), std::move(answer));
        nav = std::make_shared<ui::NavigationController>(std::make_shared<BaseViewController>());
        window = std::make_shared<ui::Window>(ui::Screen::main().bounds());
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        auto book = std::make_shared<dressesBookViewController>();
        uitest::push(*nav, book);
        book->mainTableView->layoutIfNeeded();
        return book;
    }
    std::shared_ptr<DressesBookTableViewCell> cellAt(dressesBookViewController& book, ui::IndexPath path) {
        auto& table = *book.mainTableView;
        table.scrollToRow(path, ui::TableViewScrollPosition::Top, false);
        table.layoutIfNeeded();
        return std::dynamic_pointer_cast<DressesBookTableViewCell>(table.cellForRowAtIndexPath(path));
    }
    // The chat a tap on the row opened, or nullptr when it opened none; held here, as the pop
    // below releases the navigation's reference.
    std::shared_ptr<ContactCapitainViewController> tapRow(dressesBookViewController& book, ui::IndexPath path) {
        const auto before = nav->viewControllers().size();
        EXPECT_TRUE(uitest::ListDriver::selectRow(*book.mainTableView, path));
        uitest::settle(1);
        if (nav->viewControllers().size() == before) return nullptr;
        auto chat = std::dynamic_pointer_cast<ContactCapitainViewController>(nav->viewControllers().back());
        uitest::pop(*nav);
        return chat;
    }
    std::size_t loads() const {
        std::size_t n = 0;
        for (const auto& r : const_cast<DressesBookTest*>(this)->server().requests()) n += r.path == api(kPath);
        return n;
    }
    void search(dressesBookViewController& book, const std::string& text) {
        book.searchTextField->setText(text);
        ASSERT_TRUE(uitest::pressReturn(*book.searchTextField));
        book.mainTableView->layoutIfNeeded();
    }

    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(DressesBookTest, PlayersAreFiledUnderTheirInitialsWithAnIndexAndHeaders) {
    auto book = open({{"张三", 5}, {"李四", 6}, {"Anna", 7}, {"王五", 8}, {"刘备", 9}});
    EXPECT_EQ(book->title(), "通讯录");
    const std::vector<std::string> letters{"A", "L", "W", "Z"};
    EXPECT_EQ(book->indexArray, letters);
    EXPECT_EQ(book->sectionIndexTitles(*book->mainTableView), letters);
    ASSERT_EQ(book->mainTableView->numberOfSections(), 4);
    // Keys carry the digit of the reply position; 刘备 (LB4) sorts before 李四 (LS1).
    EXPECT_EQ(book->letterResultArr[1], (std::vector<std::string>{"刘备4", "李四1"}));

    auto header = book->viewForHeader(*book->mainTableView, 1);
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->frame().height(), 30);
    ASSERT_FALSE(header->subviews().empty());
    EXPECT_EQ(dynamic_cast<ui::Label&>(*header->subviews().front()).text(), "L");

    auto first = cellAt(*book, {1, 0});
    auto last = cellAt(*book, {1, 1});
    ASSERT_TRUE(first && last);
    EXPECT_EQ(first->nameLabel().text(), "刘备");
    EXPECT_EQ(last->nameLabel().text(), "李四");
    EXPECT_FALSE(first->cellLine().isHidden());
    EXPECT_TRUE(last->cellLine().isHidden()) << "the last row of a section";
    EXPECT_EQ(first->iconImageView().image(), ui::Image::named("icon_empty_team"));

    auto chat = tapRow(*book, {1, 1});
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->capitainID, 6);
    EXPECT_EQ(chat->capitainName, "李四");
}

TEST_F(DressesBookTest, NamesakesWithTheSameKeyEachOpenTheirOwnChat) {
    // Eleven players: the digits wrap, so the first and the eleventh share the key "王伟0".
    std::vector<Player> players{{"王伟", 101, "a.png"}};
    const char* others[] = {"Bo", "Cy", "Di", "Ed", "Fa", "Gu", "Hu", "Ib", "Jo"};
    for (std::int64_t i = 0; i < 9; ++i) players.push_back({others[i], 200 + i});
    players.push_back({"王伟", 111, "b.png"});
    auto book = open(players);
    ASSERT_EQ(book->dataMarr.size(), 11u);
    EXPECT_EQ(book->dataMarr[0]->userName, "王伟0");
    EXPECT_EQ(book->dataMarr[9]->userName, "Jo9");
    EXPECT_EQ(book->dataMarr[10]->userName, "王伟0");

    const int w = static_cast<int>(book->indexArray.size()) - 1;
    ASSERT_EQ(book->indexArray[w], "W");
    ASSERT_EQ(book->letterResultArr[w].size(), 2u);
    auto a = tapRow(*book, {w, 0});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->capitainID, 101);
    auto b = tapRow(*book, {w, 1});
    ASSERT_TRUE(b);
    EXPECT_EQ(b->capitainID, 111);
    EXPECT_EQ(b->capitainName, "王伟");
}

TEST_F(DressesBookTest, OnlyTheLastRowOfASectionHidesItsLineAcrossReloads) {
    auto book = open({{"Amy", 1}, {"Anna", 2}});
    auto lineHidden = [&](int row) { return cellAt(*book, {0, row})->cellLine().isHidden(); };
    EXPECT_FALSE(lineHidden(0));
    EXPECT_TRUE(lineHidden(1));
    // Anna's row moves out of the last place, Axel's moves into it.
    server().route("GET", api(kPath), uitest::Reply::json(reply({{"Amy", 1}, {"Anna", 2}, {"Axel", 3}})));
    book->cancleSearch();
    book->mainTableView->layoutIfNeeded();
    EXPECT_EQ(cellAt(*book, {0, 1})->nameLabel().text(), "Anna");
    EXPECT_FALSE(lineHidden(1));
    EXPECT_TRUE(lineHidden(2));
    // And back: a list one shorter makes Amy's row the last.
    server().route("GET", api(kPath), uitest::Reply::json(reply({{"Amy", 1}})));
    book->cancleSearch();
    book->mainTableView->layoutIfNeeded();
    EXPECT_TRUE(lineHidden(0));
}

TEST_F(DressesBookTest, ARowWithoutAnIdOpensNothing) {
    auto book = open({{"Anna", 0}});
    EXPECT_EQ(tapRow(*book, {0, 0}), nullptr);
}

TEST_F(DressesBookTest, SearchMatchesNamesIgnoringCaseAndNeverTheDigit) {
    auto book = open({{"Li Ming", 1}, {"王小明", 2}, {"Player3", 3}, {"Bob", 4}});
    struct Case {
        const char* text;
        std::vector<std::string> names;  // empty: the no-match row
    } cases[] = {
        {"li", {"Li Ming"}},
        {"明", {"王小明"}},
        {"L", {"Li Ming", "Player3"}},
        {"3", {"Player3"}},
        {"1", {}},  // the digit of Li Ming's key is not part of the name
        {"", {}},
        {"zz", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        search(*book, c.text);
        EXPECT_TRUE(book->isSearch);
        EXPECT_EQ(book->mainTableView->numberOfSections(), 1);
        EXPECT_TRUE(book->sectionIndexTitles(*book->mainTableView).empty());
        EXPECT_EQ(book->heightForHeader(*book->mainTableView, 0), 0);
        if (c.names.empty()) {
            ASSERT_EQ(book->mainTableView->numberOfRowsInSection(0), 1);
            auto empty = std::dynamic_pointer_cast<NodataTableViewCell>(
                book->mainTableView->cellForRowAtIndexPath({0, 0}));
            ASSERT_TRUE(empty);
            EXPECT_EQ(empty->noticeStr(), "亲，没有您要搜索的人哦~~");
            EXPECT_TRUE(empty->weChatBtn().isHidden());
            EXPECT_EQ(tapRow(*book, {0, 0}), nullptr);
            continue;
        }
        ASSERT_EQ(book->mainTableView->numberOfRowsInSection(0), static_cast<int>(c.names.size()));
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(cellAt(*book, {0, static_cast<int>(i)})->nameLabel().text(), c.names[i]);
    }
    search(*book, "ming");
    auto chat = tapRow(*book, {0, 0});
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->capitainID, 1);
    EXPECT_EQ(chat->capitainName, "Li Ming");
}

TEST_F(DressesBookTest, CancelLeavesTheSearchAndLoadsTheListAgain) {
    auto book = open({{"Anna", 1}, {"Bob", 2}});
    EXPECT_EQ(loads(), 1u);
    search(*book, "bob");
    ASSERT_EQ(book->searchMarr.size(), 1u);
    book->cancleSearch();
    EXPECT_FALSE(book->isSearch);
    EXPECT_TRUE(book->searchMarr.empty());
    EXPECT_EQ(book->searchTextField->text(), "");
    EXPECT_EQ(loads(), 2u) << "even when nothing changed";
    EXPECT_EQ(book->mainTableView->numberOfSections(), 2);
    advance(2);
    drain();
}

TEST_F(DressesBookTest, AnEmptyBookThenASearchSaysTheBookIsEmpty) {
    auto book = open({});
    EXPECT_EQ(book->mainTableView->numberOfSections(), 0);
    search(*book, "a");
    EXPECT_EQ(uitest::visibleAlertTitle(), "提示");
    EXPECT_EQ(uitest::visibleAlertMessage(), "亲的通讯录里还没有好友，请去发现中关注球员吧~~");
    EXPECT_EQ(uitest::visibleAlertButtons(), (std::vector<std::string>{"ok"}));
    EXPECT_TRUE(uitest::pressAlertButton("ok"));
    advance(2);
    drain();
}

TEST_F(DressesBookTest, AFailedLoadSaysSoAndASearchNeverCallsTheBookEmpty) {
    for (auto bad : {uitest::Reply::dropped(), uitest::Reply::json(R"({"status":-1,"msg":"请先登录"})"),
                     uitest::Reply::json(R"({"status":1,"datas":"x"})")}) {
        auto book = openWith(bad);
        const std::string text = book->loader().failureText();
        SCOPED_TRACE(text);
        EXPECT_TRUE(book->loader().showsFailureFace());
        ASSERT_EQ(book->mainTableView->numberOfSections(), 1);
        auto row = std::dynamic_pointer_cast<NodataTableViewCell>(
            book->mainTableView->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
        ASSERT_TRUE(row);
        EXPECT_EQ(row->noticeStr(), text);
        search(*book, "a");
        EXPECT_EQ(uitest::visibleAlertMessage(), text);
        EXPECT_TRUE(uitest::pressAlertButton("ok"));
        advance(2);
        drain();
    }
}

TEST_F(DressesBookTest, AFailedReadAfterACancelledSearchKeepsTheBook) {
    auto book = open({{"Anna", 1}, {"Bob", 2}});
    search(*book, "bob");
    server().route("GET", api(kPath), uitest::Reply::json("<html>502</html>", 502));
    book->cancleSearch();
    EXPECT_EQ(book->dataMarr.size(), 2u);
    EXPECT_EQ(book->mainTableView->numberOfSections(), 2);
    EXPECT_TRUE(book->loader().failed());
    advance(2);
    drain();
}

TEST_F(DressesBookTest, RepliesOfTheWrongShapeListNothing) {
    const char* bodies[] = {"not json", R"({"datas":{"a":1}})", R"([1,2])",
                            R"({"datas":[1,"x",{"usersId":"12","userName":7}]})"};
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        server().route("GET", api(kPath), uitest::Reply::json(body));
        auto book = std::make_shared<dressesBookViewController>();
        book->view();
        if (std::string(body).find("usersId") == std::string::npos) {
            EXPECT_TRUE(book->dataMarr.empty());
        } else {
            // Entries that are no records are left out; a numeric name is shown as its digits.
            ASSERT_EQ(book->dataMarr.size(), 1u);
            EXPECT_EQ(book->dataMarr[0]->usersId, 12);
            EXPECT_EQ(book->dataMarr[0]->userName, "70");
        }
    }
}
