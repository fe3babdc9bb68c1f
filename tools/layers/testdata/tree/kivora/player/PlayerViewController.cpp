#include "kivora/player/PlayerViewController.h"
#include "kivora/team/TeamViewController.h"
