/*
 * Declares a view that acts as data source and delegate of its own table. The factory used sets
 * face_ for good, and that decides which subviews exist, which buttons appear and which delegate
 * callbacks can follow. Ticks and typed text gather in private members that the getters expose
 * read-only, while the button handlers are public and can be called directly.
 */
#pragma once
// The people of a finance item, in three faces: team members to tick for a paid or unpaid list
// ("选择球员"), the name of someone outside the team ("输入姓名"), and the members who share an
// expense just recorded, with its total and share updated on every tick ("去收款"). It only
// collects the choice and reports it; the form changes its lists and removes the pop-up.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kivora/finance/FinancePopUpView.h"
#include "kivora/finance/KivoraAllMemberChoosePopViewDelegate.h"
#include "ui/TableView.h"

// Forward declarations suffice, since just shared pointers, raw pointers and references to these
// types appear here.
class KivoraFeeListMember;
class KivoraPlayerTableCell;
namespace ui {
class Label;
class TextField;
}  // namespace ui

class KivoraFinanceAllMemberListPopView : public FinancePopUpView,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    using Member = std::shared_ptr<KivoraFeeListMember>;
    // Members and Share both show the table; Share adds the two labels and divides the total.
    // Stranger has a text field and no table.
    enum class Face { Members, Stranger, Share };

    static constexpr const char* kMembersTitle = "选择球员";
    static constexpr const char* kStrangerTitle = "输入姓名";
    static constexpr const char* kNamePlaceholder = "点击输入";
    static constexpr const char* kBackTitle = "返回";
    static constexpr const char* kAddTitle = "添加";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr const char* kConfirmTitle = "确定";
    static constexpr const char* kCollectTitle = "去收款";
    static constexpr const char* kShareTitle = "选择分摊球员（%d）";
    // Both conversions expect a double. The variant for nobody ends in %d and expects an int, so
    // the two formats are not interchangeable.
    static constexpr const char* kShareLine = "总额：￥%.1f ／人均：￥%.1f";
    static constexpr const char* kShareLineNobody = "总额：￥%.1f ／人均：￥%d";
    static constexpr const char* kNoName = "请输入姓名哦";
    static constexpr const char* kNobodyTicked = "还没选择队员哦";
    static constexpr const char* kTickImage = "icon_select";
    // The row number is part of the identifier, which gives the rows distinct identifiers.
    static constexpr const char* kCellIdentifier = "financeMemberListPopUpCell%d";
    static constexpr const char* kCancelEvent = "1048";
    static constexpr const char* kConfirmNameEvent = "1049";
    static constexpr double kRowHeight = 50;
    static constexpr double kStrangerWidth = 275;
    static constexpr double kStrangerHeight = 153;
    static constexpr ui::Color kCancelColor = ui::Color::rgb(225, 70, 89);
    static constexpr ui::Color kCaptionColor = ui::Color::rgb(153, 153, 153);
    static constexpr ui::Color kShareTitleColor = ui::Color::rgb(151, 151, 151);
    static constexpr ui::Color kFieldColor = ui::Color::rgb(60, 60, 60);

    // Create the view through these factories. The constructor alone leaves it without subviews
    // and with a zero width and height.
    static std::shared_ptr<KivoraFinanceAllMemberListPopView> initWithFrame(const ui::Rect& frame,
                                                                            std::vector<Member> allMemberList);
    static std::shared_ptr<KivoraFinanceAllMemberListPopView> initStrangerPopUpViewWithFrame(const ui::Rect& frame);
    static std::shared_ptr<KivoraFinanceAllMemberListPopView> initOutComeDevidenMemberListWithFrame(
        const ui::Rect& frame, float totalAmount, std::vector<Member> allMemberList);

    // Null when no delegate was set, when it was cleared or when its owner has released it.
    std::shared_ptr<KivoraAllMemberChoosePopViewDelegate> allMemberPopDelegate() const { return delegate_.lock(); }
    // Held weakly, so the caller must keep the delegate alive for as long as it wants reports.
    void setAllMemberPopDelegate(std::weak_ptr<KivoraAllMemberChoosePopViewDelegate> d) { delegate_ = std::move(d); }
    // Afterwards the buttons still log events and show notices, but nothing is reported.
    void clearDelegate() override { delegate_.reset(); }

    Face face() const { return face_; }
    bool isDevidenMemberList() const { return face_ == Face::Share; }
    float devidenTotalAmount() const { return devidenTotalAmount_; }
    const std::vector<Member>& allMemberList() const { return allMemberList_; }
    const std::vector<Member>& selectedMemberList() const { return selectedMemberList_; }
    // Empty optional until the first edit; an empty string after the text was erased.
    const std::optional<std::string>& inputedStrangerName() const { return inputedStrangerName_; }
    double viewWidth() const { return viewWidth_; }
    double viewHeight() const { return viewHeight_; }
    ui::View& tableBackView() const { return panel(); }
    // Null on the name face.
    ui::TableView* memberListTableView() const { return table_.get(); }
    // Null but on the share face.
    ui::Label* devidenTitleLabel() const { return devidenTitleLabel_.get(); }
    ui::Label* devidenInfoLabel() const { return devidenInfoLabel_.get(); }
    // Null but on the name face.
    ui::TextField* nameField() const { return nameField_.get(); }

    // These change the list and the share labels but not the tick marks in the table, which
    // didSelectRow flips before calling them. A direct call leaves the marks as they were.
    void addMemberToSelectedList(const Member& member);
    void removeMemberFromSelectedList(const Member& member);

    void dismissClicked() override;
    void cancelButtonClicked();
    void confrimBtnClicked();
    void addStrangerClicked();
    void createDivedenBtnClicked();
    void cancelAndQuitBtnClicked();
    void textFeildTextChanged(ui::TextField& field);

    // The share line for a total and a number of people ticked.
    static std::string shareLine(float total, std::size_t count);

    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<double> heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    // Public so that ui::make can reach it.
    KivoraFinanceAllMemberListPopView(Face face, const ui::Rect& frame, float total, std::vector<Member> members);

private:
    void buildList();
    void buildStranger();
    void updateShareLabels();
    // The row at `row`, made once from the member there.
    std::shared_ptr<KivoraPlayerTableCell> rowAt(int row);

    Face face_;
    // The sum to divide on the share face; 0 on the others.
    float devidenTotalAmount_;
    // Set at construction and not changed later. rows_ relies on that, because a cell is made once
    // from the member at its index.
    std::vector<Member> allMemberList_;
    // In the order of ticking, not in the order of the table.
    std::vector<Member> selectedMemberList_;
    std::optional<std::string> inputedStrangerName_;
    std::weak_ptr<KivoraAllMemberChoosePopViewDelegate> delegate_;
    double viewWidth_ = 0;
    double viewHeight_ = 0;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Label> devidenTitleLabel_, devidenInfoLabel_;
    std::shared_ptr<ui::TextField> nameField_;
    // Indexed like allMemberList_, with null for rows not asked for yet. Holding the cells here
    // keeps their tick marks while they are scrolled out of view.
    std::vector<std::shared_ptr<KivoraPlayerTableCell>> rows_;
};
