/* outside_export.h - export macro of the outside-components stand-in library. */
#pragma once

#define OV_OUTSIDE_API __attribute__((visibility("default")))
