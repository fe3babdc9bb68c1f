#pragma once
// What the detail and album switch bar reports to the page that holds it.

class MenuViewDelegate {
public:
    virtual ~MenuViewDelegate() = default;
    virtual void detailClick() = 0;
    virtual void showClick() = 0;
};
