/*
 * Shows one row for each platform offered and reports the outcome through one of two callbacks.
 * show() builds the sheet and presents it; a button index then arrives in notifyClicked(), which
 * maps it back to a platform by position, so the titles and platforms_ must keep the same order.
 * close() drops both callbacks before it dismisses, which keeps that dismissal silent.
 */
#include "kit/ShareSheet.h"

#include <array>
#include <utility>

#include "ui/Make.h"

namespace kit {

namespace {

struct PlatformTitle {
    SharePlatform platform;
    const char* title;
};

constexpr std::array<PlatformTitle, 4> kTitles{{
    {SharePlatform::WeChatSession, "微信好友"},
    {SharePlatform::WeChatTimeline, "微信朋友圈"},
    {SharePlatform::QQ, "QQ好友"},
    {SharePlatform::Qzone, "QQ空间"},
}};

std::vector<std::string> titlesOf(const std::vector<SharePlatform>& platforms) {
    std::vector<std::string> titles;
    for (auto p : platforms) titles.push_back(ShareSheet::titleOf(p));
    return titles;
}

}  // namespace

std::string ShareSheet::titleOf(SharePlatform platform) {
    for (const auto& t : kTitles)
        if (t.platform == platform) return t.title;
    // Reached only by a platform that kTitles lacks, which then shows its plain name.
    return sharePlatformName(platform);
}

// The base is built first, so titlesOf() reads the parameter before platforms_ takes its contents.
ShareSheet::ShareSheet(std::vector<SharePlatform> platforms, Choice onChoose, Cancel onCancel)
    : ui::ActionSheet(kTitle, {}, std::string(kCancelTitle), std::nullopt, titlesOf(platforms)),
      platforms_(std::move(platforms)),
      onChoose_(std::move(onChoose)),
      onCancel_(std::move(onCancel)) {}

std::shared_ptr<ShareSheet> ShareSheet::show(std::vector<SharePlatform> platforms, Choice onChoose, Cancel onCancel) {
    auto sheet = ui::make<ShareSheet>(std::move(platforms), std::move(onChoose), std::move(onCancel));
    // Over the key window: the service is handed no screen.
    sheet->present({});
    return sheet;
}

void ShareSheet::close() {
    onChoose_ = nullptr;
    onCancel_ = nullptr;
    dismissWithClickedButtonIndex(cancelButtonIndex(), true);
}

void ShareSheet::notifyClicked(int index) {
    // One report at most: the callbacks go before they run.
    auto choose = std::exchange(onChoose_, nullptr);
    auto cancel = std::exchange(onCancel_, nullptr);
    // With two platforms, 0 and 1 pick a row, while 2 or -1 counts as a cancel.
    if (index >= 0 && index < static_cast<int>(platforms_.size())) {
        if (choose) choose(platforms_[static_cast<std::size_t>(index)]);
    } else if (cancel) {
        cancel();
    }
}

}  // namespace kit
