// main() of tests that drive real windows: headless unless a display is asked for.
#include "platform/Startup.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::StartApplication(argc, argv);
    return RUN_ALL_TESTS();
}
