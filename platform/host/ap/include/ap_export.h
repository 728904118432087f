/* ap_export.h - export macro of the host's document library. */
#pragma once

#define HOST_AP_API __attribute__((visibility("default")))
