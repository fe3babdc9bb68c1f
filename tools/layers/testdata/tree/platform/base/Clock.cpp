#include "base/Clock.h"
#include "BuildConfig.h"  // generated at configure time
