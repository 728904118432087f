/* ed_export.h - export macro of the host's editor library. */
#pragma once

#define HOST_ED_API __attribute__((visibility("default")))
