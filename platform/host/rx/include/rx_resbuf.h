/* rx_resbuf.h - result buffers: the host's linked lists of typed values used for Lisp
 * arguments, extended data, xrecords and entity data, with their type codes.
 *
 * A result buffer's restype is one of the RT codes below or a DXF group code; for a group
 * code the value member follows the group's type (acutGroupCodeType). Texts and binary
 * chunks in a list are heap blocks (malloc) owned by the list and released with it. */
#pragma once

#include <cstdint>

#include "rx_export.h"
#include "tchar.h"

/* Result types and function results. */
#define RTNONE 5000
#define RTREAL 5001
#define RTPOINT 5002
#define RTSHORT 5003
#define RTANG 5004
#define RTSTR 5005
#define RTENAME 5006
#define RTPICKS 5007
#define RTORINT 5008
#define RT3DPOINT 5009
#define RTLONG 5010
#define RTVOID 5014
#define RTLB 5016
#define RTLE 5017
#define RTDOTE 5018
#define RTNIL 5019
#define RTDXF0 5020
#define RTT 5021
#define RTRESBUF 5023
#define RTINT64 5031
#define RTBINARY 5032

#define RTNORM 5100
#define RTERROR (-5001)
#define RTCAN (-5002)
#define RTREJ (-5003)
#define RTFAIL (-5004)
#define RTKWORD (-5005)

/* Entity and selection-set names: two pointer-sized words. */
typedef std::intptr_t ads_name[2];
typedef double ads_real;
typedef ads_real ads_point[3];
typedef ads_real ads_matrix[4][4];

/* A binary chunk: its length and its bytes. */
struct ads_binary {
    short clen;
    char* buf;
};

union ads_u_val {
    ads_real rreal;
    ads_real rpoint[3];
    short rint;
    TCHAR* rstring;
    std::intptr_t rlname[2];
    std::int32_t rlong;
    std::int64_t mnInt64;
    ads_binary rbinary;
    unsigned char ihandle[8];
};

struct resbuf {
    resbuf* rbnext;
    short restype;
    ads_u_val resval;
};

/* A new zeroed result buffer of the type, or null when memory runs out. */
OV_HOST_API resbuf* acutNewRb(int type);
/* Releases a whole list with its texts and chunks; null does nothing. Answers RTNORM. */
OV_HOST_API int acutRelRb(resbuf* list);
/* Builds a list from pairs of a type and its value, ended by 0. Values by type: reals and
 * angles double; points a pointer to three doubles (RTPOINT keeps two); RTSHORT int;
 * RTLONG int (32 bits); RTSTR a text (copied; null gives an empty text); RTENAME and
 * RTPICKS a pointer to an ads_name; RTLB, RTLE, RTDOTE, RTNIL, RTT, RTVOID no value; a DXF
 * group code its group's value type, binary chunks as a pointer to an ads_binary; RTDXF0
 * a text for group 0 (the item's type becomes 0).
 * Answers the list (caller releases it) or null when memory runs out or a type is unknown
 * (nothing is leaked). */
OV_HOST_API resbuf* acutBuildList(int type, ...);
/* The result type a DXF group code carries: RTSTR, RTREAL, RT3DPOINT, RTSHORT, RTLONG,
 * RTINT64, RTENAME (object ids), RTBINARY for binary chunks, RTNONE for codes the host does
 * not know. */
OV_HOST_API int acutGroupCodeType(int groupCode);
/* A deep copy of one result buffer (not its successors), or null when memory runs out. */
OV_HOST_API resbuf* acutCopyRb(const resbuf* item);
/* A deep copy of a whole list, or null for null or when memory runs out (nothing leaked). */
OV_HOST_API resbuf* acutCopyRbList(const resbuf* list);
/* True when the two lists hold the same types and values in the same order (texts
 * compared exactly, reals exactly). */
OV_HOST_API bool acutRbListsEqual(const resbuf* a, const resbuf* b);
/* A heap copy of a text for a result buffer (malloc), or null for null or out of memory. */
OV_HOST_API TCHAR* acutRbString(const TCHAR* text);
