/* os_env.h - environment variables with Windows meaning: names are found without regard to
 * case when the exact name is not set; values are text of the build's width (UTF-8 in the
 * process environment of the wide build). */
#pragma once

#include "os_export.h"
#include "os_text.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The value of a variable, or NULL when it is not set. The text stays valid for the life
 * of the process (values are kept, never freed), so callers may hold it as they would the
 * C runtime's; as there, they must not change it. */
OV_OS_API TCHAR* _tgetenv(const TCHAR* name);

#ifdef __cplusplus
}
#endif

namespace ov::os {

/* The value of a variable; false when it is not set (value unchanged). */
OV_OS_API bool getEnvironment(const tstring& name, tstring* value);
/* Sets a variable (an existing one of another case is replaced). False for an empty name or
 * a name holding '='. */
OV_OS_API bool setEnvironment(const tstring& name, const tstring& value);
/* Removes a variable, whatever the case of its name. False for a bad name. */
OV_OS_API bool removeEnvironment(const tstring& name);

} // namespace ov::os
