/* bench_move.cpp - MOVE of many objects with the host's editor in process: ten MOVEs of 12,000
 * lines against a hundred MOVEs of 1,200 lines, so both sides move (and record for undo)
 * 120,000 objects in all and a MOVE costs in proportion to the objects it moves. Each run is a
 * process of its own, as a user's session is (run after the other side in one process, a side
 * found the memory the other had given back, or had to fetch it from the system again), with
 * a drawing made untimed; a run whose lines did not all end where its MOVEs put them fails. */
#include <cstring>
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
const int kWarmUpLines = 100;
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

} // namespace

int main(int argc, char** argv) {
    ovrx_setPrinter([](const TCHAR*) {});
    // A run of one side, in a process freshMedians started: "--many" or "--few". A MOVE of a
    // small drawing first, untimed, meets what a process's first command sets up.
    if (argc == 2) {
        const bool many = std::strcmp(argv[1], "--many") == 0;
        if (movesSeconds(kWarmUpLines, 1) < 0.0)
            return 1;
        const double seconds =
            many ? movesSeconds(kManyLines, kManyMoves) : movesSeconds(kFewLines, kFewMoves);
        if (seconds < 0.0)
            return 1;
        bench::reportFresh({seconds});
        return 0;
    }
    const bench::Medians medians = bench::freshMedians({"--many"}, {"--few"}, bench::kFreshRuns);
    bench::reportRow("MOVE: 10 x 12,000 lines", medians.ours, "MOVE: 100 x 1,200 lines",
                     medians.peer, kAllowed);
    return medians.ours < 0.0 ? 1 : 0;
}
