/* resource.cpp - module resources read from the module file (see os_resource.h). */
#include "os_resource.h"

#include <string.h>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <mutex>

#include "elf_section.h"
#include "os_module.h"
#include "os_system.h"

namespace ov::os {

namespace {

/* The section's layout, as cmake/Resources.cmake writes it: the magic, then per resource
 * its type, its name and its data, each as a 32-bit little-endian length and that many
 * bytes. Types and names are UTF-8 texts; a number is written "#<decimal>". */
const char kMagic[] = "OVRS";
const size_t kMagicSize = 4;
const size_t kMostResources = 64u << 20;
const char* const kSection = ".ov_resources";

struct Resource {
    tstring type, name;
    std::string data;
};

struct ResourceTable {
    std::vector<Resource> resources;
};

bool readLength(const std::string& bytes, size_t* at, uint32_t* length) {
    if (bytes.size() - *at < 4)
        return false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data() + *at);
    *length = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    *at += 4;
    return bytes.size() - *at >= *length;
}

bool readPart(const std::string& bytes, size_t* at, std::string* part) {
    uint32_t length;
    if (!readLength(bytes, at, &length))
        return false;
    part->assign(bytes, *at, length);
    *at += length;
    return true;
}

/* The resources of a section; a damaged section gives those before the damage. */
std::unique_ptr<ResourceTable> parseTable(const std::string& bytes) {
    auto table = std::make_unique<ResourceTable>();
    if (bytes.compare(0, kMagicSize, kMagic) != 0)
        return table;
    for (size_t at = kMagicSize; at < bytes.size();) {
        std::string type, name, data;
        if (!readPart(bytes, &at, &type) || !readPart(bytes, &at, &name) ||
            !readPart(bytes, &at, &data))
            break;
        table->resources.push_back({fromDisk(type), fromDisk(name), std::move(data)});
    }
    return table;
}

std::mutex tableLock;

/* The resources of a module, read once per file version and kept for the process, so that
 * what LockResource hands out stays valid. NULL for a handle without a file. */
const ResourceTable* tableOf(HMODULE module) {
    std::string native = moduleNativeFile(module);
    struct stat status;
    if (native.empty() || stat(native.c_str(), &status) != 0)
        return NULL;
    std::string key = native + '\n' + std::to_string(status.st_mtim.tv_sec) + '.' +
                      std::to_string(status.st_mtim.tv_nsec) + '\n' +
                      std::to_string(status.st_size);
    std::lock_guard<std::mutex> guard(tableLock);
    static std::map<std::string, std::unique_ptr<ResourceTable>> tables;
    std::unique_ptr<ResourceTable>& table = tables[key];
    if (!table)
        table = parseTable(readElfSection(native, kSection, kMostResources));
    return table.get();
}

/* A name or type as the table spells it: "#<number>" for a number. */
tstring keyOf(LPCTSTR nameOrType) {
    if (!IS_INTRESOURCE(nameOrType))
        return nameOrType;
    TCHAR number[16];
    _sntprintf(number, 16, _T("#%u"),
               static_cast<unsigned>(reinterpret_cast<uintptr_t>(nameOrType)));
    return number;
}

/* The form a name is handed to an enumeration in: a number as MAKEINTRESOURCE. */
LPTSTR handedName(const tstring& name) {
    if (name.size() > 1 && name[0] == _T('#')) {
        TCHAR* end;
        unsigned long number = _tcstoul(name.c_str() + 1, &end, 10);
        if (!*end && number <= 0xFFFF)
            return MAKEINTRESOURCE(number);
    }
    return const_cast<LPTSTR>(name.c_str());
}

const Resource* findIn(const ResourceTable* table, const tstring& name, const tstring& type) {
    if (!table)
        return NULL;
    for (const Resource& r : table->resources)
        if (_tcsicmp(r.type.c_str(), type.c_str()) == 0 &&
            _tcsicmp(r.name.c_str(), name.c_str()) == 0)
            return &r;
    return NULL;
}

const Resource* findResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
    if (!name || !type)
        return NULL;
    return findIn(tableOf(module), keyOf(name), keyOf(type));
}

} // namespace

} // namespace ov::os

using namespace ov::os;

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
    const Resource* found = findResource(module, name, type);
    if (!found)
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return reinterpret_cast<HRSRC>(const_cast<Resource*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    return resource ? const_cast<char*>(reinterpret_cast<const Resource*>(resource)->data.data())
                    : NULL;
}

void* LockResource(HGLOBAL data) {
    return data;
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource ? static_cast<DWORD>(reinterpret_cast<const Resource*>(resource)->data.size())
                    : 0;
}

BOOL FreeResource(HGLOBAL) {
    return FALSE;
}

int LoadString(HMODULE module, UINT id, LPTSTR buf, int size) {
    if (!buf || size < 1)
        return 0;
    const Resource* found =
        id <= 0xFFFF ? findResource(module, MAKEINTRESOURCE(id), RT_STRING) : NULL;
    tstring text = found ? fromDisk(found->data) : tstring();
    size_t n = text.copy(buf, static_cast<size_t>(size - 1));
    buf[n] = 0;
    return static_cast<int>(n);
}

BOOL EnumResourceNames(HMODULE module, LPCTSTR type, ENUMRESNAMEPROC proc, LONG_PTR param) {
    const ResourceTable* table = type && proc ? tableOf(module) : NULL;
    bool any = false;
    if (table) {
        tstring wanted = keyOf(type);
        for (const Resource& r : table->resources) {
            if (_tcsicmp(r.type.c_str(), wanted.c_str()) != 0)
                continue;
            any = true;
            if (!proc(module, type, handedName(r.name), param))
                break;
        }
    }
    if (!any)
        SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return any ? TRUE : FALSE;
}
