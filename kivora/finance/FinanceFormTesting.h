#pragma once
// The finance item form's tests: a form of a mode pushed over the stack with a pool of three
// members, and the taps a user makes on it and on its member chooser.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "kivora/common/KivoraProgressHud.h"
#include "kivora/common/KivoraScrollView.h"
#include "kivora/finance/FinanceScreenTesting.h"
#include "kivora/finance/KivoraCreateNewFinanceUnitViewController.h"
#include "kivora/finance/KivoraFinanceAllMemberListPopView.h"
#include "kivora/model/KivoraFeeListMember.h"
#include "kivora/player/KivoraPlayerTableCell.h"
#include "testing/InputDriver.h"
#include "testing/ListDriver.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace finance_test {

class FinanceFormTest : public FinanceScreenTest {
protected:
    using Form = KivoraCreateNewFinanceUnitViewController;
    using PopUp = KivoraFinanceAllMemberListPopView;
    using Member = Form::Member;
    static constexpr std::int64_t kItem = 703;

    static std::vector<Member> pool(std::initializer_list<const char*> names = {"王磊", "刘洋", "赵强"}) {
        std::vector<Member> members;
        std::int64_t id = 1001;
        for (const char* name : names) {
            auto m = std::make_shared<KivoraFeeListMember>();
            m->userId = id++;
            m->name = name;
            m->amount = "0";
            m->state = 1;
            members.push_back(m);
        }
        return members;
    }

    std::shared_ptr<Form> open(Form::Mode mode, std::vector<Member> members = pool()) {
        std::shared_ptr<Form> form;
        if (mode == Form::Mode::NewIncome) form = Form::initCreateNewInComeUnitViewControllerWithTeamId(kTeam);
        else if (mode == Form::Mode::NewExpense) form = Form::initCreateNewOutComeUnitViewControllerWithTeamId(kTeam);
        else form = Form::initEditCurrentInComeUnitViewControllerWithTeamId(kTeam, kItem);
        form->setAllMemberList(std::move(members));
        uitest::push(*nav, form);
        drain();
        if (mode == Form::Mode::AddToFeeItem) waitForOverlay(*form);
        return form;
    }
    void waitForOverlay(Form& form) {
        ASSERT_TRUE(advanceUntil([&] { return !form.progressHud()->isShowing(); }));
        advance(0.5);
    }
    // A fee item of the team with its people, as the server sends it.
    static std::string itemReply(const nlohmann::json& feeList, const std::string& average = "50") {
        return nlohmann::json{{"status", 1},
                              {"msg", ""},
                              {"data",
                               {{"id", kItem}, {"type", 0}, {"description", "五月队费"}, {"amount", 250},
                                {"average", average}, {"date", "2016-05-28 09:00:00"}, {"feeList", feeList}}}}
            .dump();
    }
    static nlohmann::json person(std::int64_t userId, const std::string& name, int state, const std::string& amount) {
        return {{"id", userId + 8000}, {"userId", userId}, {"name", name}, {"amount", amount}, {"state", state}};
    }

    void choose(Form& form, const char* option) {
        uitest::tap(*form.categoryLabel());
        advance(0.3);
        ASSERT_NE(form.categoryChooser(), nullptr);
        ASSERT_NE(uitest::tap(*uitest::find(*form.categoryChooser(), option)), nullptr) << option;
        advance(0.3);
    }
    void typeInto(ui::TextField& field, const std::string& text) {
        uitest::focus(field);
        uitest::type(field, text);
        uitest::endEditing(field);
        drain();
    }
    // The add area of a header: 10000 and 10001 members, 20000 and 20001 others.
    void tapAdd(Form& form, int tag) {
        // Its header brought into the scroll view's sight first, as a finger would.
        const int section = tag == Form::kAddPaidMemberTag ? 0 : tag == Form::kAddPaidStrangerTag ? 1
                            : tag == Form::kAddUnpaidMemberTag ? 2 : 3;
        auto& scroll = *form.scrollView();
        const double top = form.memberTable()->frame().origin.y + form.memberTable()->rectForHeaderInSection(section).origin.y;
        const double most = std::max(0.0, scroll.contentSize().height - scroll.frame().size.height);
        uitest::ListDriver::scrollTo(scroll, {0, std::clamp(top - 100, 0.0, most)});
        drain();
        ui::View* area = form.memberTable()->viewWithTag(tag);
        ASSERT_NE(area, nullptr) << tag;
        ui::View* hit = uitest::tap(*area);
        ASSERT_NE(hit, nullptr) << tag << uitest::dump(*area);
        advance(0.3);
    }
    PopUp& popUp(Form& form) { return *form.memberPopUp(); }
    // Ticks the pool rows by position, then "添加".
    void addMembers(Form& form, int tag, std::initializer_list<int> rows) {
        tapAdd(form, tag);
        ASSERT_NE(form.memberPopUp(), nullptr);
        for (int r : rows) uitest::ListDriver::selectRow(*popUp(form).memberListTableView(), ui::IndexPath::forRow(r, 0));
        tapButton(popUp(form).tableBackView(), PopUp::kAddTitle);
        advance(0.3);
    }
    void addStranger(Form& form, int tag, const std::string& name) {
        tapAdd(form, tag);
        ASSERT_NE(form.memberPopUp(), nullptr);
        typeInto(*popUp(form).nameField(), name);
        tapButton(popUp(form).tableBackView(), PopUp::kConfirmTitle);
        advance(0.3);
    }
    static void tapButton(ui::View& root, const std::string& title) {
        ui::View* button = uitest::find(root, title);
        ASSERT_NE(button, nullptr) << title;
        uitest::tap(*button);
    }
    // The row of the member table as drawn now.
    static std::shared_ptr<KivoraPlayerTableCell> row(Form& form, int section, int r) {
        return std::dynamic_pointer_cast<KivoraPlayerTableCell>(
            form.memberTable()->cellForRowAtIndexPath(ui::IndexPath::forRow(r, section)));
    }
    static std::string label(ui::View& root, const std::string& prefix) {
        std::string found;
        uitest::forEachView(root, [&](ui::View& v) {
            const std::string text = uitest::textOf(v);
            if (found.empty() && text.rfind(prefix, 0) == 0) found = text;
        });
        return found;
    }
    static std::vector<std::string> names(const std::vector<Member>& list) {
        std::vector<std::string> out;
        for (const auto& m : list) out.push_back(m->name.value_or(""));
        return out;
    }
    void confirm(Form& form) {
        uitest::tap(*form.confirmButton());
        drain();
    }
    // Until the call to the path was answered and the overlay is gone.
    void waitForCall(Form& form, const std::string& method, const std::string& path, std::size_t n = 1) {
        ASSERT_TRUE(advanceUntil([&] { return server().requestsTo(method, path).size() >= n && !form.progressHud()->isShowing(); }))
            << method << " " << path;
        // The overlay fades before its completion runs.
        advance(0.3);
    }
    std::optional<uitest::RecordedRequest> last(const std::string& method, const std::string& path) {
        std::optional<uitest::RecordedRequest> found;
        for (auto& r : server().requests())
            if (r.method == method && r.path == path) found = r;
        return found;
    }
};

}  // namespace finance_test
