/* os_export.h - export macro of the operating-system stand-in library. */
#pragma once

#define OV_OS_API __attribute__((visibility("default")))
