#include "Simulator.h"
#include "testing/StubServer.h"
#include "kivora/net/NetTestFixture.h"
