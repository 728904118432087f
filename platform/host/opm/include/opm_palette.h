/* opm_palette.h - the Properties palette: the dynamic properties that every object of a
 * selection has (from the property managers of each object's class and its parents),
 * grouped by category, with the value they share or "*VARIES*", and edits that set a value
 * on every selected object. */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db_ids.h"
#include "opm_export.h"

namespace ovopm {

typedef std::basic_string<TCHAR> tstring;

/* The text shown for a property whose values differ between the selected objects. */
inline constexpr const TCHAR* kVaries = _T("*VARIES*");

/* What an edit came to. */
enum class SetStatus {
    kOk,        // every selected object took the value
    kUnknown,   // no property of that name
    kAmbiguous, // more than one property of that name
    kReadOnly,  // the property cannot be edited
    kBadValue,  // the text is not a value of the property's type
    kFailed     // some objects refused (see failures)
};

class HOST_OPM_API Palette {
public:
    /* The palette of a selection (object ids; objects that cannot be opened are passed
     * over). It connects itself to the properties it shows until it is destroyed. */
    explicit Palette(const std::vector<AcDbObjectId>& selection);
    ~Palette();
    Palette(const Palette&) = delete;
    Palette& operator=(const Palette&) = delete;

    /* The palette as the console shows it: a heading with the number of objects and their
     * class names, then each category as "[name]" indented by its depth with its properties
     * as "name = value" below, read-only ones marked " (read-only)". A value that cannot be
     * read shows empty; one that differs between the objects shows "*VARIES*". The values
     * are read anew for each call. */
    tstring text() const;
    /* Sets a property, found by its display name (case does not count), on every selected
     * object: the text is read as the property's value type (reals in the current units,
     * "Yes"/"No" for truths). failures counts the objects that refused. */
    SetStatus setValue(const tstring& name, const tstring& text, int* failures = nullptr);
    /* True when a property told the palette of a change since the last call. */
    bool takeChanged();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace ovopm
