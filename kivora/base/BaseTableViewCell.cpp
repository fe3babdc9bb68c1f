#include "kivora/base/BaseTableViewCell.h"

#include "kivora/base/BaseViewController.h"
#include "ui/Layer.h"

void BaseTableViewCell::autoLayoutWith(const std::vector<std::shared_ptr<ui::View>>& views, double scale) {
    BaseViewController::autoLayoutWith(views, scale);
}

void BaseTableViewCell::setcornerRadius(const std::vector<std::shared_ptr<ui::View>>& views) {
    for (const auto& view : views) {
        if (!view) continue;
        view->setClipsToBounds(true);
        view->layer().setCornerRadius(view->frame().size.width / 2);
    }
}
