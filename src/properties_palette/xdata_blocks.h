/* xdata_blocks.h - the component data blocks of an entity's extended data, read as the
 * palette shows them: the data split into one block per application, the fields of a block
 * in the brace layout, and the value of a field with the text the palette shows. */
#pragma once

#include <string>
#include <vector>

#include "rx_resbuf.h"

namespace ovprops {

typedef std::basic_string<TCHAR> tstring;

/* Group codes of the extended data the blocks are made of. */
const int kAppNameCode = 1001;
const int kBraceCode = 1002;
const int kTextCode = 1000;
const int kHandleCode = 1005;

/* One field of a block: its name and its value item (in the block's list). */
struct XdataField {
    tstring name;
    const resbuf* value;
};

/* One application's items, from its application item to the item before the next one. */
class AppXdata {
public:
    AppXdata(tstring app, const resbuf* first) : m_app(std::move(app)), m_first(first) {}
    const tstring& app() const { return m_app; }
    /* The fields in order: at brace level 1 (a "{" item counts up, a "}" down), a text item
     * followed by an item that is no brace is a field named by the text, with the next item
     * as its value; the value item is not read as a field name itself. */
    std::vector<XdataField> fields() const;
    /* The value of the first field of exactly that name, or null. */
    const resbuf* field(const tstring& name) const;

private:
    tstring m_app;
    const resbuf* m_first; // the first item after the application item
};

/* All applications' extended data of one entity; owns the list it is given (released with
 * acutRelRb). A leading item of code -3 is passed over. */
class AppXdataList {
public:
    explicit AppXdataList(resbuf* data);
    ~AppXdataList();
    AppXdataList(const AppXdataList&) = delete;
    AppXdataList& operator=(const AppXdataList&) = delete;
    const std::vector<AppXdata>& blocks() const { return m_blocks; }
    /* The block of an application (name compared without case), or null. */
    const AppXdata* find(const tstring& app) const;

private:
    resbuf* m_data;
    std::vector<AppXdata> m_blocks;
};

/* The value of a field as the palette keeps it. */
struct FieldValue {
    enum class Kind { kInt16, kInt32, kReal, kText };
    Kind kind = Kind::kText;
    long number = 0; // kInt16, kInt32
    float real = 0;  // kReal (single precision)
    tstring text;    // kText
    /* The text shown and compared: integers as "%d", reals as "%f", texts as they are. */
    tstring display() const;
};

/* The value of an item: codes 1000 to 1009 (not 1004) a text, 1010 to 1013 a point as the
 * text "x = %f : y = %f : z : %f", 1038 to 1059 a real, 1060 to 1070 a 16-bit and 1071 a
 * 32-bit integer, any other the text "INVALID VALUE" (so is an item whose value the host
 * keeps in another form than its code promises). */
FieldValue valueOf(const resbuf* item);

/* True when two application names are the same without regard to case. */
bool sameApp(const tstring& a, const tstring& b);

} // namespace ovprops
