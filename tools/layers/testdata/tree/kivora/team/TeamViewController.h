#pragma once
#include "kivora/net/API.h"
