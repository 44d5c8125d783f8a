/*
 * Sets the process time zone first, then runs every linked GoogleTest under QCoreApplication.
 */
#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/core/ProcessTimeZone.h"

int main(int argc, char **argv)
{
    talvo::SetProcessTimeZone();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
