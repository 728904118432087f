/* xbase_export.h - export macro of the xBase table engine library. */
#pragma once

#define OV_XBASE_API __attribute__((visibility("default")))
