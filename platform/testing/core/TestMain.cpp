// The main of every test executable: the thread that runs the tests is the main thread.
#include <gtest/gtest.h>

#include "base/Dispatch.h"
#include "base/RunLoop.h"

int main(int argc, char** argv) {
    base::RunLoop::main().bindToCurrentThread();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    base::dispatch::stopForExit();
    return result;
}
