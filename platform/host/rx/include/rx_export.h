/* rx_export.h - export macro of the host core library (runtime classes, database, filers). */
#pragma once

#define OV_HOST_API __attribute__((visibility("default")))
