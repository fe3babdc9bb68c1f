#include "kit/Services.h"

#include "kit/CallLog.h"
#include "kit/DeviceData.h"
#include "kit/FileCredentialStore.h"
#include "kit/ImageManager.h"
#include "kit/ImagePicker.h"
#include "kit/KeyboardManager.h"
#include "kit/PhotoLibrary.h"
#include "kit/StandInAnalytics.h"
#include "kit/StandInChat.h"
#include "kit/StandInContacts.h"
#include "kit/StandInFeedback.h"
#include "kit/StandInGeocoder.h"
#include "kit/StandInLocationManager.h"
#include "kit/StandInMapManager.h"
#include "kit/StandInPush.h"
#include "kit/StandInQQ.h"
#include "kit/StandInShare.h"
#include "kit/StandInWeChat.h"

namespace kit {

namespace {

// Made once and never destroyed: a worker finishing late at exit still finds its service.
template <class T>
T& single() {
    // There is one instance for each T. The language makes the first initialisation of a local
    // static thread-safe, so two threads asking at once get the same object.
    static T* instance = new T;
    return *instance;
}

}  // namespace

Analytics& Services::analytics() { return single<StandInAnalytics>(); }
Chat& Services::chat() { return single<StandInChat>(); }
Contacts& Services::contacts() { return single<StandInContacts>(); }
CredentialStore& Services::credentials() { return single<FileCredentialStore>(); }
Feedback& Services::feedback() { return single<StandInFeedback>(); }
Geocoder& Services::geocoder() { return single<StandInGeocoder>(); }
MapManager& Services::maps() { return single<StandInMapManager>(); }
Push& Services::push() { return single<StandInPush>(); }
QQ& Services::qq() { return single<StandInQQ>(); }
Share& Services::share() { return single<StandInShare>(); }
WeChat& Services::weChat() { return single<StandInWeChat>(); }

// Does not go through single(), so no manager is kept here and the caller holds the returned one.
std::shared_ptr<LocationManager> Services::makeLocationManager() { return StandInLocationManager::create(); }

CallLog& Services::calls() { return single<CallLog>(); }

// These must name the same types as the accessors above; a different T would give tests a separate
// object that the application never uses.
StandInAnalytics& Services::standInAnalytics() { return single<StandInAnalytics>(); }
StandInChat& Services::standInChat() { return single<StandInChat>(); }
StandInFeedback& Services::standInFeedback() { return single<StandInFeedback>(); }
StandInMapManager& Services::standInMaps() { return single<StandInMapManager>(); }
StandInPush& Services::standInPush() { return single<StandInPush>(); }
StandInQQ& Services::standInQQ() { return single<StandInQQ>(); }
StandInShare& Services::standInShare() { return single<StandInShare>(); }
StandInWeChat& Services::standInWeChat() { return single<StandInWeChat>(); }

void Services::reset() {
    standInAnalytics().reset();
    standInChat().reset();
    standInFeedback().reset();
    standInMaps().reset();
    standInPush().reset();
    standInQQ().reset();
    standInShare().reset();
    standInWeChat().reset();
    DeviceData::resetToDefaults();
    ImageManager::shared().cancelAll();
    ImageManager::shared().forgetFailures();
    ImageCache::shared()->clearMemory();
    PhotoLibrary::reset();
    ImagePicker::reset();
    KeyboardManager::shared().reset();
    // Comes last, so that anything logged during the resets above is dropped too.
    calls().clear();
}

}  // namespace kit
