/* basic_npb.h - the BASIC script engine's interface by ordinal, as its host calls it.
 *
 * The engine is three libraries: OV_NPB22 (run time), OV_NDD22 (script editor and
 * debugger window) and OV_NDG22 (dialog editor window). A host binds their operations by
 * ordinal: each library exports <LIBRARY>_ordinal(n), which answers the address of its
 * operation n (NULL for an ordinal it does not have), and also exports every operation
 * under the name given below.
 *
 * Engine values: an instance, a compiled code and a loaded module are 32-bit handles;
 * strings and arrays handed to extension routines are 16-bit handles; 0 is never a valid
 * handle. Memory the engine hands out (compiled code, prototype blocks, edited texts) is
 * released with npb_free (ordinal 104).
 *
 * Layout of the request blocks on this platform: the blocks are packed, little-endian,
 * with the fields in the order and widths of the engine's 32-bit layout, except that every
 * pointer-sized field (pointers, window handles, callbacks) takes 8 bytes. Each field
 * therefore lies 4 bytes further for every pointer-sized field before it; the offsets
 * below are those of this platform. Engine handles keep their 32- and 16-bit widths.
 *
 * Texts: script texts, file names and messages are TCHAR text (wide in releases 17 and 18,
 * 8-bit in release 16); names in function descriptors, prototype declarations and the
 * debugger's script copy are 8-bit text in the system code page. */
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "tchar.h"

#define OV_BASIC_API __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

#pragma pack(push, 1)

/* Compile block (60 bytes). */
typedef struct ov_basic_CompileBlock {
    uint16_t kind;         /* 0: 1 */
    uint16_t reserved0;    /* 2: 0 */
    const TCHAR* text;     /* 4: the script text */
    uint32_t code;         /* 12: compiled code, written by the engine */
    uint32_t instance;     /* 16: the engine instance */
    uint8_t reserved1[40]; /* 20: the engine's own */
} ov_basic_CompileBlock;

/* Function descriptor (340 bytes), part of the run block. */
typedef struct ov_basic_FunctionDescriptor {
    char name[168];     /* 0: the function's name, NUL-terminated */
    uint16_t flags;     /* 168: 0 */
    uint32_t reserved0; /* 170: 0 */
    uint16_t line;      /* 174: first line of the function (info word 164), when bound */
    uint8_t reserved1[162];
    uint16_t number; /* 338: the function's number in its code (info word 162), 0 = by name */
} ov_basic_FunctionDescriptor;

/* Run block (368 bytes). */
typedef struct ov_basic_RunBlock {
    uint16_t kind;                        /* 0: 1 */
    uint32_t instance;                    /* 2 */
    ov_basic_FunctionDescriptor function; /* 6 */
    uint32_t code;                        /* 346 */
    uint32_t reserved0;                   /* 350: 0 */
    uint16_t reserved1;                   /* 354 */
    uint32_t runtimeError;                /* 356: written by the engine, 0 = none */
    uint32_t stackSize;                   /* 360: 0 = the instance's stack size */
    uint32_t reserved2;                   /* 364: 0 */
} ov_basic_RunBlock;

/* Information of the find-function operation (192 bytes). */
typedef struct ov_basic_FunctionInfo {
    char name[160];     /* 0: the name as the script writes it */
    uint16_t kind;      /* 160: 1 Sub, 2 Function */
    uint16_t number;    /* 162: the function's number in its code, from 1 */
    uint16_t line;      /* 164: its first line */
    uint16_t arguments; /* 166: its parameter count */
    uint8_t reserved[24];
} ov_basic_FunctionInfo;

/* Descriptor of a locked array (16 bytes). */
typedef struct ov_basic_ArrayDescriptor {
    uint16_t handle;      /* 0 */
    uint16_t elementSize; /* 2: bytes per element in element storage */
    uint16_t elementType; /* 4: type code of the elements */
    uint16_t dimensions;  /* 6 */
    uint8_t reserved;     /* 8 */
    uint8_t dimensioned;  /* 9: non-zero when the array has elements */
    int16_t upperBound;   /* 10 */
    int16_t lowerBound;   /* 12 */
    uint16_t locks;       /* 14 */
} ov_basic_ArrayDescriptor;

/* Debugger callback: (window, message, first value, second value) -> 0. Messages: 256 the
 * debugger's own instance is ready (first value: that instance), 269 help request
 * (request number, information), 273 context help (context id, help file). */
