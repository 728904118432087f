/* ovge_export.h - export macro of the host geometry library (libovge). */
#pragma once

#define OVGE_API __attribute__((visibility("default")))
