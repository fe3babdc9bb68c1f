#pragma once
// A row of three square photo buttons, each opening its post's detail page on `controller`'s
// stack. No list hosts it yet.
#include <array>
#include <memory>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/TableViewCell.h"

class ModelTweet;
namespace ui {
class Button;
class ViewController;
}  // namespace ui

class TeamCell_4 : public ui::TableViewCell {
public:
    static constexpr const char* kPlaceholder = "zhanweituxiao";

    static std::shared_ptr<TeamCell_4> create();
    using ui::TableViewCell::TableViewCell;

    std::shared_ptr<ui::Button> imv1, imv2, imv3;
    std::shared_ptr<ModelTweet> imv1model, imv2model, imv3model;
    std::weak_ptr<ui::ViewController> controller;

    // Posts row × 3 to row × 3 + 2 of `posts`, as far as there are.
    void updateUI(const std::vector<std::shared_ptr<ModelTweet>>& posts, const ui::IndexPath& indexPath);
    void click(int k);

private:
    void build();
    std::array<std::shared_ptr<ui::Button>*, 3> buttons() { return {&imv1, &imv2, &imv3}; }
    std::array<std::shared_ptr<ModelTweet>*, 3> models() { return {&imv1model, &imv2model, &imv3model}; }
};
