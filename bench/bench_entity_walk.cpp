/* bench_entity_walk.cpp - the entity functions Lisp programs walk a drawing with, on drawings
 * of 1,000, 10,000 and 100,000 lines: a walk by acdbEntNext from the first entity to the last
 * against the same entities visited by the model space's iterator, and acdbEntLast after each
 * line made (as programs find what they just made) against making the lines alone. A step
 * costs the same whatever the drawing's size, so both ratios hold at every size. */
#include <cstdio>
#include <memory>
#include <string>

#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"

namespace {

const int kSizes[] = {1000, 10000, 100000};
// The walk by entity names against the iterator's (a step checks the entity's kind, its
// vertices and attributes: about 6 times), and a line made and found against made (about 2.3).
const double kWalkAllowed = 8.0;
const double kLastAllowed = 3.0;

// Appends a line to model space; false when it could not be added.
bool addLine(AcDbBlockTableRecord* space, int i) {
    auto* line = new AcDbLine(AcGePoint3d(i, 0.0, 0.0), AcGePoint3d(i, 1.0, 0.0));
    AcDbObjectId id;
    if (space->appendAcDbEntity(id, line) != Acad::eOk) {
        delete line;
        return false;
    }
    line->close();
    return true;
}

// A new working database of lines lines.
std::unique_ptr<AcDbDatabase> drawingOf(int lines) {
    auto database = std::make_unique<AcDbDatabase>();
    acdbHostApplicationServices()->setWorkingDatabase(database.get());
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, database->modelSpaceId(), AcDb::kForWrite);
    for (int i = 0; i < lines; ++i)
        addLine(space, i);
    space->close();
    return database;
}

// The entities counted by acdbEntNext from the first; with entnext false by the iterator.
int walk(AcDbDatabase& database, bool entnext) {
    int count = 0;
    if (entnext) {
        ads_name name, next;
        for (int status = acdbEntNext(nullptr, next); status == RTNORM;
             status = acdbEntNext(name, next)) {
            name[0] = next[0];
            name[1] = next[1];
            ++count;
        }
        return count;
    }
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead);
    AcDbBlockTableRecordIterator* it = nullptr;
    space->newIterator(it);
    for (; !it->done(); it->step()) {
        AcDbEntity* entity = nullptr;
        if (it->getEntity(entity, AcDb::kForRead) == Acad::eOk) {
            entity->close();
            ++count;
        }
    }
    delete it;
    space->close();
    return count;
}

// Makes lines lines in the working database, each found by acdbEntLast after it when asked.
bool make(AcDbDatabase& database, int lines, bool last) {
    AcDbBlockTableRecord* space = nullptr;
    if (acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
        return false;
    bool made = true;
    ads_name name;
    for (int i = 0; i < lines && made; ++i)
        made = addLine(space, i) && (!last || acdbEntLast(name) == RTNORM);
    space->close();
    return made;
}

} // namespace

int main() {
    bool measured = true;
    for (int lines : kSizes) {
        std::unique_ptr<AcDbDatabase> database = drawingOf(lines);
        const bench::Medians walks =
            bench::alternateMedians([] {}, [&] { return walk(*database, true) == lines; },
                                    [&] { return walk(*database, false) == lines; });
        bench::reportRow(("entnext walk: " + std::to_string(lines) + " lines").c_str(), walks.ours,
                         "model space iterator", walks.peer, kWalkAllowed);
        std::unique_ptr<AcDbDatabase> fresh;
        const bench::Medians makes = bench::alternateMedians(
            [&] {
                acdbHostApplicationServices()->setWorkingDatabase(nullptr);
                fresh = std::make_unique<AcDbDatabase>();
                acdbHostApplicationServices()->setWorkingDatabase(fresh.get());
            },
            [&] { return make(*fresh, lines, true); }, [&] { return make(*fresh, lines, false); });
        bench::reportRow(("line made, then entlast: " + std::to_string(lines) + " lines").c_str(),
                         makes.ours, "line made alone", makes.peer, kLastAllowed);
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
        measured = walks.ours >= 0.0 && makes.ours >= 0.0 && measured;
    }
    return measured ? 0 : 1;
}
