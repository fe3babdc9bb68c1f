#include "kivora/model/ModelUser.h"
#include "ui/View.h"
