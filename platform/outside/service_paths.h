/* service_paths.h - drawing paths as the outside services compare them: Windows paths,
 * without regard to case or to the direction of the slashes. */
#pragma once

#include "os_text.h"

namespace ov::outside {

/* The path folded for comparison: case folded, every backslash a slash. */
ov::os::tstring comparablePath(const ov::os::tstring& path);

} // namespace ov::outside
