/*
 * Turns a ReceptionRig into a gtest fixture whose tests use its members.
 */
#pragma once

#include "ReceptionRig.h"
#include "ReceptionTexts.h"
#include "RunReception.h"
#include "TestFramer.h"

#include <filesystem>
#include <gtest/gtest.h>

class ReceptionFixture : public ::testing::Test, protected ReceptionRig {};
