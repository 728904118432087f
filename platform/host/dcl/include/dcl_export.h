/* dcl_export.h - export macro of the host's dialog-language library. */
#pragma once

#define OV_DCL_API __attribute__((visibility("default")))
