#include "FinanceBook.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "FixtureReply.h"

namespace {

using json = nlohmann::json;

// A trillion cents: anything larger in a book is broken data, not money.
constexpr std::int64_t kLargestCents = 1'000'000'000'000LL;

std::int64_t bounded(std::int64_t cents) { return std::llabs(cents) <= kLargestCents ? cents : 0; }

// The leading decimal number of a text ("50", "-45.5", "33.333", "12元"), in cents rounded half up.
std::int64_t centsOfText(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    const bool negative = text[i] == '-';
    if (text[i] == '-' || text[i] == '+') ++i;
    std::int64_t whole = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true) {
        whole = whole * 10 + (text[i] - '0');
        if (whole > kLargestCents) return 0;
    }
    std::int64_t fraction = 0;  // in thousandths, for the rounding
    if (i < text.size() && text[i] == '.') {
        int places = 0;
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, digits = true)
            if (places < 3) {
                fraction = fraction * 10 + (text[i] - '0');
                ++places;
            }
        for (; places < 3; ++places) fraction *= 10;
    }
    if (!digits) return 0;
    const std::int64_t cents = bounded(whole * 100 + (fraction + 5) / 10);
    return negative ? -cents : cents;
}

using reply::idOf;

const json& listOf(const json& record, const char* key) {
    static const json none = json::array();
    if (!record.is_object()) return none;
    const auto it = record.find(key);
    return it != record.end() && it->is_array() ? *it : none;
}

// 0 paid, 1 owes, -1 neither (a state missing or of another value).
int stateOf(const json& person) {
    const auto it = person.find("state");
    if (it == person.end() || !it->is_number_integer()) return -1;
    const auto state = it->get<std::int64_t>();
    return state == 0 || state == 1 ? static_cast<int>(state) : -1;
}

bool isFeeItem(const json& unit) {
    const auto it = unit.find("type");
    return it != unit.end() && it->is_number_integer() && it->get<std::int64_t>() == 0;
}

struct People {
    std::int64_t paid = 0, owed = 0, asked = 0;
    std::int64_t paidCount = 0, owingCount = 0, counted = 0;
};

People peopleOf(const json& unit) {
    People p;
    for (const auto& person : listOf(unit, "feeList")) {
        if (!person.is_object()) continue;
        const std::int64_t amount = FinanceBook::cents(person.value("amount", json()));
        const int state = stateOf(person);
        if (state < 0) continue;
        (state == 0 ? p.paid : p.owed) += amount;
        (state == 0 ? p.paidCount : p.owingCount) += 1;
        p.asked += amount;
        ++p.counted;
    }
    return p;
}

std::string textOf(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return FinanceBook::text(FinanceBook::cents(value));
}

}  // namespace

std::int64_t FinanceBook::cents(const json& amount) {
    if (amount.is_number_integer()) {
        const auto v = amount.is_number_unsigned() && amount.get<std::uint64_t>() > std::uint64_t(kLargestCents)
                           ? kLargestCents + 1
                           : amount.get<std::int64_t>();
        return v >= -kLargestCents / 100 && v <= kLargestCents / 100 ? v * 100 : 0;
    }
    if (amount.is_number_float()) {
        const double v = amount.get<double>() * 100;
        return std::isfinite(v) && std::fabs(v) <= double(kLargestCents) ? std::llround(v) : 0;
    }
    if (amount.is_string()) return centsOfText(amount.get<std::string>());
    return 0;
}

std::string FinanceBook::text(std::int64_t cents) {
    const std::int64_t whole = std::llabs(cents) / 100, part = std::llabs(cents) % 100;
    std::string out = (cents < 0 ? "-" : "") + std::to_string(whole);
    if (part == 0) return out;
    out += "." + std::to_string(part / 10);
    if (part % 10) out += std::to_string(part % 10);
    return out;
}

FinanceBook::json FinanceBook::number(std::int64_t cents) {
    if (cents % 100 == 0) return cents / 100;
    return static_cast<double>(cents) / 100.0;
}

