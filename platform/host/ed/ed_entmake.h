/* ed_entmake.h - private: what entmake made of a record, for Lisp's answer. */
#pragma once

#include "rx_resbuf.h"

namespace hosted {

/* What a record did: refused; pending (a POLYLINE or VERTEX record kept until its SEQEND);
 * made (an entity); completed (a SEQEND that appended its polyline or mesh). */
enum class EntMade { refused, pending, made, completed };

/* Makes the entity of a record as acdbEntMake does. The working drawing keeps the polyline or
 * mesh its POLYLINE record began; its VERTEX records join it and its SEQEND record appends
 * it. A VERTEX or SEQEND record with no polyline begun is refused; any other record drops a
 * polyline not completed (a new POLYLINE record begins a new one). made names the entity
 * made, or the polyline or mesh completed. */
EntMade entMake(const resbuf* list, ads_name made);

} // namespace hosted
