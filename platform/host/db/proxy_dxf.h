/* proxy_dxf.h - proxies in DXF: the groups of the ACAD_PROXY_ENTITY and ACAD_PROXY_OBJECT
 * records this host writes, and a proxy read from DXF turned back into an object of its class
 * when the class is registered, as a binary drawing file's open does. */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db_dxffiler.h"
#include "db_proxy.h"
#include "module_classes.h"

namespace ovdb {

/* The groups after a proxy's shared part, as db_proxy.h lists them; its class number (91) is
 * written as 0, which the DXF writer replaces by the number of the class's CLASSES entry.
 * Answers the filer's status. */
Acad::ErrorStatus dxfOutProxyData(const OvDbProxyData& data, bool entity, AcDbDxfFiler* filer);
/* Reads those groups into data (changed only on success: the data, its format, an entity's
 * graphics and the class number, the class itself being the reader's to find). A record in
 * another form (other data, object ids apart from the data, data of another format or of the
 * DXF format, a size the data or graphics do not have) is refused with eBadDxfSequence and a
 * message. */
Acad::ErrorStatus dxfInProxyData(OvDbProxyData& data, bool entity, AcDbDxfFiler* filer);

/* The proxy class of a record name: AcDbProxyEntity for ACAD_PROXY_ENTITY, AcDbProxyObject
 * for ACAD_PROXY_OBJECT, else null (entmake and other callers never make proxies). */
AcRxClass* dxfProxyClass(std::string_view recordName);

/* For an object the DXF reader has just read (open for write, in the database): when it is a
 * proxy, it takes the class of its number among the file's CLASSES entries (classes, in their
 * order) and, when that class is registered, an object of it read from the proxy's data takes
 * the proxy's place under the same id (object then points to it, open for write; a class that
 * refuses the data leaves the proxy). False when a proxy's number names no entry of its
 * kind; true, nothing done, for other objects. */
bool takeDxfProxy(AcDbObject*& object, const std::vector<ClassEntry>& classes);

/* Where a proxy record's class number (91) stands among its groups, counted from 0: the first
 * 91 of the proxy's own part (from its subclass marker, AcDbProxyEntity or AcDbProxyObject, to
 * the next marker), outside application groups in braces and before extended data; in a
 * record without that marker, the first such 91 before any marker. A 91 elsewhere (the
 * record's shared part, another class's part) is none. kNoClassNumber when there is none.
 * Of the kept groups of a proxy record, and of the items a proxy filed. */
const size_t kNoClassNumber = SIZE_MAX;
size_t classNumberPlace(std::string_view groups);
size_t classNumberPlace(const resbuf* items);

/* The CLASSES entry (of classes, in the file's order) that the class number (classNumberPlace)
 * of the kept groups of a proxy record names; null when it names none or there is none. A
 * record the reader refused keeps its number, which is that of its class only in the file it
 * came from. */
const ClassEntry* keptProxyClass(std::string_view groups, const std::vector<ClassEntry>& classes);

/* True when the class number of the kept groups of a proxy record names one of count CLASSES
 * entries. */
bool namesClassEntry(std::string_view groups, size_t count);

/* The kept groups of a proxy record with its class number (and no other 91) given as number:
 * the number of its class's entry in the CLASSES section written, or 0 for none, so that the
 * record names in the save the class it named in the file read (and none when it named none). */
std::string withClassNumber(std::string_view groups, int number);

} // namespace ovdb
