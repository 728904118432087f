/* ov_kdxprops.h - the Properties-palette application Ov_CADProperties: the switch that
 * shows plant component data in the host's Properties palette, as commands of the group
 * OV_KDXPROPS_CMDS and as exported functions. The switch is remembered per user in the
 * registry (HKEY_CURRENT_USER "SOFTWARE\Harlenby\Tarnwell\KDX", text value "SHOWPROPS",
 * "1" on and "0" off). */
#pragma once

#define OV_KDXPROPS_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* OV_SHOW_KDXPROPS: asks "Enter 1 to Show or 0 to hide:"; "1" or "TRUE" (any case) runs
 * ShowKDXPropSet, "0" or "FALSE" HideKDXPropSet, and answers its status; any other text
 * prints "A valid value was not entered" and answers 1. A prompt that does not answer 1
 * (cancelled) answers its own status and nothing happens. */
OV_KDXPROPS_API int ShowKDXProperties(void);
/* OV_SHOW_KDXPROPSET: attaches the palette to every document loaded since the application
 * was, then stores "1". Answers the status of the registry write (ERROR_SUCCESS). */
OV_KDXPROPS_API long ShowKDXPropSet(void);
/* OV_HIDE_KDXPROPSET: detaches it from those documents, clearing the properties shown, then
 * stores "0". Answers the status of the write. */
OV_KDXPROPS_API long HideKDXPropSet(void);

#ifdef __cplusplus
}
#endif
