#pragma once
// One pick-up slot: a pitch at one hour of today or tomorrow, with how many want to play there,
// the friends among them and the user's own sign-up. The grid makes them; the slot views change
// `count`, `isLike` and `footballHookUpId` as the user signs up and withdraws.
#include <memory>
#include <string>
#include <vector>

class ModelFootballHookUp;

class FootballHookUpModel {
public:
    std::string pitchesID;  // decimal
    std::string pitcheName;
    std::string day;   // "0" today, "1" tomorrow
    std::string time;  // "15" to "18"
    std::string count;             // decimal, or empty when nobody has said so
    std::string footballHookUpId;  // the user's own sign-up, decimal, or empty
    bool isLike = false;           // the user has signed up here
    // Attend requests sent for this slot, and the one whose reply must be quit at once because
    // the user was taken off before it named the sign-up (0: none).
    int attends = 0;
    int quitAfterAttend = 0;
    std::vector<std::shared_ptr<ModelFootballHookUp>> friends;

    // The count as a number (0 when empty or not decimal), and setting it back as text.
    long long countValue() const;
    void addToCount(long long delta);
};
