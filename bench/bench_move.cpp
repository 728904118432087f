/* bench_move.cpp - MOVE of many objects with the host's editor in this process: ten MOVEs of
 * 12,000 lines against a hundred MOVEs of 1,200 lines, so both sides move (and record for
 * undo) 120,000 objects in all and a MOVE costs in proportion to the objects it moves. Each
 * run starts from a drawing of its own, made untimed; a run whose lines did not all end where
 * its MOVEs put them fails. */
#include <algorithm>
#include <string>
#include <vector>

#include "bench_report.h"
#include "db_database.h"
#include "db_line.h"
#include "db_proc.h"
#include "db_symtab.h"
#include "ed_host.h"
#include "lisp_interp.h"
#include "os_text.h"
#include "rx_host.h"

namespace {

const int kManyLines = 12000;
const int kManyMoves = 10;
const int kFewLines = 1200;
const int kFewMoves = 100;
/* The ratio allowed: ten times the objects a MOVE takes cost at most twelve times. */
const double kAllowed = 1.2;

/* Stands for the document the selection asks about; the editor only compares it. */
int gDocument = 0;

/* A drawing of lines, each 0.5 long along x, made the working one. */
struct Drawing {
    explicit Drawing(int lines) {
        hosted::resetSystemVariables();
        hosted::clearInput();
        hosted::resetSelectionSets();
        hosted::resetUndo();
        acdbHostApplicationServices()->setWorkingDatabase(&database);
        hostlisp::setCurrentDocument(&gDocument);
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, database.modelSpaceId(), AcDb::kForWrite) != Acad::eOk)
            return;
        for (int i = 0; i < lines; ++i) {
            const AcGePoint3d from(i % 100, i / 100, 0);
            auto* line = new AcDbLine(from, from + AcGeVector3d(0.5, 0, 0));
            AcDbObjectId id;
            if (space->appendAcDbEntity(id, line) == Acad::eOk)
                line->close();
            else
                delete line;
        }
        space->close();
    }
    ~Drawing() {
        hostlisp::setCurrentDocument(nullptr);
        hosted::resetSelectionSets();
        hosted::resetUndo();
        acdbHostApplicationServices()->setWorkingDatabase(nullptr);
    }
    /* True when every line lies moved by (moves, moves) from where it was made. */
    bool movedBy(int lines, int moves) {
        AcDbBlockTableRecord* space = nullptr;
        if (acdbOpenObject(space, database.modelSpaceId(), AcDb::kForRead) != Acad::eOk)
            return false;
        const AcDbObjectIdArray ids = space->entityIds();
        space->close();
        bool all = ids.length() == lines;
        for (int i = 0; all && i < ids.length(); ++i) {
            AcDbLine* line = nullptr;
            if (acdbOpenObject(line, ids[i], AcDb::kForRead) != Acad::eOk)
                return false;
            all = line->startPoint().isEqualTo(AcGePoint3d(i % 100 + moves, i / 100 + moves, 0));
            line->close();
        }
        return all;
    }
    AcDbDatabase database;
};

/* The CPU time of moves MOVEs of every line of a new drawing of lines, each by (1,1); negative
 * when the lines did not end where the MOVEs put them. */
double movesSeconds(int lines, int moves) {
    Drawing drawing(lines);
    std::string script;
    for (int i = 0; i < moves; ++i)
        script += "MOVE\nALL\n\n0,0\n1,1\n";
    hosted::feedInput(ov::os::fromDisk(script));
    const double start = bench::cpuSeconds();
    hosted::runCommands();
    const double seconds = bench::cpuSeconds() - start;
    return drawing.movedBy(lines, moves) ? seconds : -1.0;
}

double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main() {
    ovrx_setPrinter([](const TCHAR*) {});
    std::vector<double> many, few;
    // The sides in turn, so that a changing load on the machine falls on both alike.
    for (int run = 0; run < bench::kRuns; ++run) {
        many.push_back(movesSeconds(kManyLines, kManyMoves));
        few.push_back(movesSeconds(kFewLines, kFewMoves));
    }
    const bool failed = *std::min_element(many.begin(), many.end()) < 0.0 ||
                        *std::min_element(few.begin(), few.end()) < 0.0;
    bench::reportRow("MOVE: 10 x 12,000 lines", failed ? -1.0 : median(many),
                     "MOVE: 100 x 1,200 lines", failed ? -1.0 : median(few), kAllowed);
    return failed ? 1 : 0;
}
