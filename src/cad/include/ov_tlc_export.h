/* ov_tlc_export.h - export macro of the host-dependent library (ov_tlc<release>an). */
#pragma once

#ifdef __cplusplus
#define OV_TLC_EXTERN extern "C"
#else
#define OV_TLC_EXTERN extern
#endif

#define OV_TLC_API __attribute__((visibility("default")))
