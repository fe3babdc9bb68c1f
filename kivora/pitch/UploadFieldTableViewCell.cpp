#include "kivora/pitch/UploadFieldTableViewCell.h"

#include "kivora/common/NodataTableViewCell.h"
#include "kivora/common/WidgetSupport.h"
#include "kivora/pitch/NoPitchPromptView.h"
#include "ui/Make.h"

UploadFieldTableViewCell::UploadFieldTableViewCell(ui::TableViewCellStyle style, const std::string& reuseIdentifier)
    : ui::TableViewCell(style, reuseIdentifier) {
    makeUI();
}

void UploadFieldTableViewCell::makeUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(widget::colors::kBackground);
    prompt_ = ui::make<NoPitchPromptView>(contentView().bounds());
    prompt_->onUpload = [this] { buttonClick(); };
    contentView().addSubview(prompt_);
}

ui::Label& UploadFieldTableViewCell::Label1() const { return prompt_->label1(); }
ui::Label& UploadFieldTableViewCell::Label2() const { return prompt_->label2(); }
ui::Label& UploadFieldTableViewCell::Label3() const { return prompt_->label3(); }
ui::Label& UploadFieldTableViewCell::Label4() const { return prompt_->label4(); }

void UploadFieldTableViewCell::buttonClick() {
    if (auto d = delegate.lock()) d->addField();
}

void UploadFieldTableViewCell::copyClick() { NoPitchPromptView::copyToPasteboard(NodataTableViewCell::supportQQ(), *this); }

void UploadFieldTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    prompt_->setFrame(contentView().bounds());
}
