#pragma once
// What the device holds beyond base::DeviceSettings: its position, the places the reverse
// geocoder knows, the address book and the photo album folder, with the user's answers to the
// app's requests for them. Read from the JSON file named by KIVORA_DEVICE_FILE when set; tests set
// them directly. Thread-safe.
//
// {"location": {"enabled": true, "authorization": "notDetermined", "answer": "authorizedWhenInUse",
//               "fix": {"latitude": 31.23, "longitude": 121.47, "accuracy": 10, "altitude": 4}},
//  "places": [{"latitude": 31.23, "longitude": 121.47, "address": {"Name": "...", "City": "..."}}],
//  "contacts": {"authorization": "authorized", "answer": "authorized",
//               "people": [{"firstName": "...", "lastName": "...", "phones": ["..."]}]},
//  "photoAlbum": "album"}   (a relative folder is taken from the file's own folder)
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/Authorization.h"
#include "kit/Coordinate.h"
#include "kit/Person.h"

namespace kit {

// A place the reverse geocoder answers with: its position and its address fields ("Name", "City").
struct Place {
    Coordinate coordinate;
    std::map<std::string, std::string> address;
};

class DeviceData {
public:
    static std::optional<Location> locationFix();  // none by default
    static void setLocationFix(std::optional<Location> fix);
    static bool locationServicesEnabled();  // true by default
    static void setLocationServicesEnabled(bool enabled);
    static Authorization locationAuthorization();  // notDetermined by default
    static void setLocationAuthorization(Authorization a);
    // What the user answers when the app asks (authorizedWhenInUse by default).
    static Authorization locationAnswer();
    static void setLocationAnswer(Authorization a);
    // How long the device looks for a fix after a start before it reports none (kLocationSearch
    // seconds by default); none: it never reports, as a device may not.
    static constexpr double kLocationSearch = 5;
    static std::optional<double> locationSearchSeconds();
    static void setLocationSearchSeconds(std::optional<double> seconds);

    static std::vector<Place> places();
    static void setPlaces(std::vector<Place> places);

    static Authorization contactsAuthorization();  // notDetermined by default
    static void setContactsAuthorization(Authorization a);
    static Authorization contactsAnswer();  // authorized by default
    static void setContactsAnswer(Authorization a);
    static std::vector<Person> people();
    static void setPeople(std::vector<Person> people);

    // The album's folder; by default <sandbox>/Media/Photos.
    static std::filesystem::path photoAlbum();
    static void setPhotoAlbum(std::filesystem::path folder);

    // Replaces what the file names; a missing or malformed file changes nothing and returns false.
    // Wrong types in a field leave that field as it was.
    static bool load(const std::filesystem::path& file);
    // The defaults, then KIVORA_DEVICE_FILE when it is set.
    static void resetToDefaults();
};

}  // namespace kit
