#pragma once
#include "kivora/team/TeamViewController.h"
