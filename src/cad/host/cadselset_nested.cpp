/* cadselset_nested.cpp - the interactive selection and its nested mode: the selection
 * filter MySSGetFilter makes the host highlight the picked entity inside a block reference
 * rather than the whole reference (ov_cadselset.h). */
#include <cstring>

#include "ap_docman.h"
#include "db_proc.h"
#include "ed_api.h"
#include "ed_select.h"
#include "ov_cadselset.h"
#include "ov_cadsettings.h"
#include "selset_internal.h"

namespace {

/* The host version that highlights nested picks itself. */
const TCHAR kOwnNestedHighlight[] = _T("17.2");
// Size of the buffer that the ACADVER text is read into.
const int kVersionSize = 64;

bool hostHighlightsNested() {
    // True only when the version text contains kOwnNestedHighlight. When the version cannot be
    // read the answer is false, so the filter then does the highlighting itself.
    TCHAR version[kVersionSize] = {0};
    return ov_CAD_getVersion(version, kVersionSize) == 1 &&
           _tcsstr(version, kOwnNestedHighlight) != nullptr;
}

class MySSGetFilter : public AcEdSSGetFilter {
public:
    void ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                        const AcDbObjectIdArray& subSelection) override {
        if (hostHighlightsNested())
            return;
        // For each sub-selected pick, the entity names of its description are turned into object
        // ids and reversed, so the last name of the description comes first in the path that is
        // highlighted. Picks without a description are skipped, and each description read is
        // released.
        for (int i = 0; i < subSelection.length(); ++i) {
            resbuf* description = nullptr;
            if (service.ssNameX(true, i, description) != Acad::eOk || description == nullptr)
                continue;
            AcDbObjectIdArray path;
            for (const resbuf* item = description; item != nullptr; item = item->rbnext) {
                AcDbObjectId id;
                if (item->restype == RTENAME &&
                    acdbGetObjectId(id, item->resval.rlname) == Acad::eOk)
                    path.append(id);
            }
            AcDbObjectIdArray outermostFirst;
            for (int j = path.length() - 1; j >= 0; --j)
                outermostFirst.append(path[j]);
            service.highlight(i, AcDbFullSubentPath(outermostFirst, AcDbSubentId()));
            acutRelRb(description);
        }
    }
};

/* Turns the nested-selection switches of the document on or off. */
void nestedSelection(AcApDocument* document, MySSGetFilter& filter, bool on) {
    // A null document, as in a non-nested selection, changes nothing. The switches are undone in
    // reverse order, with the reactor removed last.
    if (document == nullptr)
        return;
    if (on) {
        addSSgetFilterInputContextReactor(document, &filter);
        setAllowDuplicateSelection(document, true);
        document->inputPointManager()->turnOnSubentityWindowSelection();
    } else {
        setAllowDuplicateSelection(document, false);
        document->inputPointManager()->turnOffSubentityWindowSelection();
        removeSSgetFilterInputContextReactor(document, &filter);
    }
}

} // namespace

ov_CADSelSet* ov_CADSelSet_get(const TCHAR* prompt, int nested) {
    if (prompt != nullptr)
        acedPrompt(prompt);
    // The filter lives on this stack frame, so it is removed from the document before returning;
    // the switches are turned off whether or not anything was selected. "_:n" asks for nested
    // picks, and a null mode gives the ordinary prompt.
    MySSGetFilter filter;
    AcApDocument* document = nested ? curDoc() : nullptr;
    nestedSelection(document, filter, true);
    ov_CADSelSet* set = ovcad::selectSet(nested ? _T("_:n") : nullptr, nullptr, nullptr, nullptr);
    nestedSelection(document, filter, false);
    return set;
}
