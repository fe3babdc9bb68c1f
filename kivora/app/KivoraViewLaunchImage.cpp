// The home page's fetch of the launch image the next start-up shows.
#include <nlohmann/json.hpp>

#include "base/Json.h"
#include "base/UserDefaults.h"
#include "http/Download.h"
#include "kivora/base/KivoraDefaultsKeys.h"
#include "kivora/app/KivoraView.h"
#include "kivora/common/KivoraProgressHud.h"
#include "kivora/net/KivoraRequestController.h"
#include "ui/Make.h"
#include "ui/Image.h"

namespace keys = kivora::defaults;

// The first closure fetches and the second handles the result, with the shared record carrying the
// reply between them. It stays empty when no usable reply came, and then nothing is handled. The
// page is held weakly, so it may go away during the request.
void KivoraView::requestForLuanchImage() {
    auto controller = std::make_shared<KivoraRequestController>();
    auto hud = std::make_shared<KivoraProgressHud>();
    auto record = std::make_shared<std::optional<nlohmann::json>>();
    std::weak_ptr<KivoraView> weak = self();
    hud->showAnimated(
        false, [controller, record] { *record = controller->getLaunchImage(); },
        [weak, record] {
            if (auto s = weak.lock(); s && *record) s->handleLaunchImageRecord(**record);
        });
}

void KivoraView::handleLaunchImageRecord(const nlohmann::json& json) {
    const base::Value value = base::valueFromJson(json);
    const base::Dictionary* record = value.dictionary();
    // Data that is not an object ends here, before the first write, so the stored flag and picture
    // stay as they were.
    if (!record) return;
    auto field = [record](const char* key) {
        auto it = record->find(key);
        return it == record->end() ? base::Value() : it->second;
    };
    base::UserDefaults& store = base::UserDefaults::standard();
    // Kept in a member for now. The name is stored only together with its bytes in
    // downloadDidFinish(), so a failed download cannot give the old picture the new name.
    receivedLaunchImageName = field("sloganName").asString();
    const std::string storedName = store.stringForKey(keys::kLaunchImageName);
    const bool hasStoredBytes = !store.dataForKey(keys::kLaunchImageData).empty();
    const bool display = field("display").asBool();
    // The stored flag says whether to show; the server's says whether to hide.
    store.setBool(keys::kLaunchImageDisplay, !display);
    // Hiding keeps the stored bytes, so the same picture can be shown again later without a
    // download.
    if (display) return;
    if (receivedLaunchImageName.empty()) {
        store.removeObjectForKey(keys::kLaunchImageData);
        return;
    }
    // Both conditions are needed: if the name matches but the bytes are gone, the picture has to
    // be fetched again.
    if (hasStoredBytes && receivedLaunchImageName == storedName) return;
    lauchImageRedirectUrl = record->count("sloganUrl") ? field("sloganUrl").asString() : std::string();
    getLaunchImageDataFromStr(field("sloganImgSrc").asString());
}

void KivoraView::getLaunchImageDataFromStr(const std::string& address) {
    // Cancelled first, so that the bytes of an earlier download do not mix with the new ones.
    // Status 0 lies outside 200 to 299 and counts as a failure until a response arrives.
    if (launchDownload_) launchDownload_->cancel();
    launchImageData.clear();
    launchImageStatus_ = 0;
    http::Request request(http::Method::Get, address);
    launchDownload_ = http::Download::start(std::move(request), std::weak_ptr<http::DownloadDelegate>(self()));
}

void KivoraView::downloadDidReceiveResponse(http::Download&, const http::Response& response) {
    // The body is collected afresh from each response, so only the bytes that follow the latest
    // one are kept.
    launchImageData.clear();
    launchImageStatus_ = response.status;
}

void KivoraView::downloadDidReceiveData(http::Download&, const std::string& data) {
    launchImageData.insert(launchImageData.end(), data.begin(), data.end());
}

void KivoraView::downloadDidFinish(http::Download&) {
    launchDownload_.reset();
    base::Bytes bytes;
    // The swap leaves the member empty on every path out of here, including the early return.
    bytes.swap(launchImageData);
    // An error page or a cut-off picture would be shown full-screen at the next start-up and
    // would stop the next fetch from trying again; only a whole picture replaces the stored one.
    const bool ok = launchImageStatus_ >= 200 && launchImageStatus_ < 300 && ui::Image::decode(bytes) != nullptr;
    if (!ok) return;
    base::UserDefaults& store = base::UserDefaults::standard();
    // A picture without a link has to remove the stored one, or a tap on the new picture could
    // lead to the old address.
    if (lauchImageRedirectUrl.empty()) {
        store.removeObjectForKey(keys::kLaunchImageRedirectUrl);
    } else {
        store.setString(keys::kLaunchImageRedirectUrl, lauchImageRedirectUrl);
    }
    store.setString(keys::kLaunchImageName, receivedLaunchImageName);
    store.setData(keys::kLaunchImageData, bytes);
}

void KivoraView::downloadDidFail(http::Download&, int) {
    launchDownload_.reset();
    // Only the partial bytes are dropped; the stored picture, name and link remain for the next
    // start.
    launchImageData.clear();
}
