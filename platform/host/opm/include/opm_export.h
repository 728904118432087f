/* opm_export.h - export macro of the host's property manager library. */
#pragma once

#define HOST_OPM_API __attribute__((visibility("default")))
