/*
 * Keeps one process-wide State behind a mutex and hands out copies of its fields. The first access
 * builds it from the defaults plus the file named in the environment; after that the plain
 * accessors go through get and set, which lock for one field at a time, so two calls in a row are
 * not one atomic step. load parses into a copy and puts it in place only when the file held a JSON
 * object, which is how a bad file changes nothing.
 */
#include "kit/DeviceData.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "base/Sandbox.h"

namespace kit {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// These initialisers are the defaults that apply before any file or setter. locationSearch has no
// key in the file, so only its setter and a reset change it. An empty album stands for the sandbox
// folder that photoAlbum() works out.
struct State {
    std::optional<Location> fix;
    bool servicesEnabled = true;
    Authorization locationStatus = Authorization::NotDetermined;
    Authorization locationAnswer = Authorization::AuthorizedWhenInUse;
    std::optional<double> locationSearch = DeviceData::kLocationSearch;
    std::vector<Place> places;
    Authorization contactsStatus = Authorization::NotDetermined;
    Authorization contactsAnswer = Authorization::Authorized;
    std::vector<Person> people;
    fs::path album;
};

// Built on first use, so it is ready even for a call made while other static objects are still
// being initialised.
std::mutex& mutex() {
    static std::mutex m;
    return m;
}

// Field readers that leave `out` alone when the field is missing or of another type.
void readNumber(const json& j, const char* key, double& out) {
    // Integers count as numbers too, so 10 and 10.5 both end up in the double.
    if (auto it = j.find(key); it != j.end() && it->is_number()) out = it->get<double>();
}

void readBool(const json& j, const char* key, bool& out) {
    if (auto it = j.find(key); it != j.end() && it->is_boolean()) out = it->get<bool>();
}

void readAuthorization(const json& j, const char* key, Authorization& out) {
    // Two checks must pass: the value is a string and authorizationNamed knows it. A name such as
    // "maybe" therefore keeps the earlier status.
    if (auto it = j.find(key); it != j.end() && it->is_string())
        if (auto a = authorizationNamed(it->get<std::string>())) out = *a;
}

std::optional<Coordinate> readCoordinate(const json& j) {
    if (!j.is_object() || !j.contains("latitude") || !j.contains("longitude")) return std::nullopt;
    // Starting from NaN makes a field of the wrong type fail isValid(): with {"latitude": "north",
    // "longitude": 1} the latitude stays NaN and the result is empty, not a position at latitude
    // 0.
    Coordinate c{NAN, NAN};
    readNumber(j, "latitude", c.latitude);
    readNumber(j, "longitude", c.longitude);
    return c.isValid() ? std::optional(c) : std::nullopt;
}

// Drops entries that are not strings and keeps the order of the rest: ["138", 5, "021"] gives
// "138" and "021".
std::vector<std::string> readTexts(const json& j) {
    std::vector<std::string> out;
    if (j.is_array())
        for (const auto& item : j)
            if (item.is_string()) out.push_back(item.get<std::string>());
    return out;
}

void readLocation(const json& j, State& s) {
    if (!j.is_object()) return;
    readBool(j, "enabled", s.servicesEnabled);
    readAuthorization(j, "authorization", s.locationStatus);
    readAuthorization(j, "answer", s.locationAnswer);
    if (auto it = j.find("fix"); it != j.end()) {
        // A valid position replaces the whole fix. An accuracy or altitude the file omits comes
        // from Location::at, not from the previous fix.
        if (auto c = readCoordinate(*it)) {
            Location fix = Location::at(c->latitude, c->longitude);
            readNumber(*it, "accuracy", fix.horizontalAccuracy);
            readNumber(*it, "altitude", fix.altitude);
            s.fix = fix;
        } else if (it->is_null()) {
            // Only an explicit null clears the fix; another unusable value, such as a latitude of
            // 100, keeps the old one.
            s.fix.reset();
        }
    }
}

void readPlaces(const json& j, State& s) {
    if (!j.is_array()) return;
    // An array replaces the whole list rather than adding to it, so an empty array leaves no
    // places.
    s.places.clear();
    for (const auto& item : j) {
        auto c = readCoordinate(item);
        if (!c) continue;
        Place p{*c, {}};
        if (auto a = item.find("address"); a != item.end() && a->is_object())
            for (const auto& [k, v] : a->items())
                if (v.is_string()) p.address[k] = v.get<std::string>();
        s.places.push_back(std::move(p));
    }
}

void readContacts(const json& j, State& s) {
    if (!j.is_object()) return;
    readAuthorization(j, "authorization", s.contactsStatus);
    readAuthorization(j, "answer", s.contactsAnswer);
    auto people = j.find("people");
    if (people == j.end() || !people->is_array()) return;
    // Cleared only once the new list is known to be an array, so "people": "everyone" keeps the
    // old entries.
    s.people.clear();
    for (const auto& item : *people) {
        // A bare value such as 7 is skipped, while an object without usable fields still adds a
        // Person with default members.
        if (!item.is_object()) continue;
        Person p;
        if (auto f = item.find("firstName"); f != item.end() && f->is_string()) p.firstName = f->get<std::string>();
        if (auto l = item.find("lastName"); l != item.end() && l->is_string()) p.lastName = l->get<std::string>();
        if (auto ph = item.find("phones"); ph != item.end()) p.phoneNumbers = readTexts(*ph);
        s.people.push_back(std::move(p));
    }
}

bool loadInto(const fs::path& file, State& s) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        base::log::warning("device file cannot be read: " + file.string());
        return false;
    }
    // With exceptions off, malformed or empty text yields a discarded value, which is not an
    // object and so is caught by the next check. Both early returns come before s is touched.
    json j = json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) {
        base::log::warning("device file is not a JSON object: " + file.string());
        return false;
    }
    if (auto it = j.find("location"); it != j.end()) readLocation(*it, s);
    if (auto it = j.find("places"); it != j.end()) readPlaces(*it, s);
    if (auto it = j.find("contacts"); it != j.end()) readContacts(*it, s);
    if (auto it = j.find("photoAlbum"); it != j.end() && it->is_string()) {
        fs::path album = it->get<std::string>();
        // With the file at /data/device.json, "album" becomes /data/album; an absolute path is
        // taken as it is.
        s.album = album.is_relative() ? file.parent_path() / album : album;
    }
    return true;
}

