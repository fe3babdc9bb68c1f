#pragma once
// The no-pitch prompt as a table row (reuse identifier "ID"): its upload button asks the
// delegate's addField, its number copies the support QQ number. The host makes the row as tall
// as the table.
#include <memory>

#include "ui/TableViewCell.h"

class NoPitchPromptView;
namespace ui {
class Label;
}

class UploadFieldTableViewCellDelegate {
public:
    virtual ~UploadFieldTableViewCellDelegate() = default;
    virtual void addField() {}
};

class UploadFieldTableViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ID";

    UploadFieldTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier);

    std::weak_ptr<UploadFieldTableViewCellDelegate> delegate;

    NoPitchPromptView& prompt() const { return *prompt_; }
    ui::Label& Label1() const;
    ui::Label& Label2() const;
    ui::Label& Label3() const;
    ui::Label& Label4() const;

    void buttonClick();
    void copyClick();

    void layoutSubviews() override;

private:
    void makeUI();
    std::shared_ptr<NoPitchPromptView> prompt_;
};
