/*
 * Checks that contact access is answered while the main thread is blocked, and that people are
 * visible only once access is granted. requestAndWait() sits on a future that the completion
 * fulfils from another thread, so an answer sent through the main queue would not come and the
 * wait would run out. Each test sets its state in DeviceData before it calls the service.
 */
#include "kit/StandInContacts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

#include "base/Dispatch.h"
#include "base/RunLoop.h"
#include "kit/Contacts.h"
#include "kit/DeviceData.h"
#include "kit/KitTestFixture.h"

namespace kit {
namespace {

class ContactsTest : public KitTestFixture {
protected:
    // Asks and waits on the main thread without running the main queue, as a blocking caller does.
    std::optional<std::pair<bool, bool>> requestAndWait() {
        // Shared with the completion, so an answer arriving after the five-second timeout still
        // finds a live promise.
        auto answered = std::make_shared<std::promise<std::pair<bool, bool>>>();
        auto future = answered->get_future();
        Services::contacts().requestAccess(
            [answered](bool granted) { answered->set_value({granted, base::RunLoop::isMainThread()}); });
        if (future.wait_for(std::chrono::seconds(5)) != std::future_status::ready) return std::nullopt;
        return future.get();
    }
    const std::vector<Person> people{{"三", "张", {"13800000000", "021-5555"}}, {"Li", "Si", {}}};
};

TEST_F(ContactsTest, RequestIsAnsweredWithoutTheMainQueue) {
    // The prepared answer matters only for NotDetermined: Denied with an answer of Authorized
    // stays refused and shows nobody, and Authorized with an answer of Denied still shows both
    // people.
    struct Case {
        Authorization status, answer;
        bool granted;
        std::size_t people;
    } cases[] = {
        {Authorization::NotDetermined, Authorization::Authorized, true, 2},
        {Authorization::NotDetermined, Authorization::Denied, false, 0},
        {Authorization::Denied, Authorization::Authorized, false, 0},
        {Authorization::Restricted, Authorization::Authorized, false, 0},
        {Authorization::Authorized, Authorization::Denied, true, 2},
    };
    for (const auto& c : cases) {
        DeviceData::setContactsAuthorization(c.status);
        DeviceData::setContactsAnswer(c.answer);
        DeviceData::setPeople(people);
        auto answer = requestAndWait();
        ASSERT_TRUE(answer) << "no answer while the main thread waited";
        EXPECT_EQ(answer->first, c.granted);
        EXPECT_FALSE(answer->second) << "answered on the main thread";
        EXPECT_EQ(Services::contacts().allPeople().size(), c.people);
    }
}

TEST_F(ContactsTest, PeopleInStoredOrderWithTheirNumbers) {
    DeviceData::setContactsAuthorization(Authorization::Authorized);
    DeviceData::setPeople(people);
    EXPECT_EQ(Services::contacts().allPeople(), people);
    // The people stay stored; only the access state changes, and that alone hides them.
    DeviceData::setContactsAuthorization(Authorization::NotDetermined);
    EXPECT_TRUE(Services::contacts().allPeople().empty()) << "nobody before access is granted";
    base::dispatch::waitForGlobalIdle();
}

}  // namespace
}  // namespace kit
