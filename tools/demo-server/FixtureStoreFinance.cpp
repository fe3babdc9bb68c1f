// A team's book: its units and people, read by members and changed by the captain and managers.
#include "FixtureStore.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "FinanceBook.h"
#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

using reply::ok, reply::refused;

// `count` entries of `list` from `start` on, as the paged lists answer.
json page(const json& list, std::int64_t start, std::int64_t count) {
    // A null or non-array `list`, a negative `start` or a `count` of 0 gives an empty page, not an
    // error. With 30 entries, start 20 and count 20 give the last 10, and start 40 gives none.
    json out = json::array();
    if (!list.is_array() || start < 0 || count <= 0) return out;
    // The cast of `start` relies on the guard above: a negative value would wrap to a huge index.
    // Measuring `out` against `count` also avoids the sum start + count, which could overflow for
    // a very large count.
    for (std::size_t i = static_cast<std::size_t>(start); i < list.size() && out.size() < static_cast<std::size_t>(count); ++i)
        out.push_back(list[i]);
    return out;
}

// A member of an object, or null when it has none.
const json& at(const json& object, const char* key) {
    // The function returns a reference, so the null it answers with must outlive the call; hence
    // the static. A caller can pass the result straight on, as `page` does with a book that has no
    // units.
    static const json none;
    if (!object.is_object()) return none;
    const auto it = object.find(key);
    return it == object.end() ? none : *it;
}

// The record of `list` whose `key` is `value`, or the end.
FixtureStore::json::iterator recordIn(FixtureStore::json& list, const char* key, std::int64_t value) {
    // For a null or missing list the answer is still that list's own end(), so callers compare the
    // result with `list.end()` in every case. The iterator holds only until something is inserted
    // into or erased from the list.
    if (!list.is_array()) return list.end();
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->is_object() && it->contains(key) && (*it)[key].is_number_integer() && (*it)[key].get<std::int64_t>() == value)
            return it;
    return list.end();
}

// "2016-3-5" or "2016-03-05" as the book writes dates, "2016-03-05 00:00:00"; else the text.
std::string bookDate(const std::string& text) {
    // The trailing %c catches text after the day. "2016-3-5" fills three fields and becomes
    // "2016-03-05 00:00:00"; "2016-03-05 00:00:00" fills four and comes back as it is, as does an
    // empty text, which fills none.
    int y = 0, m = 0, d = 0;
    char rest = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &rest) != 3) return text;
    char out[32];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d 00:00:00", y, m, d);
    return out;
}

// The largest `key` of the records of `list`, 0 for none.
std::int64_t largest(const FixtureStore::json& list, const char* key) {
    // Starting from 0 means negative keys never count, and a caller that adds 1 gives the first
    // record of an empty list the id 1.
    std::int64_t most = 0;
    if (!list.is_array()) return most;
    for (const auto& r : list)
        if (r.is_object() && r.contains(key) && r[key].is_number_integer()) most = std::max(most, r[key].get<std::int64_t>());
    return most;
}

// The people of a JSON body appended to a unit with new fee ids; other elements are skipped.
void addPeople(FixtureStore::json& units, FixtureStore::json& unit, const std::string& body, const std::string& date,
               std::set<std::int64_t>& added) {
    // With exceptions switched off, a body that is not JSON parses to a discarded value. That is
    // no array, so the unit is left untouched and the caller still succeeds.
    const auto people = FixtureStore::json::parse(body, nullptr, false);
    if (!people.is_array()) return;
    // New fee ids continue from the highest in any unit of this book and never start below 9001.
    // If the highest is 9019, the next two people get 9020 and 9021.
    std::int64_t feeId = 9000;
    for (const auto& u : units) feeId = std::max(feeId, largest(u.value("feeList", FixtureStore::json::array()), "id"));
    // operator[] adds a null `feeList` to a unit that has none. Making it an array here means that
    // an empty list of people still leaves an array behind.
    if (!unit["feeList"].is_array()) unit["feeList"] = FixtureStore::json::array();
    for (const auto& p : people) {
        // Skipped before `feeId` is raised, so a stray element uses up no id.
        if (!p.is_object()) continue;
        const std::string amount = p.value("amount", std::string("0"));
        // Only a state of exactly 0 is kept as paid; a missing state or another number becomes 1,
        // still owed. `changeFee` later turns 1 into 0 when the fee is confirmed.
        FixtureStore::json person = {{"id", ++feeId},
                                     {"userId", p.value("userId", std::int64_t{0})},
                                     {"name", p.value("name", std::string())},
                                     {"amount", amount},
                                     {"state", p.value("state", 1) == 0 ? 0 : 1},
                                     {"date", bookDate(date)}};
        if (p.contains("userImg")) person["userImg"] = p["userImg"];
        // Callers pass `sessionFees_` here, which is how `userFees` knows the fees to list first.
        added.insert(feeId);
        unit["feeList"].push_back(std::move(person));
    }
}

}  // namespace

