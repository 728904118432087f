/* ov_bsc_export.h - export macro of the script-engine bridge (ov_bsc<release>an). */
#pragma once

#ifdef __cplusplus
#define OV_BSC_EXTERN extern "C"
#else
#define OV_BSC_EXTERN extern
#endif

#define OV_BSC_API __attribute__((visibility("default")))
