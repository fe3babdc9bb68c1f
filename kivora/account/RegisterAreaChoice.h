#pragma once
// The three cascading area lists of the personal-info step (provinces, the cities of the chosen
// province, the districts of the chosen city) with the row chosen in each. Only the first two
// columns make the stored area; the third can be browsed. Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModelLocation;

class RegisterAreaChoice {
public:
    using Areas = std::vector<std::shared_ptr<ModelLocation>>;
    // The children of an area id (0: the top level); empty when there are none or no database.
    using Children = std::function<Areas(std::int64_t id)>;
    static constexpr int kColumns = 3;

    // On the shared area database.
    RegisterAreaChoice();
    explicit RegisterAreaChoice(Children children);

    // The lists from the first rows, every chosen row back at 0.
    void reset();
    // No top level: nothing can be chosen.
    bool isEmpty() const { return lists_[0].empty(); }

    const Areas& list(int column) const { return lists_.at(column); }
    int row(int column) const { return rows_.at(column); }
    // The area's name at a row; empty past the list's end.
    std::string nameAt(int column, int row) const;

    // A row chosen in a column: a new province reloads the lower lists from their first rows, a new
    // city the districts. A row outside the list changes nothing.
    void choose(int column, int row);

    // "province city" and the city's id, when both chosen rows lie within their lists.
    struct Chosen {
        std::string label;
        std::int64_t areaId = 0;
    };
    std::optional<Chosen> chosen() const;

private:
    Areas childrenOfFirst(const Areas& parents) const;

    Children children_;
    std::array<Areas, kColumns> lists_;
    std::array<int, kColumns> rows_{};
};