// Takes no lock itself: the public methods hold `mutex_` before they call it. Null means that the
// team has no book, which the readers and the changing methods answer differently.
const FixtureStore::json* FixtureStore::book(std::int64_t teamId) const {
    return find(at(finance_, "teams"), "teamId", teamId);
}

FixtureStore::json* FixtureStore::book(std::int64_t teamId) {
    // as_const selects the const overload; without it this method would call itself forever.
    // Casting the const away is allowed because the store itself is not const here.
    return const_cast<json*>(std::as_const(*this).book(teamId));
}

FixtureStore::json* FixtureStore::managedBook(std::int64_t teamId, std::int64_t viewer, const char* missing,
                                              json& refusal) {
    // Rights are checked before existence, so a viewer who does not manage the team gets the same
    // refusal whether or not there is a book. `refusal` is filled exactly when null is returned,
    // and callers hand it on as their reply.
    json* b = book(teamId);
    if (!managesTeam(viewer, teamId)) refusal = refused("没有权限");
    else if (!b || !b->is_object()) refusal = refused(missing);
    else return b;
    return nullptr;
}

FixtureStore::json* FixtureStore::managedUnit(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer,
                                              json& refusal) {
    json* b = managedBook(teamId, viewer, "账目不存在", refusal);
    if (!b) return nullptr;
    // A book without units gains a null entry here, in which `recordIn` finds nothing, so the
    // answer is the refusal below.
    json& units = (*b)["units"];
    const auto unit = recordIn(units, "id", fundId);
    // The pointer leads into the units array itself, so changes through it reach the book.
    // Inserting or erasing a unit makes it invalid.
    if (unit != units.end()) return &*unit;
    refusal = refused("账目不存在");
    return nullptr;
}

FixtureStore::json FixtureStore::teamFunds(std::int64_t teamId, std::int64_t viewer, std::int64_t start,
                                           std::int64_t count) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    // A team without a book gets an empty page and the summary of an empty object, not a refusal;
    // only the single-unit lookup refuses.
    json units = json::array();
    if (b)
        for (const json& u : page(at(*b, "units"), start, count)) {
            // Works on a copy, and the order matters: a fee item's figures come from its people,
            // so they must be worked out before `feeList` is erased.
            json unit = FinanceBook::withFigures(u);
            if (unit.is_object()) unit.erase("feeList");  // the list carries no people; a unit's detail does
            units.push_back(std::move(unit));
        }
    json reply = ok({{"datas", std::move(units)}, {"start", start}, {"count", count}});
    // The totals cover the whole book, not just the page asked for, and are merged in beside
    // `datas`. The viewer's own total is taken over the books of all teams.
    reply.update(FinanceBook::summary(b ? *b : json::object()));
    reply["mine_balance"] = FinanceBook::ownTotal(at(finance_, "teams"), viewer);
    return reply;
}

FixtureStore::json FixtureStore::teamFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    const json* unit = b ? find(at(*b, "units"), "id", fundId) : nullptr;
    if (!unit) return refused("账目不存在");
    return ok({{"data", FinanceBook::withFigures(*unit)}});
}

FixtureStore::json FixtureStore::arrears(std::int64_t teamId, std::int64_t viewer) const {
    std::lock_guard lock(mutex_);
    if (!belongsToTeam(viewer, teamId)) return refused("没有权限");
    const json* b = book(teamId);
    return ok({{"data", b ? FinanceBook::arrears(*b) : json::array()}});
}

FixtureStore::json FixtureStore::userFees(std::int64_t viewer, std::int64_t start, std::int64_t count) const {
    std::lock_guard lock(mutex_);
    if (!viewer) return refused("请先登录");
    // The fees put on the viewer this session come first, newest first.
    const json fees = FinanceBook::ownFees(at(finance_, "teams"), viewer, sessionFees_);
    // Paging comes after the ordering, so a fee added during the session moves the others back by
    // one place.
    return ok({{"datas", page(fees, start, count)}, {"start", start}, {"count", count}});
}

