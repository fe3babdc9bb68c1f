/*
 * Puts the team card and the statistics view on screen together and logs what they report. A test
 * builds a record with team and person, sets the logged-in user with viewer, and calls show, which
 * makes a fresh table whose rows come from Host. Host links both views to the fixture's Owner, so
 * a tap ends up as a string in Owner::calls. The accessors card and stats work after show, once
 * the table has asked for its rows.
 */
#pragma once
// Tests of the team-page card and the statistics view: both rows hosted in a two-row table as
// the team page hosts them, records built in code, owners that record what they are told.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/UserDefaults.h"
#include "base/WallClock.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/model/ModelTeam.h"
#include "kivora/model/ModelTeamPlayer.h"
#include "kivora/model/ModelUser.h"
#include "kivora/model/WrapperTeamAllInfo.h"
#include "kivora/net/NetTestFixture.h"
#include "kivora/team/TeamCell_1.h"
#include "kivora/team/TeamCell_3.h"
#include "kivora/team/TeamDetailView.h"
#include "kivora/team/TeamDetailViewDelegate.h"
#include "kivora/team/TeamView.h"
#include "kivora/team/TeamViewDelegate.h"
#include "ui/ImageView.h"
#include "ui/Make.h"
#include "ui/TableView.h"
#include "ui/Window.h"

namespace teamtest {

// Records every callback of both views, in order.
struct Owner : TeamViewDelegate, TeamDetailViewDelegate {
    // One short string per callback, with the id or slot appended where there is one, so a test
    // can compare the whole sequence at once.
    std::vector<std::string> calls;
    // The image the logo held at the latest teamClick; it stays null until then.
    std::shared_ptr<ui::Image> logoPicture;
    void teamClick(ui::ImageView& logo) override {
        logoPicture = logo.image();
        calls.push_back("team");
    }
    void capTainImageViewClick(const std::string& id) override { calls.push_back("person " + id); }
    void managerDeleteBtnClicked(int slot) override { calls.push_back("slot " + std::to_string(slot)); }
    void followTeam(const std::string& id) override { calls.push_back("follow " + id); }
    void unFollowTeam(const std::string& id) override { calls.push_back("unfollow " + id); }
    void teamShareClicked() override { calls.push_back("share"); }
    void applyButtonClicked() override { calls.push_back("apply"); }
    void iconCilck() override { calls.push_back("coins"); }
    void scoreLableGestureRecognizer() override { calls.push_back("goals"); }
    void winProgressGestureRecognizer() override { calls.push_back("record"); }
};

// Without a name the person is called after the id, so person(31) is "球员31" and people with
// different ids can be told apart.
inline std::shared_ptr<ModelTeamPlayer> person(std::int64_t id, const std::string& name = "") {
    auto p = std::make_shared<ModelTeamPlayer>();
    p->usersId = id;
    p->userName = name.empty() ? "球员" + std::to_string(id) : name;
    return p;
}

// A birthday `years` and a half ago, so whole years never depend on today's date.
inline base::Date bornYearsAgo(int years) {
    using namespace std::chrono;
    // For 20 years this is 7305 + 182 = 7487 days, about half a year past the 20th birthday. Leap
    // days shift that by a day or so, far too little to reach a birthday on either side.
    const auto days = static_cast<long>(years * 365.25 + 182);
    return time_point_cast<base::Date::duration>(base::now() - hours(24 * days));
}

// Fills in the id and name alone; the rest keeps the defaults of its types until the test sets it.
inline std::shared_ptr<WrapperTeamAllInfo> team(std::int64_t id, const std::string& name = "星河FC") {
    auto info = std::make_shared<WrapperTeamAllInfo>();
    info->teamInfo = std::make_shared<ModelTeam>();
    info->teamInfo->teamId = id;
    info->teamInfo->teamName = name;
    return info;
}

// Hosts the card and the statistics view in a two-row table, as the team page does.
class Host : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::shared_ptr<WrapperTeamAllInfo> model;
    std::int64_t sourceVC = 0;
    bool fromAttention = false;
    // Weak, so the host does not keep the owner alive; the fixture holds the strong reference.
    std::weak_ptr<Owner> owner;
    // The cells made last, kept so that a test can reach the views inside them. Both are null
    // until the table has asked for its rows.
    std::shared_ptr<TeamCell_1> card;
    std::shared_ptr<TeamCell_3> stats;

