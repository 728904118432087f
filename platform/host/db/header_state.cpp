/* header_state.cpp - the header variables of a drawing kept aside and set back, for undo: a
 * command that changed them (LAYER making a layer current, SETVAR) is undone with them. The
 * DXF sections the drawing keeps (drawing_files.h), which an insert or a bind adds to, go with
 * them. */
#include <algorithm>
#include <memory>
#include <vector>

#include "db_filer.h"
#include "db_host.h"
#include "db_internal.h"
#include "drawing_files.h"

namespace {

/* Undo leaves the seed of new handles, which only grows, and the extents, which follow the
 * drawing's entities rather than any command (a save updates them). */
bool isKept(const ovdb::HeaderVariable& variable) {
    for (const TCHAR* left : {_T("$HANDSEED"), _T("$EXTMIN"), _T("$EXTMAX")})
        if (_tcscmp(variable.name, left) == 0)
            return false;
    return true;
}

/* True when the two values file to the same bytes. */
bool sameValue(AcDbDatabase* database, const resbuf* a, const resbuf* b) {
    AcDbDwgFiler first(AcDb::kUndoFiler, database), second(AcDb::kUndoFiler, database);
    ovdb::dwgOutChain(&first, a);
    ovdb::dwgOutChain(&second, b);
    return first.bytes() == second.bytes();
}

} // namespace

struct OvDbHeaderState {
    typedef ovdb::Chain Chain;

    std::vector<Chain> values; // in the order of the header variables
    std::vector<ovdb::KeptDxfSection> sections;
};

OvDbHeaderState* ovdb_saveHeaderState(AcDbDatabase* database) {
    if (database == nullptr)
        return nullptr;
    size_t count = 0;
    const ovdb::HeaderVariable* variables = ovdb::headerVariables(count);
    auto state = std::make_unique<OvDbHeaderState>();
    for (size_t i = 0; i < count; ++i)
        state->values.emplace_back(variables[i].get(database));
    state->sections = ovdb::keptDxfSections(database);
    return state.release();
}

int ovdb_restoreHeaderState(AcDbDatabase* database, const OvDbHeaderState* state, bool setBack) {
    if (database == nullptr || state == nullptr)
        return 0;
    size_t count = 0;
    const ovdb::HeaderVariable* variables = ovdb::headerVariables(count);
    int differing = 0;
    for (size_t i = 0; i < count && i < state->values.size(); ++i) {
        const resbuf* kept = state->values[i].get();
        if (!isKept(variables[i]) || kept == nullptr)
            continue;
        OvDbHeaderState::Chain now(variables[i].get(database));
        if (sameValue(database, now.get(), kept))
            continue;
        ++differing;
        if (setBack)
            variables[i].set(database, kept);
    }
    const std::vector<ovdb::KeptDxfSection>& sections = ovdb::keptDxfSections(database);
    const bool sameSections =
        std::equal(sections.begin(), sections.end(), state->sections.begin(), state->sections.end(),
                   [](const ovdb::KeptDxfSection& a, const ovdb::KeptDxfSection& b) {
                       return a.name == b.name && a.groups == b.groups;
                   });
    if (!sameSections) {
        ++differing;
        if (setBack)
            ovdb::keepDxfSections(database, state->sections);
    }
    return differing;
}

void ovdb_freeHeaderState(OvDbHeaderState* state) {
    delete state;
}
