/* palette_switch.h - the stored switch of the palette (registry value SHOWPROPS). */
#pragma once

#include "os_registry.h"

namespace ovprops {

/* Makes the key with SHOWPROPS "0" when it cannot be opened; an existing key is left as it
 * is. A failure on the way stops it: the registry's status of that step (ERROR_WRITE_FAULT:
 * the registry file cannot be written), ERROR_SUCCESS when the key is there. */
LONG prepareSwitchKey();
/* Stores the switch ("1" or "0"): the registry's status; nothing is written when the key
 * cannot be opened. */
LONG writeSwitch(bool on);
/* True when the value can be read and is not "0". */
bool readSwitch();

} // namespace ovprops
