/* ov_tools_export.h - export macro of the tools library (ov_tls<release>an). */
#pragma once

#ifdef __cplusplus
#define OV_TLS_EXTERN extern "C"
#else
#define OV_TLS_EXTERN extern
#endif

#define OV_TLS_API __attribute__((visibility("default")))
