/* tool_sizes.h - the buffer sizes the tools library's sources share. Not a public header. */
#pragma once

enum {
    kPathSize = 512,      /* a path, terminator included */
    kFoundNameSize = 260, /* a found directory entry's name, terminator included */
    kFieldLength = 1024   /* characters of a field's text form written into an ini file */
};
