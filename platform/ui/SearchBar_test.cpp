/*
 * Tests a search bar from the outside, by typing into its inner field and firing its cancel
 * button. The fixture attaches a recording delegate to a new bar for each test, and the first test
 * compares that record with what was typed and tapped. The others check the frames before and
 * after the cancel button appears, and its title under two locales.
 */
#include "ui/SearchBar.h"

#include <gtest/gtest.h>

#include "base/DeviceSettings.h"
#include "testing/InputDriver.h"
#include "testing/core/Fixture.h"
#include "ui/Button.h"
#include "ui/Make.h"
#include "ui/TextField.h"

namespace ui {
namespace {

// Keeps the callbacks as strings in order of arrival, so one comparison checks their content,
// order and number.
struct SearchLog : SearchBarDelegate {
    std::vector<std::string> calls;
    void textDidChange(SearchBar&, const std::string& text) override { calls.push_back("change " + text); }
    void searchButtonClicked(SearchBar& bar) override { calls.push_back("search " + bar.text()); }
    void cancelButtonClicked(SearchBar&) override { calls.push_back("cancel"); }
};

class SearchBarTest : public uitest::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        bar->setDelegate(log);
    }
    // Ends editing before the base fixture is torn down, so a test that began it does not leave it
    // open.
    void TearDown() override {
        bar->endEditing(true);
        Fixture::TearDown();
    }
    std::shared_ptr<SearchLog> log = std::make_shared<SearchLog>();
    std::shared_ptr<SearchBar> bar = make<SearchBar>(Rect{0, 0, 320, 44});
};

TEST_F(SearchBarTest, InnerFieldEditsReachTheBarsDelegate) {
    bar->setPlaceholder("\xE6\x90\x9C\xE7\xB4\xA2");
    EXPECT_EQ(bar->searchField().placeholder(), "\xE6\x90\x9C\xE7\xB4\xA2");
    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->isEditing());
    // Each letter gives a change with the whole text so far, and the newline gives a search
    // instead of a third change.
    uitest::type(bar->searchField(), "ab\n");
    bar->setShowsCancelButton(true);
    bar->cancelButton().sendActionsForControlEvents(ControlEvents::TouchUpInside);
    EXPECT_EQ(log->calls, (std::vector<std::string>{"change a", "change ab", "search ab", "cancel"}));
    bar->setText("");
    EXPECT_EQ(log->calls.size(), 4u) << "code is silent";
    EXPECT_EQ(bar->searchField().returnKeyType(), ReturnKeyType::Search);
}

TEST_F(SearchBarTest, CancelButtonMakesRoom) {
    // Both widths are read after a forced layout pass, so settled frames are compared.
    bar->layoutIfNeeded();
    const double wide = bar->searchField().frame().width();
    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    EXPECT_FALSE(bar->cancelButton().isHidden());
    EXPECT_LT(bar->searchField().frame().width(), wide);
    EXPECT_LE(bar->searchField().frame().maxX(), bar->cancelButton().frame().x());
}

TEST_F(SearchBarTest, CancelIsTitledInTheDevicesLanguage) {
    for (auto [locale, title] : {std::pair{"zh_CN", "取消"}, std::pair{"en_US", "Cancel"}}) {
        base::DeviceSettings::setLocale(locale);
        // A new bar is made after each locale change, so its title is chosen under that locale.
        auto other = make<SearchBar>(Rect{0, 0, 320, 44});
        EXPECT_EQ(other->cancelButton().titleForState(ControlState::Normal), title) << locale;
    }
}

}  // namespace
}  // namespace ui
