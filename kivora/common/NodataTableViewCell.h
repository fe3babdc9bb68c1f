#pragma once
// The one row a list shows when it has nothing to list: a notice and two buttons that copy the
// support contacts (chat id, QQ number) to the pasteboard. Reused under "noDataCellID". Main
// thread only.
#include <memory>
#include <string>

#include "ui/TableViewCell.h"

namespace ui {
class Button;
class Label;
class TableView;
}  // namespace ui

class NodataTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "noDataCellID";
    static constexpr const char* kInterfaceFile = "NodataTableViewCellX";

    // A queued row of the table, else a fresh one from the interface file without selection look.
    static std::shared_ptr<NodataTableViewCell> cellWithTabelView(ui::TableView& tableView);
    // A fresh row with its notice label and its two copy buttons wired: the interface file's
    // content, which cellWithTabelView registers under kInterfaceFile when nobody has.
    static std::shared_ptr<NodataTableViewCell> create();

    NodataTableViewCell();

    ui::Label& noticeLabel() const { return *noticeLabel_; }
    ui::Button& weChatBtn() const { return *weChatBtn_; }
    ui::Button& qqBtn() const { return *qqBtn_; }

    const std::string& noticeStr() const { return noticeStr_; }
    void setNoticeStr(const std::string& notice);
    // True hides both copy buttons.
    bool isShowQQAndWechat() const { return isShowQQAndWechat_; }
    void setIsShowQQAndWechat(bool flag);

    // Copy the support chat id / QQ number and say so in a toast on the row.
    void wechatPast(ui::Button& sender);
    void qqPastClik(ui::Button& sender);

    // The support contacts, fixed at build time (the environment may override them).
    static std::string supportChatId();
    static std::string supportQQ();

    void layoutSubviews() override;

    static constexpr double kHeight = 120;

private:
    void copyToPasteboard(const std::string& contact);

    std::string noticeStr_;
    bool isShowQQAndWechat_ = false;
    std::shared_ptr<ui::Label> noticeLabel_;
    std::shared_ptr<ui::Button> weChatBtn_;
    std::shared_ptr<ui::Button> qqBtn_;
};
