/* service_export.h - how the outside service modules publish their functions: unmangled
 * exports that the host finds by name through the service the module registers. */
#pragma once

#define OV_SERVICE_API extern "C" __attribute__((visibility("default")))
