/*
 * Answers contact requests from DeviceData, where the access state lives, and not from state of
 * its own.
 */
#include "kit/StandInContacts.h"

#include "base/Dispatch.h"
#include "kit/DeviceData.h"
#include "kit/CallLog.h"
#include "kit/Services.h"

namespace kit {

Authorization StandInContacts::authorizationStatus() const { return DeviceData::contactsAuthorization(); }

void StandInContacts::requestAccess(AccessCompletion completion) {
    Services::calls().record("contacts", "requestAccess");
    // Answered off the main thread, so a caller that blocks the main thread until the answer comes
    // does not deadlock.
    base::dispatch::global([completion = std::move(completion)] {
        // Only an undecided state takes the prepared answer; Denied stays Denied even if that
        // answer is Authorized.
        if (DeviceData::contactsAuthorization() == Authorization::NotDetermined)
            DeviceData::setContactsAuthorization(DeviceData::contactsAnswer());
        if (completion) completion(isGranted(DeviceData::contactsAuthorization()));
    });
}

std::vector<Person> StandInContacts::allPeople() const {
    Services::calls().record("contacts", "allPeople");
    return isGranted(DeviceData::contactsAuthorization()) ? DeviceData::people() : std::vector<Person>{};
}

}  // namespace kit
