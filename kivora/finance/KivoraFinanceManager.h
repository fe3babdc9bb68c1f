#pragma once
// The lists the finance screens show: a team's units page by page with the summary of the last
// reply, grouped by month and filtered into fee items and outstanding units; the user's own fees;
// the team's arrears list and the reminder to the people ticked on it.
//
// Loads block on the manager's request controller; run them off the main thread. A load decodes
// its page aside and swaps it in under the one mutex every operation takes, so the getters may be
// read on the main thread while a load runs. Each list is paged by a list loader of its own: a
// first page supersedes a load still on the way (its reply is then dropped), a next page is not
// asked while another load of the list is on the way, and a failed page leaves rows and counter
// as they were. An element that is no record, or whose id is no number, is skipped; a list of
// another type, or one of which nothing maps, is a failed load. The team and outstanding groupings are addressed
// from table section 1 (section 0 is the overview's header), the fee-item grouping from 0.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "kivora/finance/FinanceMonthGrouping.h"
#include "kivora/net/ListLoader.h"

class KivoraFeeListMember;
class KivoraFinanceUnitModel;
class KivoraMyFundUnitModel;
class KivoraRequestController;
class KivoraTeamFinanceDetailModel;

class KivoraFinanceManager {
public:
    static constexpr int kPageSize = 20;
    static constexpr const char* kLoaded = "0";
    static constexpr const char* kEmptyFirstPage = "-1";
    static constexpr const char* kEndOfList = "列表加载完成";
    static constexpr const char* kFallbackFailure = "请求失败，请稍后再试";
    static constexpr const char* kNobodyTicked = "没有选择球员哦";
    // Nothing was asked (a load of the list was on its way), or the reply was superseded: the
    // caller shows nothing.
    static constexpr const char* kNothingAsked = "";

    using Unit = std::shared_ptr<KivoraFinanceUnitModel>;
    using Member = std::shared_ptr<KivoraFeeListMember>;
    using MyFee = std::shared_ptr<KivoraMyFundUnitModel>;

    // One decoded team reply: the summary and its units grouped by month.
    struct TeamPage {
        std::shared_ptr<KivoraTeamFinanceDetailModel> summary;
        std::vector<Unit> units;
        FinanceMonthGrouping grouping;
    };
    static TeamPage decodeTeamPage(const nlohmann::json& reply);
    // The same, moving the texts out of a reply read for this page alone.
    static TeamPage decodeTeamPage(nlohmann::json&& reply);

    KivoraFinanceManager();
    ~KivoraFinanceManager();
    KivoraFinanceManager(const KivoraFinanceManager&) = delete;
    KivoraFinanceManager& operator=(const KivoraFinanceManager&) = delete;

    // "0", "-1", "列表加载完成", kNothingAsked or a failure text. A failed load changes no list
    // and leaves pageNum where it was; a later page that comes back empty leaves it advanced.
    std::string refreshTeamFiananceUnitWithTeamId(std::int64_t teamId);
    std::string loadMoreTeamFinanceUnitWthTeamId(std::int64_t teamId);
    // The same in three steps, for a screen that reads the outcome where it applies the page: the
    // ticket (nothing when none is asked), the blocking fetch that touches no list, the apply.
    struct TeamReply {
        std::optional<TeamPage> page;  // nothing: the load failed
        std::string failure;
    };
    std::optional<ListLoader::Ticket> beginTeamLoad(std::int64_t teamId, bool more);
    TeamReply fetchTeamPage(std::int64_t teamId, const ListLoader::Ticket& ticket);
    std::string applyTeamPage(const ListLoader::Ticket& ticket, TeamReply reply);

    std::shared_ptr<KivoraTeamFinanceDetailModel> getTeamFinanceDetailModel() const;
    std::int64_t getTeamFinanceListSectionCount() const;
    std::int64_t getTeamFinanceUnitNumberInSection(std::int64_t section) const;
    std::optional<std::string> getTitleForTeamFinanceType(std::int64_t section) const;
    Unit getTeamFinanceUnitAtSection(std::int64_t section, std::int64_t index) const;
    std::vector<Unit> teamFinanceList() const;

