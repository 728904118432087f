/* render_export.h - export macro of the plot library (libovrender). */
#pragma once

#define OV_RENDER_API __attribute__((visibility("default")))
