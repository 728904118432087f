/* db_attribute.h - the host's attribute: a text with a tag that a block reference owns
 * (DXF "ATTRIB", written after the reference and closed by a SEQEND record). */
#pragma once

#include <string>

#include "db_text.h"

class OV_HOST_API AcDbAttribute : public AcDbText {
public:
    OV_RX_DECLARE_MEMBERS(AcDbAttribute);
    /* An empty attribute without a tag, flags 0. */
    AcDbAttribute();
    /* A null tag or text is taken as empty. */
    AcDbAttribute(const AcGePoint3d& position, const TCHAR* text, const TCHAR* tag,
                  double height = 0.0);
    ~AcDbAttribute() override;

    /* The tag, valid while the attribute is unchanged. */
    const TCHAR* tagConst() const;
    /* A null tag is refused (eInvalidInput). */
    Acad::ErrorStatus setTag(const TCHAR* tag);
    /* Flags: 1 invisible, 2 constant, 4 verified on input, 8 preset. */
    bool isInvisible() const;
    Acad::ErrorStatus setInvisible(bool invisible);
    /* An invisible attribute draws nothing. */
    bool worldDraw(AcGiWorldDraw* mode) override;

    /* Filing after the text's: DWG tag, flags, field length, lock-position flag; DXF the
     * text's groups (its vertical mode moved here) then 100 "AcDbAttribute" with 280 version,
     * 2 tag, 70 flags, 73 field length and 74 vertical mode when set, 280 lock position
     * when set. Reading takes those, and other writers' duplicates of the text's alignment
     * (71 1, 72, 11 of newer releases); any other group of the subclass, a multi-line
     * attribute or flags outside 0 to 15 refuse the record (eBadDxfSequence). */
    Acad::ErrorStatus dwgOutFields(AcDbDwgFiler* filer) const override;
    Acad::ErrorStatus dwgInFields(AcDbDwgFiler* filer) override;
    Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override;
    Acad::ErrorStatus dxfInFields(AcDbDxfFiler* filer) override;

private:
    std::basic_string<TCHAR> m_tag;
    Adesk::Int16 m_flags = 0;
    Adesk::Int16 m_fieldLength = 0;
    bool m_lockPosition = false;
};
