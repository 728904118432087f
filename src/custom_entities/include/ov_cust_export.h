/* ov_cust_export.h - export macro of the entity module (ov_custdb). */
#pragma once

#define OV_CUSTDB_API __attribute__((visibility("default")))