    int numberOfRows(ui::TableView&, int) override { return 2; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath& path) override {
        if (path.row == 0) {
            // The attention form takes no follow state, while the other form takes it from the
            // record, or 0 when there is no record.
            card = fromAttention ? TeamCell_1::initWithStyle(ui::TableViewCellStyle::Default,
                                                             TeamCell_1::kReuseIdentifier, model, true)
                                 : TeamCell_1::initWithStyle(ui::TableViewCellStyle::Default,
                                                             TeamCell_1::kReuseIdentifier, model, sourceVC,
                                                             model ? model->isFollow : 0);
            // Building the cell has already created its header, so the delegate can be attached
            // straight away. If the owner is gone, lock gives null and the card simply has no
            // delegate.
            card->header()->setDelegate(std::weak_ptr<TeamViewDelegate>(owner.lock()));
            return card;
        }
        stats = TeamCell_3::initWithStyle(ui::TableViewCellStyle::Default, TeamCell_3::kReuseIdentifier, model);
        stats->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        stats->contentView().setBackgroundColor(widget::colors::kBackground);
        stats->detailView()->setDelegate(std::weak_ptr<TeamDetailViewDelegate>(owner.lock()));
        return stats;
    }
    std::optional<double> heightForRow(ui::TableView&, const ui::IndexPath& path) override {
        // The card's height depends on the record, so it is computed from the same model the cell
        // gets. The 492 points hold the 480-point statistics view and leave 12 below it.
        return path.row == 0 ? TeamView::detailCardHeight(model.get()) : 492.0;
    }
};

class TeamCardFixture : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // Tall enough that both rows are on screen whole.
        window = ui::make<ui::Window>(ui::Rect{0, 0, 375, 1800});
        window->makeKeyAndVisible();
        owner = std::make_shared<Owner>();
        host = std::make_shared<Host>();
        host->owner = owner;
    }
    // The table leaves the window and is released before the host, its data source and delegate,
    // and before the window it was shown in.
    void TearDown() override {
        if (table) table->removeFromSuperview();
        table.reset();
        host.reset();
        window.reset();
        NetTestFixture::TearDown();
    }

    // The viewer, with `mainTeam` as main team (0: none) and the captain's flag when `captain`.
    void viewer(std::int64_t mainTeam, bool captain = false) {
        auto user = std::make_shared<ModelUser>();
        user->usersId = 13;
        // A team object is set even for id 0, so code that reads the main team's id through the
        // instance finds an object there.
        auto main = std::make_shared<ModelTeam>();
        main->teamId = mainTeam;
        user->userBelongToMainTeam = mainTeam;
        user->setTeamUserBelongToMainTeamInstance(main);
        // Saved once all the fields are set, so the stored user includes the main team.
        user->save();
        base::UserDefaults::standard().setString("isCaptain", captain ? "1" : "0");
    }

    // Builds the table for `model` and lays both rows out.
    void show(std::shared_ptr<WrapperTeamAllInfo> model) {
        // The earlier table and cells are dropped first, so a second show cannot leave card() or
        // stats() pointing at views of the previous record.
        if (table) table->removeFromSuperview();
        host->model = std::move(model);
        host->card.reset();
        host->stats.reset();
        table = ui::make<ui::TableView>(window->bounds(), ui::TableViewStyle::Plain);
        table->setBackgroundColor(widget::colors::kBackground);
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(host));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(host));
        window->addSubview(table);
        // Data source and delegate are connected by now, so the reload can ask the host for rows.
        // The layout that follows creates the cells, and the 1800-point window has room for both.
        table->reloadData();
        table->layoutIfNeeded();
        drain();
    }

    // Requires an earlier show: the cell pointer is dereferenced without a check.
    TeamView& card() { return *host->card->header(); }
    TeamDetailView& stats() { return *host->stats->detailView(); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Owner> owner;
    std::shared_ptr<Host> host;
    std::shared_ptr<ui::TableView> table;
};

}  // namespace teamtest
