/* entity_list.cpp - the listing frame of the entity classes: the entity part, then one
 * labelled line per field, labels translated while the start-up application runs. */
#include "cust_list.h"
#include "os_text.h"
#include "ov_cust_entity.h"
#include "ov_msg.h"
#include "rx_dictionary.h"

// Fills the caller's 256-character buffer and returns that same buffer. With translate set, the
// text comes from ov_Msg by label and key, passing 2 for the first line and 1 for the later ones.
// Without it, the label is converted from the code page.
const TCHAR* ov_Cust_listLabel(const OvCustListLine& line, bool first, bool translate,
                               TCHAR (&buffer)[256]) {
    const ov::os::tstring text = translate
                                     ? ov::os::tstring(ov_Msg(line.label, line.key, first ? 2 : 1))
                                     : ov::os::fromCodePage(line.label);
    // Longer text is cut to 255 characters so the terminator still fits; for example, a
    // 300-character label copies 255 characters and sets buffer[255] to 0.
    const size_t length = text.size() < 255 ? text.size() : 255;
    text.copy(buffer, length);
    buffer[length] = 0;
    return buffer;
}

// The entity must already be open for reading, which assertReadEnabled checks. Each line's value
// pointer must point to the type its kind names, because it is cast without a check.
void ov_Cust_listFields(const AcDbEntity* entity, const OvCustListLine* lines, std::size_t count) {
    entity->assertReadEnabled();
    entity->AcDbEntity::list();
    // Whether labels are translated is decided once per listing, by whether the OV_START service
    // is registered.
    const bool translate = acrxServiceIsRegistered(_T("OV_START"));
    for (std::size_t i = 0; i < count; ++i) {
        TCHAR buffer[256];
        const TCHAR* label = ov_Cust_listLabel(lines[i], i == 0, translate, buffer);
        const void* value = lines[i].value;
        // A kind with no case here prints nothing for its line, label included.
        switch (lines[i].kind) {
        case OvCustField::kUInt8:
            ov_Cust_listInt(label, *static_cast<const Adesk::UInt8*>(value));
            break;
        case OvCustField::kInt16:
            ov_Cust_listInt(label, *static_cast<const Adesk::Int16*>(value));
            break;
        case OvCustField::kBool16:
            ov_Cust_listInt(label, *static_cast<const bool*>(value) ? 1 : 0);
            break;
        case OvCustField::kIntAs16:
            ov_Cust_listInt(label, *static_cast<const int*>(value));
            break;
        case OvCustField::kDouble:
            ov_Cust_listReal(label, *static_cast<const double*>(value));
            break;
        case OvCustField::kPoint:
            ov_Cust_listPoint(*static_cast<const AcGePoint3d*>(value), label);
            break;
        case OvCustField::kVector:
            ov_Cust_listVector(*static_cast<const AcGeVector3d*>(value), label);
            break;
        }
    }
}