FixtureStore::json FixtureStore::deleteFund(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer) {
    std::lock_guard lock(mutex_);
    json refusal;
    if (!managedUnit(teamId, fundId, viewer, refusal)) return refusal;
    // No checks are needed after `managedUnit` has succeeded: the book exists and the id is in it.
    // The unit is looked up again because erase wants an iterator, and it must not be given end().
    json& units = (*book(teamId))["units"];
    units.erase(recordIn(units, "id", fundId));
    return ok();
}

FixtureStore::json FixtureStore::changeFee(std::int64_t teamId, std::int64_t fundId, std::int64_t feeId,
                                           std::int64_t viewer, bool confirm) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* unit = managedUnit(teamId, fundId, viewer, refusal);
    if (!unit) return refusal;
    json& people = (*unit)["feeList"];
    const auto person = recordIn(people, "id", feeId);
    if (person == people.end()) return refused("没有这笔收款");
    // Confirming keeps the person and marks the fee paid; otherwise the person is removed. No
    // totals are stored for this, so nothing else needs updating.
    if (confirm) (*person)["state"] = 0;
    else people.erase(person);
    return ok();
}

FixtureStore::json FixtureStore::remindArrears(std::int64_t teamId, std::int64_t viewer, const std::string& userIds) {
    std::lock_guard lock(mutex_);
    // Only a manager is told that nobody was chosen. Others pass on to `managedBook`, which
    // refuses them for lack of rights.
    if (managesTeam(viewer, teamId) && userIds.empty()) return refused("没有选择球员");
    json refusal;
    json* b = managedBook(teamId, viewer, "没有欠费队员", refusal);
    if (!b) return refusal;
    (*b)["reminded"].push_back(userIds);
    return ok();
}

FixtureStore::json FixtureStore::createFund(std::int64_t teamId, std::int64_t viewer, const FormParams& params,
                                            const std::string& body) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* b = managedBook(teamId, viewer, "没有这个账本", refusal);
    if (!b) return refusal;
    const auto value = [&](const char* key) {
        const auto it = params.find(key);
        return it == params.end() ? std::string() : it->second;
    };
    const std::string type = value("type");
    if (type.empty() || type.find_first_not_of("0123456789") != std::string::npos) return refused("类别不对");
    json& units = (*b)["units"];
    if (!units.is_array()) units = json::array();
    // Nine digits at most keep std::stoi below in range: 999999999 fits a 32-bit int, while a
    // longer number could make it throw.
    if (type.size() > 9) return refused("类别不对");
    // A fee item's amount, counts and what is due follow its people; it keeps the amount per head
    // it was made with for as long as it has nobody.
    const std::int64_t amount = FinanceBook::cents(json(value("amount")));
    // The id is one above the highest in the book, so 730 is followed by 731.
    json unit = {{"id", largest(units, "id") + 1}, {"description", value("description")}, {"type", std::stoi(type)},
                 {"date", bookDate(value("date"))}, {"amount", FinanceBook::number(amount)}};
    // Only a fee item takes people; for other types the body is ignored.
    if (type == "0") {
        unit["average"] = FinanceBook::text(amount);
        addPeople(units, unit, body, value("date"), sessionFees_);
    }
    // Goes in last and at the front, so the list runs newest first. Until then `unit` stands apart
    // from `units`, and the references `addPeople` holds stay valid.
    units.insert(units.begin(), std::move(unit));
    return ok();
}

FixtureStore::json FixtureStore::addFees(std::int64_t teamId, std::int64_t fundId, std::int64_t viewer,
                                         const FormParams& params, const std::string& body) {
    std::lock_guard lock(mutex_);
    json refusal;
    json* unit = managedUnit(teamId, fundId, viewer, refusal);
    if (!unit) return refusal;
    // The default of -1 makes a unit without a type count as no fee item.
    if (unit->value("type", -1) != 0) return refused("账目不存在");
    const auto date = params.find("date");
    // The unit is itself among these units, so the new ids also run past those of its present
    // people. Of `params` only the date is read; each amount comes from the body.
    addPeople((*book(teamId))["units"], *unit, body, date == params.end() ? std::string() : date->second, sessionFees_);
    return ok();
}
