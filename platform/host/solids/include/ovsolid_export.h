/* ovsolid_export.h - export macro of the host solid modelling library (libovsolid). */
#pragma once

#define OVSOLID_API __attribute__((visibility("default")))
