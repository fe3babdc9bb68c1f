#include "kivora/team/TeamViewController.h"
#include "kivora/net/NetTestFixture.h"
#include "testing/StubServer.h"
