/* cfg_server.h - the interfaces of the product's configuration server: the server itself,
 * its message translator, ini service (with group collections, groups and group items) and
 * file service. All texts are COM texts; truths are VARIANT_BOOL; an index is a variant
 * holding an integer counted from 0. The caller owns every BSTR and reference it is given.
 *
 * The class registers itself with the COM-style runtime when this library is loaded. */
#pragma once

#include "os_com.h"
#include "outside_export.h"

/* {53D34AA7-32B0-4188-9B01-67BE1C455AE2} */
inline constexpr CLSID CLSID_CfgServer = {
    0x53D34AA7, 0x32B0, 0x4188, {0x9B, 0x01, 0x67, 0xBE, 0x1C, 0x45, 0x5A, 0xE2}};

struct IIniGroupItem : IUnknown {
    /* {E9FFDA67-DDE9-4050-ADA2-916FAD02CDE7} */
    static constexpr IID iid = {
        0xE9FFDA67, 0xDDE9, 0x4050, {0xAD, 0xA2, 0x91, 0x6F, 0xAD, 0x02, 0xCD, 0xE7}};
    virtual HRESULT get_Value(BSTR* value) = 0;
    virtual HRESULT get_Name(BSTR* name) = 0;
};

/* A group of an ini file, live: it reads and changes the file's group of that name. */
struct IIniGroup : IUnknown {
    /* {22978774-1AED-4482-9FD4-0950EF2C3571} */
    static constexpr IID iid = {
        0x22978774, 0x1AED, 0x4482, {0x9F, 0xD4, 0x09, 0x50, 0xEF, 0x2C, 0x35, 0x71}};
    virtual HRESULT get_Name(BSTR* name) = 0;
    /* Items of the group (key = value lines), in file order. */
    virtual HRESULT get_Count(LONG* count) = 0;
    /* The item at index (0 to count - 1); DISP_E_BADINDEX outside. */
    virtual HRESULT Item(VARIANT index, IIniGroupItem** item) = 0;
    /* Sets an item's value (adding the item when missing) and writes the file; E_FAIL when
     * the file cannot be written. */
    virtual HRESULT Put(BSTR name, BSTR value) = 0;
    /* Removes every item of the group (the group stays) and writes the file. */
    virtual HRESULT Clear(VARIANT_BOOL* done) = 0;
};

/* The groups of an ini file, as they were when the collection was made. */
struct IIniGroups : IUnknown {
    /* {D40CDF5C-F65D-44C5-A7AD-4852DBAFED83} */
    static constexpr IID iid = {
        0xD40CDF5C, 0xF65D, 0x44C5, {0xA7, 0xAD, 0x48, 0x52, 0xDB, 0xAF, 0xED, 0x83}};
    virtual HRESULT Item(VARIANT index, IIniGroup** group) = 0;
    virtual HRESULT get_Count(LONG* count) = 0;
};

/* Ini files: groups of "key = value" lines. Names of groups and keys are found without
 * regard to case. A file is read once into the service's cache (shared by the process). Every
 * change is made on the file as it is on disk, under the writers' lock of its folder (so no
 * process loses another's change), and written at once, keeping the bytes of its other lines
 * (their line ends and a leading byte order mark too); the cache then holds the file as
 * written. A change whose name or value would not read back as given (a line break, a key
 * with '=', a group with ']') is refused: VARIANT_FALSE, the file untouched. */
