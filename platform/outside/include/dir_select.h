/* dir_select.h - the product family's directory-selection component: the user chooses a
 * folder. Texts are COM texts; the caller owns every BSTR it is given.
 *
 * The choice is one question to the answerer (os_answer.h) of kind "folder": its caption is
 * the title, its text the folder the component starts in. The answer is a folder, relative
 * to that folder or a full Windows path; "Cancel" (in any case) or no answer cancels. An
 * answer that names no existing folder is noted in the transcript (kind "folder error") and
 * the question asked again.
 *
 * The class registers itself with the COM-style runtime when this library is loaded. */
#pragma once

#include "os_com.h"
#include "outside_export.h"

/* {9AEC36BF-97C7-4882-A97D-D20186CBEDC3} */
inline constexpr CLSID CLSID_DirectorySelection = {
    0x9AEC36BF, 0x97C7, 0x4882, {0xA9, 0x7D, 0xD2, 0x01, 0x86, 0xCB, 0xED, 0xC3}};

struct IDirectorySelection : IUnknown {
    /* {474C9576-5CB9-4287-8EE2-E41CCDFCC23A} */
    static constexpr IID iid = {
        0x474C9576, 0x5CB9, 0x4287, {0x8E, 0xE2, 0xE4, 0x1C, 0xCD, 0xFC, 0xC2, 0x3A}};
    /* Asks for a folder, showing title and starting in startFolder (empty, or a folder that
     * does not exist: the current folder). *chosen is VARIANT_TRUE when a folder was chosen,
     * VARIANT_FALSE when the user cancelled; *count (0 on entry) is then the number of
     * folders chosen, 1 or 0. E_POINTER for a NULL out argument. */
    virtual HRESULT Browse(BSTR title, BSTR startFolder, LONG* count, VARIANT_BOOL* chosen) = 0;
    /* The folder of the last choice, a full Windows path without a closing separator (an
     * empty text before any choice or after a cancel). */
    virtual HRESULT get_Folder(BSTR* folder) = 0;
};
