#pragma once
#include "kivora/model/ModelUser.h"
