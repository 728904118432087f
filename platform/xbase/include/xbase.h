/* xbase.h - the xBase table engine: contexts, tables, fields, index tags,
 * expressions, statuses and conversions.
 * Include this one header to use the engine. */
#pragma once

#include "xbase_context.h"
#include "xbase_convert.h"
#include "xbase_expression.h"
#include "xbase_field.h"
#include "xbase_index.h"
#include "xbase_relation.h"
#include "xbase_status.h"
#include "xbase_table.h"
