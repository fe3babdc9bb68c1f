#pragma once
// The address book from the device data (its people and the user's answer).
#include "kit/Contacts.h"

namespace kit {

class StandInContacts : public Contacts {
public:
    Authorization authorizationStatus() const override;
    void requestAccess(AccessCompletion completion) override;
    std::vector<Person> allPeople() const override;
};

}  // namespace kit
