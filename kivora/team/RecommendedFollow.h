#pragma once
// Following a recommended team or player from its row: the request runs off the main thread
// inside the overlay's work callback, one at a time per owner, and its result comes back on the
// main thread. The owner decides what the result changes; the toast text is shared.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

class KivoraProgressHud;
class KivoraRequestController;

class RecommendedFollow {
public:
    static constexpr const char* kTeamFollowed = "关注球队成功！";
    static constexpr const char* kPlayerFollowed = "关注球员成功！";
    static constexpr const char* kFollowed = "1";

    // "1" when followed, else the server's or the request layer's text (maybe empty).
    using Done = std::function<void(const std::string& result)>;

    RecommendedFollow();
    ~RecommendedFollow();

    // An empty or zero id sends nothing.
    void follow(std::shared_ptr<KivoraRequestController> request, bool team, const std::string& id, Done done);
    // Requests not yet answered.
    int running() const { return *running_; }
    // The success text for "1", else the result itself.
    static std::string toastText(const std::string& result, bool team);

private:
    std::shared_ptr<KivoraProgressHud> hud_;
    std::shared_ptr<std::mutex> lock_ = std::make_shared<std::mutex>();
    std::shared_ptr<int> running_ = std::make_shared<int>(0);
};
