/* lisp_export.h - export macro of the host's Lisp interpreter library. */
#pragma once

#define HOST_LISP_API __attribute__((visibility("default")))
