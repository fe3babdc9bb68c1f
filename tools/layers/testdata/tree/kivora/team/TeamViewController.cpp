#include "kivora/team/TeamViewController.h"
#include "kivora/player/PlayerViewController.h"
