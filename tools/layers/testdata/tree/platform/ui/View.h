#pragma once
#include "base/Clock.h"
