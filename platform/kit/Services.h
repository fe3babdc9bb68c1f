#pragma once
// Where the application gets each outside service. Every service is an interface; behind each is
// its one stand-in, reachable here too so tests and the simulator can set what it answers and read
// what it was asked. Every call lands in calls(). reset() (between tests) empties the records,
// restores the stand-ins' defaults and the device data, and keeps the objects, so references
// taken earlier stay valid.
#include <memory>

namespace kit {

class Analytics;
class CallLog;
class Chat;
class Contacts;
class CredentialStore;
class Feedback;
class Geocoder;
class LocationManager;
class MapManager;
class Push;
class QQ;
class Share;
class WeChat;
class StandInAnalytics;
class StandInChat;
class StandInFeedback;
class StandInMapManager;
class StandInPush;
class StandInQQ;
class StandInShare;
class StandInWeChat;

class Services {
public:
    static Analytics& analytics();
    static Chat& chat();
    static Contacts& contacts();
    static CredentialStore& credentials();
    static Feedback& feedback();
    static Geocoder& geocoder();
    static MapManager& maps();
    static Push& push();
    static QQ& qq();
    static Share& share();
    static WeChat& weChat();
    // A location manager per owner, as on the device.
    static std::shared_ptr<LocationManager> makeLocationManager();

    static CallLog& calls();

    static StandInAnalytics& standInAnalytics();
    static StandInChat& standInChat();
    static StandInFeedback& standInFeedback();
    static StandInMapManager& standInMaps();
    static StandInPush& standInPush();
    static StandInQQ& standInQQ();
    static StandInShare& standInShare();
    static StandInWeChat& standInWeChat();

    static void reset();
};

}  // namespace kit