typedef intptr_t (*ov_basic_DebuggerCallback)(void* window, unsigned message, intptr_t first,
                                              intptr_t second);

/* Debugger request block (710 bytes; OV_NDD22 ordinal 7). Fields not named are zero. */
typedef struct ov_basic_DebuggerRequest {
    uint32_t size;                      /* 0: 710 */
    uint32_t instance;                  /* 4 */
    const char* text;                   /* 8: the script, 8-bit */
    char* editedText;                   /* 16: out: the edited script, 8-bit; npb_free */
    uint32_t code;                      /* 24: compiled code of the script, may be 0 */
    uint32_t workCode;                  /* 28: out: released with npb_free */
    const char* title;                  /* 32: window title, 8-bit */
    uint32_t windowState;               /* 40: in and out */
    int32_t left, top, width, height;   /* 44, 48, 52, 56: placement, in and out */
    uint8_t reserved0[258];             /* 60 */
    void* mainWindow;                   /* 318: the owner window */
    uint8_t reserved1[4];               /* 326 */
    char function[174];                 /* 330: function to stop at, 8-bit */
    uint16_t line;                      /* 504: its first line (info word 164) */
    uint8_t reserved2[162];             /* 506 */
    uint16_t number;                    /* 668: its number (info word 162), 0 = none */
    uint32_t out1;                      /* 670: out: released with npb_free when non-zero */
    uint32_t out2;                      /* 674: out: released with npb_free when non-zero */
    uint32_t reserved3;                 /* 678 */
    ov_basic_DebuggerCallback callback; /* 682 */
    const TCHAR* path;                  /* 690: the script's path */
    const TCHAR* displayName;           /* 698: the name shown in the title */
    uint32_t reserved4;                 /* 706 */
} ov_basic_DebuggerRequest;

/* Dialog-editor callback: (window, event, text, reserved). Event 0 hands over the edited
 * template text; the answer 1 accepts an event. */
typedef int (*ov_basic_DialogEditorCallback)(void* window, int event, const TCHAR* text,
                                             intptr_t reserved);

/* Dialog-editor request block (94 bytes; OV_NDG22 ordinal 4). */
typedef struct ov_basic_DialogEditorRequest {
    uint32_t kind;                            /* 0: 1 */
    void* mainWindow;                         /* 4 */
    uint16_t flags;                           /* 12: 1 */
    uint8_t settings[30];                     /* 14: the editor's settings, in and out */
    uint16_t reserved0;                       /* 44: 0 */
    uint16_t reserved1;                       /* 46: 1 */
    const TCHAR* title;                       /* 48 */
    const TCHAR* text;                        /* 56: template to edit, NULL for a new one */
    ov_basic_DialogEditorCallback callback;   /* 64 */
    uint32_t reserved2, reserved3;            /* 72, 76: 0 */
    uint16_t reserved4;                       /* 80: 1 */
    uint32_t reserved5, reserved6, reserved7; /* 82, 86, 90: 0 */
} ov_basic_DialogEditorRequest;

#pragma pack(pop)

/* Callbacks an instance is given through its properties. */
typedef void* (*ov_basic_RequestorCallback)(uint32_t instance, const TCHAR* name);
typedef void (*ov_basic_RuntimeErrorCallback)(uint32_t instance, const TCHAR* text, long line);
typedef void (*ov_basic_CompileErrorCallback)(uint32_t instance, const TCHAR* text, long line,
                                              long column);
typedef void (*ov_basic_HelpCallback)(uint32_t instance, void* window, const TCHAR* helpFile,
                                      long context);
/* Dispatcher of an extension module: (instance, routine number, argument count,
 * parameter block). Index 0 of the block is the routine's result, 1.. its arguments. */
typedef void (*ov_basic_Dispatcher)(uint32_t instance, uint16_t routine, int argc, void* block);

/* Instance properties (ordinal 142). */
enum {
    OV_BASIC_PROP_TEXT_LIMIT = 0,    /* number: most characters a script may have */
    OV_BASIC_PROP_REQUESTOR = 1,     /* pointer: ov_basic_RequestorCallback; kept, but this
                                        engine reaches no outside objects, so it never asks */
    OV_BASIC_PROP_RUNTIME_ERROR = 2, /* pointer: ov_basic_RuntimeErrorCallback */
    OV_BASIC_PROP_MAIN_WINDOW = 4,   /* pointer: owner of message boxes and dialogs */
    OV_BASIC_PROP_COMPILE_ERROR = 7, /* pointer: ov_basic_CompileErrorCallback */
    OV_BASIC_PROP_STACK_SIZE = 9,    /* number: stack size in bytes of runs without one */
    OV_BASIC_PROP_HELP = 24          /* pointer: ov_basic_HelpCallback */
};

