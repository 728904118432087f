/* cfg_settings.h - the settings of the stand-in configuration server, and its test hooks.
 *
 * The server answers the configuration directory, the base section name and the message
 * table from these settings. Each starts from an environment variable when it is set
 * (OV_CFG_DIR, OV_BASE_SECTION, OV_MESSAGE_TABLE), else empty: no message table means no
 * translations. Without OV_CFG_DIR the configuration directory is the one the installation
 * registered: the value "CfgDir" of the class's key HKEY_CLASSES_ROOT\CLSID\{...}, which the
 * library's registry script sets from ovreg's /I. The application group starts empty and is what
 * callers last wrote. */
#pragma once

#include <string>

#include "outside_export.h"

namespace ov::outside {

OV_OUTSIDE_API void setCfgDir(const std::wstring& folder);
OV_OUTSIDE_API void setBaseSectionName(const std::wstring& name);
/* The message table: a Windows path of a text file (UTF-8) with one translation a line,
 * "KEY<tab>English<tab>Translation"; an empty English text matches any text of the key;
 * '#' starts a comment line; "\n", "\t" and "\\" in a field are a line break, a tab and a
 * backslash. Read again whenever this setting changes. */
OV_OUTSIDE_API void setMessageTable(const std::wstring& path);

/* Makes the classes of this library known to CoCreateInstance (done when it is loaded;
 * tests call it again after taking a class away). */
OV_OUTSIDE_API void registerOutsideClasses();

/* Test hook: settings back to their start values, application group empty, ini cache and
 * message table forgotten. */
OV_OUTSIDE_API void resetCfgServer();

} // namespace ov::outside
