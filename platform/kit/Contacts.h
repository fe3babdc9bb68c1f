#pragma once
// The address book. The access request is answered on a worker thread, never the main queue, so a
// caller may wait for it on the main thread.
#include <functional>
#include <vector>

#include "kit/Authorization.h"
#include "kit/Person.h"

namespace kit {

class Contacts {
public:
    using AccessCompletion = std::function<void(bool granted)>;
    virtual ~Contacts() = default;
    virtual Authorization authorizationStatus() const = 0;
    // Asks the user once; later requests answer with the standing decision.
    virtual void requestAccess(AccessCompletion completion) = 0;
    // Everyone in address-book order; nobody unless access is granted.
    virtual std::vector<Person> allPeople() const = 0;
};

}  // namespace kit
