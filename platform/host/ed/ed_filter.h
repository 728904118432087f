/* ed_filter.h - private: selection filter lists (DXF groups and -4 logical and relational
 * groups) read once and tested against entities. */
#pragma once

#include <memory>

#include "db_ids.h"
#include "rx_resbuf.h"

namespace hosted {

class SelectionFilter {
public:
    /* Reads a filter list (null: everything passes); false for an unbalanced or unknown -4
     * group, a logical group of the wrong size or an item that cannot be tested. */
    bool read(const resbuf* list);
    /* Whether the entity passes; an entity whose data cannot be read does not. */
    bool passes(AcDbObjectId id) const;

    struct Node;

private:
    std::shared_ptr<Node> m_root;
};

} // namespace hosted
