/*
 * Prepares the process-wide state that score tests depend on and gives them short ways to fill and
 * read it. A test usually makes a match with matchWith, copies its players into the store with
 * fill, adds entries by player and kind index, and then opens a page or builds a row. The static
 * helpers work directly on the shared store, so what they add stays until the next clear.
 */
#pragma once
// The score pages' tests: a window with a stack, the shared store emptied around each test, and
// matches and players made to order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kit/Services.h"
#include "kivora/base/BaseViewController.h"
#include "kit/StandInAnalytics.h"
#include "kivora/match/PlayerBoxScoreManager.h"
#include "kivora/model/MatchPlayerModel.h"
#include "kivora/model/ModelMatch.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/NavigationDriver.h"
#include "testing/UIDriver.h"
#include "ui/Make.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

class ScoreEntryTest : public NetTestFixture {
protected:
    void SetUp() override {
        NetTestFixture::SetUp();
        // The store outlives a test, and records left in it would shift the player indexes of the
        // next one.
        PlayerBoxScoreManager::ShareTaskManager().clear();
        window = ui::make<ui::Window>();
        nav = ui::make<ui::NavigationController>(ui::make<BaseViewController>());
        nav->navigationBar().setTranslucent(false);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        drain();
        // Comes last, so that events recorded while the first page appears are not in the list a
        // test reads.
        kit::Services::standInAnalytics().reset();
    }
    void TearDown() override {
        // The pages are let go and drain has run before the store is cleared, so work they left
        // behind does not meet an emptied list.
        nav.reset();
        window.reset();
        drain();
        PlayerBoxScoreManager::ShareTaskManager().clear();
        NetTestFixture::TearDown();
    }

    struct Player {
        std::string name;
        std::int64_t id;
    };
    // The default match id 15 and the fixed team id 3 are there for tests that do not care about
    // them; players keep the order given.
    static std::shared_ptr<ModelMatch> matchWith(const std::vector<Player>& players, std::int64_t matchId = 15) {
        auto m = std::make_shared<ModelMatch>();
        m->matchId = matchId;
        m->teamA = 3;
        for (const auto& p : players) {
            auto mp = std::make_shared<MatchPlayerModel>();
            mp->userName = p.name;
            mp->usersId = p.id;
            m->playerMarr().push_back(mp);
        }
        return m;
    }
    // As the score sheet fills it: one record per player of the match.
    static PlayerBoxScoreManager& fill(const std::shared_ptr<ModelMatch>& match) {
        auto& store = PlayerBoxScoreManager::ShareTaskManager();
        // Appends, so a second fill in the same test does not replace the first: after two
        // players, the next match's first player is at index 2.
        store.appendPlayersOf(*match);
        return store;
    }
    // at() throws when there is no such record. The reference holds while the store keeps the
    // record, even if more players are appended, since the vector moves only the pointers.
    static PlayerBoxScoreModel& player(std::size_t i) { return *PlayerBoxScoreManager::ShareTaskManager().playerMarr().at(i); }
    static void addEntries(std::size_t playerIndex, int kind, const std::vector<std::string>& minutes) {
        for (const auto& m : minutes) {
            // Each minute gets its own entry object, so changing one later does not alter another.
            auto e = std::make_shared<scoreOrCardOrAssModel>();
            e->time = m;
            // The lookup is the store's own, so a kind outside 0 to 5 adds to the own goals.
            PlayerBoxScoreManager::entries(player(playerIndex), kind).push_back(e);
        }
    }
    static std::vector<std::string> minutes(std::size_t playerIndex, int kind) {
        std::vector<std::string> out;
        for (const auto& e : PlayerBoxScoreManager::entries(player(playerIndex), kind)) out.push_back(e->time);
        return out;
    }
    void open(const std::shared_ptr<ui::ViewController>& screen) {
        // The drain after the push lets pending work finish before the test looks at the page.
        uitest::push(*nav, screen);
        drain();
    }
    static std::vector<std::string> analyticsIds() {
        std::vector<std::string> ids;
        for (const auto& e : kit::Services::standInAnalytics().events()) ids.push_back(e.id);
        return ids;
    }
    bool shows(ui::ViewController& screen, const std::string& text) { return uitest::find(*screen.view(), text); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::NavigationController> nav;
};