struct IIniService : IUnknown {
    /* {0F955EEC-F5F1-4DF3-8AF0-E3BCB87E1B0B} */
    static constexpr IID iid = {
        0x0F955EEC, 0xF5F1, 0x4DF3, {0x8A, 0xF0, 0xE3, 0xBC, 0xB8, 0x7E, 0x1B, 0x0B}};
    /* The group, or *group NULL (S_OK) when the file has no such group. */
    virtual HRESULT GetGroup(BSTR file, BSTR group, IIniGroup** result) = 0;
    /* The value in *value (a new text, empty when missing; the old text is freed). */
    virtual HRESULT GetValue(BSTR file, BSTR group, BSTR key, BSTR* value) = 0;
    /* The file's groups, or *groups NULL when the file has none. */
    virtual HRESULT GetGroups(BSTR file, IIniGroups** groups) = 0;
    /* Adds an empty group at the end; VARIANT_FALSE when it exists or the file cannot be
     * written. */
    virtual HRESULT AddGroup(BSTR file, BSTR group, VARIANT_BOOL* done) = 0;
    /* Sets a value, adding group and key as needed (and the file). */
    virtual HRESULT SetValue(BSTR file, BSTR group, BSTR key, BSTR value, VARIANT_BOOL* done) = 0;
    /* Removes a group with its lines; VARIANT_FALSE when it does not exist. */
    virtual HRESULT RemoveGroup(BSTR file, BSTR group, VARIANT_BOOL* done) = 0;
    /* Forgets every cached file. */
    virtual HRESULT ResetCache() = 0;
    /* Forgets one cached file, so it is read again. */
    virtual HRESULT Reload(BSTR file) = 0;
    /* Lists the cached files and their groups on standard output. */
    virtual HRESULT ViewCache() = 0;
};

/* The file service's view of the file system (the real one). */
struct IFileService : IUnknown {
    /* {2420C4CC-9070-481A-A076-FEC023BE01DE} */
    static constexpr IID iid = {
        0x2420C4CC, 0x9070, 0x481A, {0xA0, 0x76, 0xFE, 0xC0, 0x23, 0xBE, 0x01, 0xDE}};
    /* VARIANT_TRUE when path (a Windows path) names an existing file, not a folder. */
    virtual HRESULT FileExists(BSTR path, VARIANT_BOOL* exists) = 0;
    /* VARIANT_TRUE when path names an existing folder. */
    virtual HRESULT FolderExists(BSTR path, VARIANT_BOOL* exists) = 0;
    /* Tells the server that the file or folder changed: cached ini files there are read
     * again on their next use. */
    virtual HRESULT Revalidate(BSTR path) = 0;
};

/* Translations of the product's messages, from the message table (see cfg_settings.h). */
struct IMsgTranslator : IUnknown {
    /* {D431B875-13E8-4F3B-8A9D-C3BE801CF3BE} */
    static constexpr IID iid = {
        0xD431B875, 0x13E8, 0x4F3B, {0x8A, 0x9D, 0xC3, 0xBE, 0x80, 0x1C, 0xF3, 0xBE}};
    /* The translation of text under key, laid out by the format (index + 1, the codes of
     * the messages: 2 "%s ", 3 "\n%s", 4 "\n%s ", 5 "%s\n", 6 "%s \n", 7 "\n%s\n",
     * 8 "\n%s \n", any other the text alone). An empty text when there is none. */
    virtual HRESULT Translate(BSTR* text, BSTR* key, short* formatIndex, BSTR* result) = 0;
};

/* The configuration server. */
struct ICfgServer : IUnknown {
    /* {D01578DA-7C41-48D6-A0D5-5053966CB94F} */
    static constexpr IID iid = {
        0xD01578DA, 0x7C41, 0x48D6, {0xA0, 0xD5, 0x50, 0x53, 0x96, 0x6C, 0xB9, 0x4F}};
    virtual HRESULT get_CfgDir(BSTR* folder) = 0;
    virtual HRESULT put_ApplicationGroup(BSTR group) = 0;
    virtual HRESULT get_ApplicationGroup(BSTR* group) = 0;
    virtual HRESULT get_BaseSectionName(BSTR* name) = 0;
    virtual HRESULT get_Translator(IMsgTranslator** translator) = 0;
    virtual HRESULT get_IniService(IIniService** service) = 0;
    virtual HRESULT get_FileService(IFileService** service) = 0;
};
