#include "base/Clock.h"
#include <gtest/gtest.h>
#include "testing/StubServer.h"
