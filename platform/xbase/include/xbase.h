/* xbase.h - the xBase table engine: contexts, tables, fields, statuses and conversions.
 * Include this one header to use the engine. */
#pragma once

#include "xbase_context.h"
#include "xbase_convert.h"
#include "xbase_field.h"
#include "xbase_status.h"
#include "xbase_table.h"
