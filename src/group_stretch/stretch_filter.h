/* stretch_filter.h - private: the selection filter the stretch filter registers for each
 * document. */
#pragma once

#include "ed_select.h"

namespace ovstretch {

/* Offered each batch an interactive selection of its document adds or removes: in MOVE,
 * ROTATE, MIRROR, SCALE, COPY and STRETCH the members of the plant groups of the entities
 * added come along (in STRETCH with temporary points on their 1011 positions), and an
 * entity removed takes the members of its first group along when that is a plant group. */
class CSubEntSelFilter : public AcEdSSGetFilter {
public:
    void ssgetAddFilter(int flags, AcEdSelectionSetService& service,
                        const AcDbObjectIdArray& selection,
                        const AcDbObjectIdArray& added) override;
    void ssgetRemoveFilter(int flags, AcEdSelectionSetService& service,
                           const AcDbObjectIdArray& selection, const AcDbObjectIdArray& removing,
                           AcDbIntArray& removeIndexes,
                           AcArray<AcDbFullSubentPath>& removePaths) override;
};

} // namespace ovstretch
