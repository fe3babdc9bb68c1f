#pragma once
#include "kivora/app/OSAppDelegate.h"
