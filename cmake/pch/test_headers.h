// The test programs' precompiled header (OV_PCH): the standard headers and GoogleTest.
#pragma once

#include "std_headers.h"

#include <gtest/gtest.h>