/* Type codes of prototype declarations. */
enum {
    OV_BASIC_TYPE_INTEGER = 2,
    OV_BASIC_TYPE_LONG = 3,
    OV_BASIC_TYPE_DOUBLE = 5,
    OV_BASIC_TYPE_STRING = 8,
    OV_BASIC_TYPE_RECORD = 15,          /* followed by the record's type name */
    OV_BASIC_TYPE_RECORD_BYREF = 0x40F, /* followed by the record's type name */
    OV_BASIC_TYPE_ARRAY = 0x4000,       /* added to a code: an array of that type */
    OV_BASIC_TYPE_STRING_ARRAY = 0x4008
};

/* ---- OV_NPB22: life, compile and run ---- */

/* 141: a new instance. kind must be 3; *error is 0 on success, else non-zero and the
 * answer 0. */
OV_BASIC_API uint32_t npb_createInstance(int kind, int reserved0, int16_t* error, int reserved1,
                                         int reserved2);
/* 3: destroys an instance with its strings, modules and loaded code. Unknown: no effect. */
OV_BASIC_API void npb_destroyInstance(uint32_t instance);
/* 142: sets a property (OV_BASIC_PROP_*); non-zero on success, 0 for an unknown instance
 * or property. */
OV_BASIC_API int npb_setProperty(uint32_t instance, int property, long number, void* pointer);
/* 143: compiles block->text for block->instance; 0 on success with block->code set. A
 * compile error calls the instance's compile error callback and answers its number. */
OV_BASIC_API int npb_compile(ov_basic_CompileBlock* block);
/* 156: runs the descriptor's function of block->code; 0 when the run took place (a
 * run-time error is then in block->runtimeError, after the run-time error callback was
 * called), non-zero when it could not start (no such function, unknown code). */
OV_BASIC_API int npb_run(ov_basic_RunBlock* block);
/* 104: releases compiled code (not loaded as a module), a prototype block or a text the
 * engine handed out. An unknown value is ignored. */
OV_BASIC_API void npb_free(uintptr_t handle);

/* ---- OV_NPB22: modules and functions ---- */

/* 12: loads compiled code into its instance as a resident module; *error 0 on success. */
OV_BASIC_API uint32_t npb_loadModule(uint32_t instance, uint32_t code, int16_t* error);
/* 16: unloads a module; its code stays until freed. */
OV_BASIC_API void npb_unloadModule(uint32_t module);
/* 166: non-zero when the code defines the function (any case); fills the information. */
OV_BASIC_API int npb_findFunction(uint32_t code, const TCHAR* name, ov_basic_FunctionInfo* info);
/* 150: checks a descriptor against the code (by number when set, else by name) and
 * completes it; 0 on success. */
OV_BASIC_API int npb_bindFunction(ov_basic_FunctionDescriptor* descriptor, uint32_t code);

/* ---- OV_NPB22: arguments of extension routines (index 0 the result, 1.. arguments) ----
 * Getters answer 0 (or NULL) for a bad block or index; setters answer 1 or 0. A value that
 * does not convert to the asked kind reads as 0. */
OV_BASIC_API int16_t npb_getInteger(void* block, int index);            /* 110 */
OV_BASIC_API int npb_setInteger(void* block, int index, int16_t value); /* 111 */
OV_BASIC_API int32_t npb_getLong(void* block, int index);               /* 114 */
OV_BASIC_API int npb_setLong(void* block, int index, int32_t value);    /* 115 */
OV_BASIC_API double npb_getDouble(void* block, int index);              /* 118 */
OV_BASIC_API int npb_setDouble(void* block, int index, double value);   /* 119 */
/* 128: the argument's record as packed numeric members (an Ov_Point: three doubles), NULL
 * when it is no record. Writes into it reach a ByRef argument when the routine returns. */