    void filterDevidenUnit();
    std::int64_t getDevidenTypeFinanceSectionCount() const;
    std::int64_t getDevidenTypeFinanceUnitNumberInSection(std::int64_t section) const;
    std::optional<std::string> getTitleForDevidenType(std::int64_t section) const;
    Unit getDevidenFinanceUnitAtSection(std::int64_t section, std::int64_t index) const;

    void filterUnpayedUnit();
    std::int64_t getUnpayedTypeFinanceScetionCount() const;
    std::int64_t getUnpayedUnitNumberInSection(std::int64_t section) const;
    std::optional<std::string> getTitleForUnpayedType(std::int64_t section) const;
    Unit getUnpayedFinanceUnitAtSection(std::int64_t section, std::int64_t index) const;

    std::string refreshMyFinanceUnit();
    std::string loadMoreMyFiananceUnit();
    struct MyFeesReply {
        std::optional<std::vector<MyFee>> fees;  // nothing: the load failed
        std::string failure;
    };
    std::optional<ListLoader::Ticket> beginMyFeesLoad(bool more);
    MyFeesReply fetchMyFeesPage(const ListLoader::Ticket& ticket);
    std::string applyMyFeesPage(const ListLoader::Ticket& ticket, MyFeesReply reply);
    std::int64_t getMyFinanceUnitCount() const;
    MyFee getMyFianceUnitAtIndex(std::int64_t index) const;

    // "0", "-1" or a failure text; a failure keeps the previous list.
    std::string receiveFinanceAlertMemberList(std::int64_t teamId);
    std::int64_t getFinanceAlertMemberCount() const;
    Member getFinanceAlertListMemberAtIndex(std::int64_t index) const;
    // The ticked entries' user ids joined with ","; "没有选择球员哦" without a request when none.
    std::string sendFinanceAlertWithTeamId(std::int64_t teamId);

    static std::optional<std::string> getKeyStrInDictFromDateString(const std::optional<std::string>& date);

    // The page the next load-more of the team list asks for.
    std::int32_t pageNum() const;
    // What the last load of each list came to (read under the lock: a copy).
    struct Load {
        ListLoader::Outcome outcome = ListLoader::Outcome::Waiting;
        bool failureFace = false;  // the load failed with nothing shown
        bool firstPageOut = false;  // a first page is on the way
        std::string failureText;
    };
    Load teamLoad() const;
    Load myFeesLoad() const;
    // The loaders themselves, for a reader on the thread that runs no load (tests).
    const ListLoader& teamLoader() const { return teamLoader_; }
    const ListLoader& myFeesLoader() const { return myFeesLoader_; }

    KivoraRequestController& requestController() { return *request_; }

private:
    std::string loadTeamPage(std::int64_t teamId, bool more);
    std::string loadMyFees(bool more);
    std::string failureText() const;
    // The ticket of a first or a next page; nothing when none is asked.
    std::optional<ListLoader::Ticket> ticketFor(ListLoader& loader, bool more, const std::string& query);
    // Still the list's current load; a superseded reply is counted and dropped. Under the lock.
    bool current(ListLoader& loader, const ListLoader::Ticket& ticket);
    Load loadOf(const ListLoader& loader) const;

    std::unique_ptr<KivoraRequestController> request_;
    // One load at a time on the request controller.
    std::mutex loading_;
    mutable std::mutex mutex_;
    std::vector<Unit> teamFinanceList_;
    std::vector<Member> financeAlertMemberList_;
    std::shared_ptr<KivoraTeamFinanceDetailModel> teamFinanceDetail_;
    FinanceMonthGrouping teamFinanceUnitDictionary_;
    FinanceMonthGrouping teamFinanceDevidenDictionary_;
    std::vector<MyFee> myFinanceUnitList_;
    FinanceMonthGrouping unpayedUnitDcitionary_;
    ListLoader teamLoader_{0, kPageSize};
    ListLoader myFeesLoader_{0, kPageSize};
};
