#pragma once
#include <gtest/gtest.h>
#include "kivora/net/API.h"
#include "testing/StubServer.h"