State initialState() {
    State s;
    // The result can be ignored: a failed load has already logged its warning and left s with the
    // defaults.
    if (const char* file = std::getenv("KIVORA_DEVICE_FILE"); file && *file) loadInto(file, s);
    return s;
}

State& state() {
    // Allocated once and never deleted, so no static destructor takes it away at exit. Callers
    // must hold mutex() for as long as they use the reference.
    static State* s = new State(initialState());
    return *s;
}

template <class T>
T get(T State::*field) {
    // The returned copy is made before the lock is released, so callers never hold a reference
    // into the shared state.
    std::lock_guard lock(mutex());
    return state().*field;
}

template <class T>
void set(T State::*field, T value) {
    std::lock_guard lock(mutex());
    state().*field = std::move(value);
}

}  // namespace

std::optional<Location> DeviceData::locationFix() { return get(&State::fix); }
void DeviceData::setLocationFix(std::optional<Location> fix) { set(&State::fix, std::move(fix)); }
bool DeviceData::locationServicesEnabled() { return get(&State::servicesEnabled); }
void DeviceData::setLocationServicesEnabled(bool enabled) { set(&State::servicesEnabled, enabled); }
Authorization DeviceData::locationAuthorization() { return get(&State::locationStatus); }
void DeviceData::setLocationAuthorization(Authorization a) { set(&State::locationStatus, a); }
Authorization DeviceData::locationAnswer() { return get(&State::locationAnswer); }
// Stores the answer only; the current status is a separate field and stays as it is.
void DeviceData::setLocationAnswer(Authorization a) { set(&State::locationAnswer, a); }
std::optional<double> DeviceData::locationSearchSeconds() { return get(&State::locationSearch); }
void DeviceData::setLocationSearchSeconds(std::optional<double> seconds) { set(&State::locationSearch, seconds); }
std::vector<Place> DeviceData::places() { return get(&State::places); }
void DeviceData::setPlaces(std::vector<Place> places) { set(&State::places, std::move(places)); }
Authorization DeviceData::contactsAuthorization() { return get(&State::contactsStatus); }
void DeviceData::setContactsAuthorization(Authorization a) { set(&State::contactsStatus, a); }
Authorization DeviceData::contactsAnswer() { return get(&State::contactsAnswer); }
void DeviceData::setContactsAnswer(Authorization a) { set(&State::contactsAnswer, a); }
std::vector<Person> DeviceData::people() { return get(&State::people); }
void DeviceData::setPeople(std::vector<Person> people) { set(&State::people, std::move(people)); }

fs::path DeviceData::photoAlbum() {
    fs::path album = get(&State::album);
    // The default is worked out on each call, so it follows base::Sandbox::home() instead of
    // fixing the folder at start-up.
    return album.empty() ? base::Sandbox::home() / "Media" / "Photos" : album;
}

void DeviceData::setPhotoAlbum(fs::path folder) { set(&State::album, std::move(folder)); }

bool DeviceData::load(const fs::path& file) {
    // The lock is held just for the copy, so other callers are not kept waiting while the file is
    // read and parsed.
    State copy = [] {
        std::lock_guard lock(mutex());
        return state();
    }();
    if (!loadInto(file, copy)) return false;
    std::lock_guard lock(mutex());
    state() = std::move(copy);
    return true;
}

void DeviceData::resetToDefaults() {
    // Built before locking, because it may read a file and does not touch the shared state.
    State fresh = initialState();
    std::lock_guard lock(mutex());
    state() = std::move(fresh);
}

}  // namespace kit
