#pragma once
// The figures of the demo's team books, worked out from their units and people each time a reply
// is built, so that nothing the book shows can disagree with what it holds. Amounts are counted
// in cents: shares such as 33.33 add up exactly, and totals keep their decimals.
#include <cstdint>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

class FinanceBook {
public:
    using json = nlohmann::json;

    // An amount as the book or the client writes it (a number, or decimal text such as "-45.5"),
    // in cents; 0 for anything else, a value past a trillion included.
    static std::int64_t cents(const json& amount);
    // "3280", "-45.5", "99.99": decimal text without trailing zeros.
    static std::string text(std::int64_t cents);
    // A unit's own amount as the book keeps it: a whole number, or one with its decimals.
    static json number(std::int64_t cents);

    // A unit with its figures: for a fee item (type 0) the amount collected, the paid and unpaid
    // head counts, the amount still due and the mean asked per head; other units keep their
    // amount. A person is paid at state 0 and owes at state 1; any other state counts nowhere.
    static json withFigures(const json& unit);
    // The book's summary keys: "balance", "income", "payout", "notReceived".
    static json summary(const json& book);
    // The members who owe on this book, each once with the sum they owe, in the book's order;
    // people entered by name (user 0) cannot be reminded and are left out.
    static json arrears(const json& book);
    // `viewer`'s fees on every book of `books`, those of `firstFees` (the fees put on people this
    // session) first, newest first, then the others in the books' order.
    static json ownFees(const json& books, std::int64_t viewer, const std::set<std::int64_t>& firstFees);
    // What `viewer` is asked in all, paid and unpaid, on every book: the own-fees screen's total.
    static std::string ownTotal(const json& books, std::int64_t viewer);
};
