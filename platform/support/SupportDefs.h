// SupportDefs.h: the kit's basic types and status codes. Every status the kit
// returns is B_OK (0) or one of the negative codes below.
#ifndef _SUPPORT_DEFS_H
#define _SUPPORT_DEFS_H

#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

typedef int32 status_t;
typedef int64 bigtime_t;
typedef uint32 type_code;

enum : status_t {
	B_OK = 0,
	B_ERROR = -1,
	B_NO_MEMORY = -2147483646,
	B_BAD_VALUE = -2147483643,
	B_MISMATCHED_VALUES = -2147483642,
	B_TIMED_OUT = -2147483639,
	B_WOULD_BLOCK = -2147483637,
	B_BAD_INDEX = -2147483635,
	B_NAME_NOT_FOUND = -2147483641,
	B_BAD_SEM_ID = -2147454976,
	B_BAD_THREAD_ID = -2147454975,
	B_BAD_PORT_ID = -2147454974,
	B_BAD_HANDLER = -2147471357,
	B_BAD_TYPE = -2147483640,
	B_ENTRY_NOT_FOUND = -2147459069,
};

#endif
