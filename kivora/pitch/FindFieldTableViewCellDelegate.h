#pragma once
// What a pitch row asks of the page that owns it.
#include <memory>
#include <string>

class ModelPitch;

class FindFieldTableViewCellDelegate {
public:
    virtual ~FindFieldTableViewCellDelegate() = default;
    virtual void jumpToMap(const std::shared_ptr<ModelPitch>& pitch) = 0;
    // The outcome of a favourite change, for a toast.
    virtual void collectionFieldresult(const std::string& text) = 0;
    virtual void jumpToLogin() = 0;
};