OV_BASIC_API void* npb_getRecord(void* block, int index);
/* 124: a string handle holding the argument's text (the same handle on each call). */
OV_BASIC_API uint16_t npb_getStringHandle(void* block, int index);
/* 125: the argument (or result) takes the text of the handle; the block owns the handle. */
OV_BASIC_API int npb_setStringHandle(void* block, int index, uint16_t handle);
/* 129: an array handle of the argument, 0 when it is no array. */
OV_BASIC_API uint16_t npb_getArrayHandle(void* block, int index);

/* ---- OV_NPB22: strings, arrays and objects by handle ---- */

OV_BASIC_API uint16_t npb_newString(uint32_t instance, const TCHAR* text); /* 153; 0 = none */
OV_BASIC_API void npb_freeString(uint32_t instance, uint16_t handle);      /* 57 */
/* 159: the characters of a string, valid until unlocked or freed; NULL for a bad handle. */
OV_BASIC_API const TCHAR* npb_lockString(uint32_t instance, uint16_t handle);
OV_BASIC_API void npb_unlockString(uint32_t instance, uint16_t handle); /* 160 */
/* 53: the descriptor of a locked array, NULL for a bad handle; 54 unlocks. */
OV_BASIC_API ov_basic_ArrayDescriptor* npb_lockArray(uint32_t instance, uint16_t handle);
OV_BASIC_API void npb_unlockArray(uint32_t instance, uint16_t handle);
/* 86: element storage of a locked array: elements in order, 2 bytes per Integer, 4 per
 * Long, 8 per Double, a 16-bit string handle per String, packed numeric members per
 * record. 87 writes it back into the array and releases it. */
OV_BASIC_API void* npb_lockElements(uint32_t instance, ov_basic_ArrayDescriptor* descriptor);
OV_BASIC_API void npb_releaseElements(uint32_t instance, ov_basic_ArrayDescriptor* descriptor);
/* 60: redimensions a dynamic array to count elements from its lower bound (0 when it had
 * none); 0 on success, non-zero for a fixed or locked-for-elements array or a bad count. */
OV_BASIC_API int npb_redimArray(uint32_t instance, uint16_t handle, long count);
/* 100: releases an object value; 101 wraps an outside object into a value (0 = none). */
OV_BASIC_API void npb_releaseObject(uint32_t instance, int32_t value);
OV_BASIC_API int32_t npb_wrapObject(uint32_t instance, void* object);

/* ---- OV_NPB22: extension modules ---- */

/* 155: a new prototype builder, NULL when out of memory. */
OV_BASIC_API void* npb_beginPrototypes(void);
/* 25: a constant; the value argument is an int for Integer and Long, a double for Double. */
OV_BASIC_API int npb_protoConstant(void* builder, const char* name, int type, int reserved, ...);
/* 26: begins a record type; 27 adds a member to the type begun last. */
OV_BASIC_API int npb_protoType(void* builder, const char* name);
OV_BASIC_API int npb_protoMember(void* builder, const char* name, int type, int reserved);
/* 23: a Sub: exactly `most` argument type codes follow (at most 32), a const char* type
 * name after each record code. 22: a Function, with its result type code (a scalar). Each
 * answers 1, 0 for a bad call (the builder then refuses to finish). */
OV_BASIC_API int npb_protoSub(void* builder, int reserved, const char* name, int number, int least,
                              int most, ...);
OV_BASIC_API int npb_protoFunction(void* builder, int reserved, const char* name, int number,
                                   int result, int reserved2, int least, int most, ...);
/* 21: ends the builder (always freed) and stores the prototype block in *block (NULL on
 * failure); answers 0 on success. */
OV_BASIC_API int npb_finishPrototypes(void* builder, void** block, int reserved);
/* 144: registers a prototype block under a module name with its dispatcher; 0 on success,
 * non-zero for a bad block, a name already registered or a clash of names. The block
 * stays the caller's. */
OV_BASIC_API int npb_registerModule(uint32_t instance, const TCHAR* name, void* block,
                                    ov_basic_Dispatcher dispatcher);

/* The address of an ordinal of OV_NPB22, NULL for one it does not have. */
OV_BASIC_API void* OV_NPB22_ordinal(unsigned ordinal);

/* Stand-in control for tests: the next call of the ordinal (141 create, 144 register,
 * 60 redimension, 12 load) fails with the error given. 0 clears it. */
OV_BASIC_API void OV_NPB22_failNext(unsigned ordinal, int error);

#ifdef __cplusplus
}
#endif
