/*
 * Lets GoogleMock take its own and GoogleTest's flags, then leaves the rest to RunProgram.
 */
#include "support/child_process.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    testing::InitGoogleMock(&argc, argv);
    return Testing::RunProgram();
}
