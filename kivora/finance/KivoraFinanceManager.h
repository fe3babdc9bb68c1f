#pragma once
// The lists the finance screens show: a team's units page by page with the summary of the last
// reply, grouped by month and filtered into fee items and outstanding units; the user's own fees;
// the team's arrears list and the reminder to the people ticked on it.
//
// Loads block on the manager's request controller; run them off the main thread. A load decodes
// its page aside and swaps it in under the one mutex every operation takes, so the getters may be
// read on the main thread while a load runs. The team and outstanding groupings are addressed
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

    // "0", "-1", "列表加载完成" or a failure text. A failed load changes no list and leaves
    // pageNum where it was; a later page that comes back empty leaves it advanced.
    std::string refreshTeamFiananceUnitWithTeamId(std::int64_t teamId);
    std::string loadMoreTeamFinanceUnitWthTeamId(std::int64_t teamId);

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
    std::int64_t getMyFinanceUnitCount() const;
    MyFee getMyFianceUnitAtIndex(std::int64_t index) const;

    // "0", "-1" or a failure text; a failure keeps the previous list.
    std::string receiveFinanceAlertMemberList(std::int64_t teamId);
    std::int64_t getFinanceAlertMemberCount() const;
    Member getFinanceAlertListMemberAtIndex(std::int64_t index) const;
    // The ticked entries' user ids joined with ","; "没有选择球员哦" without a request when none.
    std::string sendFinanceAlertWithTeamId(std::int64_t teamId);

    static std::optional<std::string> getKeyStrInDictFromDateString(const std::optional<std::string>& date);

    std::int32_t pageNum() const;
    void setPageNum(std::int32_t page);

    KivoraRequestController& requestController() { return *request_; }

private:
    std::string loadTeamPage(std::int64_t teamId, bool more);
    std::string loadMyFees(bool more);
    std::string failureText() const;
    // Sets pageNum for a first or a next page; gives the page and the value to put back.
    std::pair<std::int32_t, std::int32_t> advance(bool more);
    void putBack(std::int32_t page, std::int32_t previous);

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
    std::int32_t pageNum_ = 0;
};
