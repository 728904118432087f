/* outside_services.h - the product's outside service modules: their files in the bin
 * directory, the host services they register, and what each shows for inspection.
 *
 * Each module is a host application loaded through the host's dynamic linker; it registers
 * its service at initialisation, publishes its functions as exported symbols found through
 * the service (acrxGetServiceSymbolAddr), and takes everything it made with it when it is
 * unloaded. */
#pragma once

#include "os_text.h"

/* The CAD service: drawing identifiers, the local coordinate system, block insertion and
 * reactors. */
#define OV_CADSERVICE_MODULE _T("ov_cadsvc.arx")
#define OV_CADSERVICE_NAME _T("OV_CADSERVICE")
/* Exported by the CAD service module: what its reactors saw so far, one event a line
 * ("attach master <handle> group <handle>", "create command reactor 3", ...); the text
 * stays valid until the next call. */
#define OV_CADSERVICE_REACTOR_LOG "ovcad_reactorLog"
typedef const TCHAR* (*OvCadReactorLog)(void);

/* The selection service: components picked by the user or by a constraint. */
#define OV_SELECT_MODULE _T("OV_SELEC.arx")
#define OV_SELECT_NAME _T("OV_SELECT")
