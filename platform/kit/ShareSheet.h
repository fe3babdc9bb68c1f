#pragma once
// The share service's own sheet: the platforms offered, one row each, and 取消 last. Choosing a
// platform or cancelling closes it and reports once; the cancel key (Escape) is its 取消. Shown
// over the key window, one alert or sheet at a time. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/Share.h"
#include "ui/ActionSheet.h"

namespace kit {

class ShareSheet : public ui::ActionSheet {
public:
    static constexpr const char* kTitle = "分享到";
    static constexpr const char* kCancelTitle = "取消";

    using Choice = std::function<void(SharePlatform)>;
    using Cancel = std::function<void()>;

    static std::shared_ptr<ShareSheet> show(std::vector<SharePlatform> platforms, Choice onChoose, Cancel onCancel);
    ShareSheet(std::vector<SharePlatform> platforms, Choice onChoose, Cancel onCancel);

    // The row's title a person reads for each platform.
    static std::string titleOf(SharePlatform platform);
    const std::vector<SharePlatform>& platforms() const { return platforms_; }
    // Takes it away without a report (the choice was made elsewhere).
    void close();

protected:
    void notifyClicked(int index) override;

private:
    std::vector<SharePlatform> platforms_;
    Choice onChoose_;
    Cancel onCancel_;
};

}  // namespace kit
