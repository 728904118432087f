/* dxf_text_bodies.h - the body of a 3D solid, region or body that a DXF file of releases 2000 to
 * 2010 gives as text (groups 1 and 3 of the record's AcDbModelerGeometry part, each character
 * scrambled as those releases write it), given where readers of release 2013 and later look
 * for it: in binary form (acis_binary.h) in a record of the ACDSDATA section under the entity's
 * handle, the entity's own groups as release 2013 writes them. */
#pragma once

#include <string>
#include <string_view>
#include <vector>

class AcDbDxfFiler;

namespace ovdb {

/* The identifier of a body in the braced form DXF gives identifiers (group 2 of its entity),
 * of the entity's handle (hexadecimal text) and data that stands for the body: the same for
 * the same handle and data. */
std::string bodyIdentifier(std::string_view handle, std::string_view data);

/* While alive, a body the solids library hands for the filer (ovdb_keepBinaryBody) goes into
 * body: the DXF writer holds one around each record it asks an object for. */
class BinaryBodySink {
public:
    BinaryBodySink(const AcDbDxfFiler* filer, std::vector<unsigned char>& body);
    ~BinaryBodySink();
    BinaryBodySink(const BinaryBodySink&) = delete;
    BinaryBodySink& operator=(const BinaryBodySink&) = delete;
};

/* The section a DXF file of release 2013 on gives bodies in, in binary form. */
inline constexpr std::string_view kBodySectionName = "ACDSDATA";

/* True for the DXF record names of entities with a body: 3DSOLID, BODY, REGION. */
bool hasAcisBody(std::string_view recordName);

/* What binaryBodyOf made of a record's groups. */
enum class TextBody { kNone, kConverted, kRefused };

/* The kept groups of a 3DSOLID, BODY or REGION record (its groups after the shared part, DXF
 * text, texts in their kept caret form) of the entity of the handle (hexadecimal text), with
 * the body given as text: kConverted with groups, the record's groups as release 2013 writes
 * them (the AcDbModelerGeometry part without its version and text, with the flag 290 and an
 * identifier 2, the same at every save of the same record and handle; a 3D solid with its
 * AcDb3dSolid part), and binary, the body's binary form. kNone, nothing set, for groups
 * without a text body; kRefused, nothing set but why, for a text that cannot be converted. */
TextBody binaryBodyOf(std::string_view recordName, std::string_view handle, std::string_view kept,
                      std::string& groups, std::vector<unsigned char>& binary, std::string& why);

/* The groups of a new ACDSDATA section after its name: its flags and the schemas of its
 * thumbnail and body records, as release 2013 writes them. Its body records name schema
 * kNewSectionBodySchema. */
std::string_view newAcdsDataGroups();
const long long kNewSectionBodySchema = 1;

/* The number of the schema of body records (AcDb3DSolid_ASM_Data) in the groups of a kept
 * ACDSDATA section, or -1 when it has none. */
long long bodySchemaOf(std::string_view sectionGroups);

} // namespace ovdb
