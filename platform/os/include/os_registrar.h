/* os_registrar.h - the registrar: registry scripts (.rgs) applied to the registry store
 * (os_registry.h), to register a component and to unregister it again.
 *
 * The script language:
 *     HKCR                                     a root: HKCR, HKCU, HKLM, HKU or their long
 *     {                                        names (HKEY_CLASSES_ROOT ...)
 *         NoRemove CLSID                       a key; flags before its name:
 *         {                                      NoRemove    never removed by unregistering
 *             ForceRemove {...} = s 'Name'       ForceRemove removed with all below it before
 *             {                                              registering and by unregistering
 *                 InprocServer32 = s '%MODULE%'  Delete      removed with all below it by
 *                 {                                          registering; left by unregistering
 *                     val ThreadingModel = s 'Both'
 *                 }                      "= <type> <value>" after a key sets its default value,
 *             }                          "val <name> = <type> <value>" a named value; types:
 *         }                              s text, d number (decimal or 0x hex), b hex bytes,
 *     }                                  m texts separated by \0
 * Tokens are separated by blanks; a name or value with blanks is quoted with '...' ('' is one
 * quote). %NAME% in a name or value is replaced by the caller's value of NAME (%% is one %).
 *
 * Registering creates each key and sets the values. Unregistering undoes exactly that:
 * it removes the named values the script sets and each key (not NoRemove) that is then left
 * with no subkeys and no values but the default value the script sets, so what was there
 * before registering stays; a ForceRemove key goes with all below it.
 *
 * A script is read whole before anything is applied, and applied as one change of the store
 * (a RegistryBatch: one read and one write of its file, under its lock): a script that cannot
 * be read, or one change of which the store refuses, changes nothing. */
#pragma once

#include <map>

#include "os_export.h"
#include "os_text.h"

namespace ov::os {

/* Replacement values by name (names found with regard to case, as the registrar does). */
typedef std::map<tstring, tstring> RegistrarReplacements;

enum class RegistrarAction { Register, Unregister };

/* Applies script to the registry store. False, with *error (when given) telling why, when
 * the script cannot be read ("line 7: ..." naming the line), the store refuses a change
 * ("line 9: key <name>: " and the reason) or its file cannot be written; nothing is then
 * changed. */
OV_OS_API bool applyRegistryScript(const tstring& script, const RegistrarReplacements& replacements,
                                   RegistrarAction action, tstring* error);

} // namespace ov::os