FinanceBook::json FinanceBook::withFigures(const json& unit) {
    json out = unit;
    if (!out.is_object()) return out;
    if (!isFeeItem(unit)) {
        for (const char* key : {"done", "undone", "due", "average"}) out[key] = "0";
        return out;
    }
    const People p = peopleOf(unit);
    out["amount"] = number(p.paid);
    out["done"] = std::to_string(p.paidCount);
    out["undone"] = std::to_string(p.owingCount);
    out["due"] = text(p.owed);
    // A fee item without people yet keeps the amount per head it was made with.
    out["average"] = p.counted ? text(p.asked / p.counted) : textOf(unit.value("average", json("0")));
    return out;
}

FinanceBook::json FinanceBook::summary(const json& book) {
    std::int64_t income = 0, payout = 0, due = 0;
    for (const auto& unit : listOf(book, "units")) {
        if (!unit.is_object()) continue;
        if (isFeeItem(unit)) {
            const People p = peopleOf(unit);
            income += p.paid;
            due += p.owed;
            continue;
        }
        // Even categories are income, odd ones expenses (recorded with their minus).
        const std::int64_t amount = cents(unit.value("amount", json()));
        (idOf(unit, "type") % 2 == 0 ? income : payout) += amount;
    }
    return {{"balance", text(income + payout)}, {"income", text(income)}, {"payout", text(payout)},
            {"notReceived", text(due)}};
}

FinanceBook::json FinanceBook::arrears(const json& book) {
    std::vector<std::int64_t> order;
    std::map<std::int64_t, json> owing;
    std::map<std::int64_t, std::int64_t> owed;
    for (const auto& unit : listOf(book, "units"))
        for (const auto& person : listOf(unit, "feeList")) {
            if (!person.is_object() || !isFeeItem(unit) || stateOf(person) != 1) continue;
            const std::int64_t userId = idOf(person, "userId");
            if (userId == 0) continue;
            if (!owing.count(userId)) {
                order.push_back(userId);
                json entry = {{"userId", userId}, {"name", person.value("name", json(""))}, {"state", 1}};
                if (person.contains("userImg")) entry["userImg"] = person["userImg"];
                owing[userId] = std::move(entry);
            }
            owed[userId] += cents(person.value("amount", json()));
        }
    json out = json::array();
    for (std::int64_t userId : order) {
        json entry = owing[userId];
        entry["amount"] = text(owed[userId]);
        out.push_back(std::move(entry));
    }
    return out;
}

FinanceBook::json FinanceBook::ownFees(const json& books, std::int64_t viewer, const std::set<std::int64_t>& firstFees) {
    json first = json::array(), rest = json::array();
    if (!books.is_array() || viewer == 0) return first;
    for (const auto& book : books)
        for (const auto& unit : listOf(book, "units"))
            for (const auto& person : listOf(unit, "feeList")) {
                if (!person.is_object() || !isFeeItem(unit) || idOf(person, "userId") != viewer) continue;
                const json date = person.contains("date") ? person["date"] : unit.value("date", json(""));
                json fee = {{"id", person.value("id", json(0))},
                            {"fundDesc", unit.value("description", json(""))},
                            {"state", person.value("state", json(1))},
                            {"amount", person.value("amount", json("0"))},
                            {"date", date}};
                (firstFees.count(idOf(person, "id")) ? first : rest).push_back(std::move(fee));
            }
    // Fee ids grow as people are put on items: the newest session fee has the largest.
    std::stable_sort(first.begin(), first.end(),
                     [](const json& a, const json& b) { return idOf(a, "id") > idOf(b, "id"); });
    for (auto& fee : rest) first.push_back(std::move(fee));
    return first;
}

std::string FinanceBook::ownTotal(const json& books, std::int64_t viewer) {
    std::int64_t total = 0;
    for (const auto& fee : ownFees(books, viewer, {}))
        if (stateOf(fee) >= 0) total += cents(fee.value("amount", json()));
    return text(total);
}
