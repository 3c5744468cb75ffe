#include "SerialLink.h"

#include <gtest/gtest.h>

TEST(ConfigureLine, RefusesASpeedNoPortOffers)
{
    EXPECT_FALSE(ConfigureLine(termios{}, 1234, "FXI"));
}
