// Standard headers most of the tree includes, precompiled once per large target when the tree
// is configured with OV_PCH (cmake/OvModule.cmake). Every source still includes what it uses.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>
