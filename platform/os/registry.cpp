/* registry.cpp - the registry as a file-backed store (see os_registry.h). */
#include "os_registry.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "os_module.h"
#include "os_text.h"
#include "os_wholefile.h"

namespace ov::os {

namespace {

const char* const storeHeading = "OV REGISTRY 1";
// The installation's registry file, in the folder above its bin folder.
const char* const kInstalledStore = "registry.txt";

/* Names and texts are UTF-8 in the store. */
struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data; /* text types: the texts joined by '\0'; others: the bytes */
};

struct Key {
    std::string name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Key>> subkeys;
};

/* An open key, kept by its path of names so it never dangles. */
struct KeyHandle {
    std::vector<std::string> path;
};

const char* const rootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                 "HKEY_USERS"};

struct Store {
    std::recursive_mutex lock;
    bool loaded = false;
    std::string file;
    Key roots[4];
    std::set<KeyHandle*> handles;
};

Store& store() {
    static Store s;
    return s;
}

bool sameName(const std::string& a, const std::string& b) {
    return equalIgnoringCase(fromUtf8(a), fromUtf8(b));
}

Key* child(Key* key, const std::string& name) {
    for (auto& sub : key->subkeys)
        if (sameName(sub->name, name))
            return sub.get();
    return nullptr;
}

Value* valueOf(Key* key, const std::string& name) {
    for (Value& v : key->values)
        if (sameName(v.name, name))
            return &v;
    return nullptr;
}

std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

bool isText(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

/* Escapes for the store file: backslash, quote, line breaks and the text separator. */
std::string escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\0':
            out += "\\0";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == '0' ? '\0' : c;
    }
    return out;
}

const char* typeName(DWORD type) {
    switch (type) {
    case REG_SZ:
        return "sz";
    case REG_EXPAND_SZ:
        return "expand_sz";
    case REG_MULTI_SZ:
        return "multi_sz";
    case REG_DWORD:
        return "dword";
    case REG_BINARY:
        return "hex";
    default:
        return "none";
    }
}

void writeKey(const Key& key, const std::string& path, std::string* out) {
    *out += "[" + path + "]\n";
    for (const Value& v : key.values) {
        *out += v.name.empty() ? "@" : "\"" + escape(v.name) + "\"";
        *out += std::string("=") + typeName(v.type) + ":";
        if (isText(v.type)) {
            *out += escape(v.data);
        } else {
            static const char digits[] = "0123456789abcdef";
            for (size_t i = 0; i < v.data.size(); i++) {
                unsigned char b = static_cast<unsigned char>(v.data[i]);
                if (i)
                    *out += ',';
                *out += digits[b >> 4];
                *out += digits[b & 15];
            }
        }
        *out += "\n";
    }
    for (const auto& sub : key.subkeys)
        writeKey(*sub, path + "\\" + sub->name, out);
}

/* Writes the store file; true without a file. */
bool save(Store& s) {
    if (s.file.empty())
        return true;
    std::string text = std::string(storeHeading) + "\n";
    for (int i = 0; i < 4; i++)
        for (const auto& sub : s.roots[i].subkeys)
            writeKey(*sub, std::string(rootNames[i]) + "\\" + sub->name, &text);
    return replaceWholeFile(s.file, text.data(), text.size());
}

int rootIndex(const std::string& name) {
    for (int i = 0; i < 4; i++)
        if (sameName(name, rootNames[i]))
            return i;
    return -1;
}

/* Parses one value line; false for a malformed one. */
bool parseValue(const std::string& line, Key* key) {
    Value v;
    size_t pos;
    if (line[0] == '@') {
        pos = 1;
    } else if (line[0] == '"') {
        size_t i = 1;
        while (i < line.size() && line[i] != '"')
            i += line[i] == '\\' ? 2 : 1;
        if (i >= line.size())
            return false;
        v.name = unescape(line.substr(1, i - 1));
        pos = i + 1;
    } else {
        return false;
    }
    size_t colon = line.find(':', pos);
    if (pos >= line.size() || line[pos] != '=' || colon == std::string::npos)
        return false;
    std::string type = line.substr(pos + 1, colon - pos - 1), data = line.substr(colon + 1);
    static const DWORD types[] = {REG_SZ,    REG_EXPAND_SZ, REG_MULTI_SZ,
                                  REG_DWORD, REG_BINARY,    REG_NONE};
    bool known = false;
    for (DWORD t : types)
        if (type == typeName(t))
            v.type = t, known = true;
    if (!known)
        return false;
    if (isText(v.type)) {
        v.data = unescape(data);
    } else {
        for (size_t i = 0; i < data.size(); i += 3) {
            if (i + 1 >= data.size() || !isxdigit(static_cast<unsigned char>(data[i])) ||
                !isxdigit(static_cast<unsigned char>(data[i + 1])) ||
                (i + 2 < data.size() && data[i + 2] != ','))
                return false;
            v.data += static_cast<char>(strtol(data.substr(i, 2).c_str(), NULL, 16));
        }
        if (v.type == REG_DWORD && v.data.size() != 4)
            return false;
    }
    if (Value* old = valueOf(key, v.name))
        *old = v;
    else
        key->values.push_back(v);
    return true;
}

void clearRoots(Store& s) {
    for (int i = 0; i < 4; i++) {
        s.roots[i].name = rootNames[i];
        s.roots[i].values.clear();
        s.roots[i].subkeys.clear();
    }
}

Key* create(Key* key, const std::vector<std::string>& parts, bool* created);

/* Reads the store file into the roots; false for an unreadable or malformed file. */
bool load(Store& s) {
    clearRoots(s);
    if (s.file.empty())
        return true;
    std::string text;
    if (!readWholeFile(s.file, &text))
        return errno == ENOENT;
    Key* current = nullptr;
    bool first = true;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (first) {
            first = false;
            if (line != storeHeading) {
                clearRoots(s);
                return false;
            }
            continue;
        }
        if (line.empty())
            continue;
        bool ok;
        if (line[0] == '[' && line.back() == ']') {
            // A key name cannot hold a NUL: cut there, it would name its parent (or open
            // the key itself) through the API.
            if (line.find('\0') != std::string::npos) {
                clearRoots(s);
                return false;
            }
            std::vector<std::string> parts = splitPath(line.substr(1, line.size() - 2));
            int root = parts.empty() ? -1 : rootIndex(parts[0]);
            ok = root >= 0;
            if (ok) {
                bool created;
                current = create(&s.roots[root], {parts.begin() + 1, parts.end()}, &created);
            }
        } else {
            ok = current && parseValue(line, current);
        }
        if (!ok) {
            clearRoots(s);
            return false;
        }
    }
    return true;
}

/* The registry file of the installation the running program belongs to: kInstalledStore in
 * the folder above the program's bin folder, where the product's installation puts it; the
 * empty text when the program has none there. */
std::string installedStore() {
    const std::string program = moduleNativeFile(nullptr);
    const size_t bin = program.rfind('/');
    const size_t top =
        bin == std::string::npos || bin == 0 ? std::string::npos : program.rfind('/', bin - 1);
    if (top == std::string::npos)
        return std::string();
    std::string file = program.substr(0, top + 1) + kInstalledStore;
    struct stat info {};
    return stat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? file : std::string();
}

Store& ready() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.loaded) {
        const char* file = getenv("OV_REGISTRY_FILE");
        s.file = file ? file : installedStore();
        load(s);
        s.loaded = true;
    }
    return s;
}

Key* create(Key* key, const std::vector<std::string>& parts, bool* created) {
    *created = false;
    for (const std::string& name : parts) {
        Key* next = child(key, name);
        if (!next) {
            key->subkeys.push_back(std::make_unique<Key>());
            next = key->subkeys.back().get();
            next->name = name;
            *created = true;
        }
        key = next;
    }
    return key;
}

/* The path of names of a handle (a root or an open key); false for a bad handle. */
bool pathOf(Store& s, HKEY key, std::vector<std::string>* path) {
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u) {
        *path = {rootNames[value - 0x80000000u]};
        return true;
    }
    KeyHandle* handle = reinterpret_cast<KeyHandle*>(key);
    if (!s.handles.count(handle))
        return false;
    *path = handle->path;
    return true;
}

/* The key a path names, or NULL. */
Key* keyAt(Store& s, const std::vector<std::string>& path) {
    Key* key = &s.roots[rootIndex(path[0])];
    for (size_t i = 1; key && i < path.size(); i++)
        key = child(key, path[i]);
    return key;
}

Key* keyOf(Store& s, HKEY handle) {
    std::vector<std::string> path;
    return pathOf(s, handle, &path) ? keyAt(s, path) : nullptr;
}

std::string textArgument(LPCTSTR text) {
    return text ? toDisk(text) : std::string();
}

/* The value's data as the build's bytes. */
std::string dataBytes(const Value& v) {
    if (!isText(v.type))
        return v.data;
    tstring text = fromDisk(v.data);
    text += _T('\0');
    if (v.type == REG_MULTI_SZ && !v.data.empty())
        text += _T('\0');
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(TCHAR));
}

LONG giveData(const Value& v, DWORD* type, BYTE* data, DWORD* size) {
    if (type)
        *type = v.type;
    std::string bytes = dataBytes(v);
    if (!size)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD room = *size;
    *size = static_cast<DWORD>(bytes.size());
    if (!data)
        return ERROR_SUCCESS;
    if (room < bytes.size())
        return ERROR_MORE_DATA;
    memcpy(data, bytes.data(), bytes.size());
    return ERROR_SUCCESS;
}

LONG giveName(const std::string& name, LPTSTR out, DWORD* length) {
    if (!out || !length)
        return ERROR_INVALID_PARAMETER;
    tstring text = fromDisk(name);
    if (*length < text.size() + 1)
        return ERROR_MORE_DATA;
    text.copy(out, text.size());
    out[text.size()] = 0;
    *length = static_cast<DWORD>(text.size());
    return ERROR_SUCCESS;
}

HKEY newHandle(Store& s, const std::vector<std::string>& path) {
    KeyHandle* handle = new KeyHandle{path};
    s.handles.insert(handle);
    return reinterpret_cast<HKEY>(handle);
}

} // namespace

bool setRegistryFile(const std::string& nativePath) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    s.file = nativePath;
    return load(s);
}

void resetRegistry() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    clearRoots(s);
    s.file.clear();
    s.loaded = false;
}

} // namespace ov::os

using namespace ov::os;

LONG RegOpenKeyEx(HKEY key, LPCTSTR subKey, DWORD, REGSAM, HKEY* result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = NULL;
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> path;
    if (!pathOf(s, key, &path) || !keyAt(s, path))
        return ERROR_INVALID_HANDLE;
    for (const std::string& part : splitPath(textArgument(subKey)))
        path.push_back(part);
    Key* found = keyAt(s, path);
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    /* keep the names as the store spells them */
    std::vector<std::string> spelled = {path[0]};
    Key* walk = &s.roots[rootIndex(path[0])];
    for (size_t i = 1; i < path.size(); i++) {
        walk = child(walk, path[i]);
        spelled.push_back(walk->name);
    }
    *result = newHandle(s, spelled);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, LPCTSTR subKey, DWORD, LPTSTR, DWORD, REGSAM, void*, HKEY* result,
                    DWORD* disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = NULL;
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> path;
    Key* base;
    if (!pathOf(s, key, &path) || !(base = keyAt(s, path)))
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts = splitPath(textArgument(subKey));
    bool created;
    create(base, parts, &created);
    if (created && !save(s)) {
        load(s); /* back to what the file holds */
        return ERROR_WRITE_FAULT;
    }
    if (disposition)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    return RegOpenKeyEx(key, subKey, 0, 0, result);
}

LONG RegCloseKey(HKEY key) {
    uintptr_t value = reinterpret_cast<uintptr_t>(key);
    if (value >= 0x80000000u && value <= 0x80000003u)
        return ERROR_SUCCESS;
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    KeyHandle* handle = reinterpret_cast<KeyHandle*>(key);
    if (!s.handles.erase(handle))
        return ERROR_INVALID_HANDLE;
    delete handle;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, LPCTSTR name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Key* k = keyOf(s, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    Value* v = valueOf(k, textArgument(name));
    if (!v)
        return ERROR_FILE_NOT_FOUND;
    return giveData(*v, type, data, size);
}

LONG RegSetValueEx(HKEY key, LPCTSTR name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if ((!data && size) || (type == REG_DWORD && size != 4))
        return ERROR_INVALID_PARAMETER;
    Value v;
    v.name = textArgument(name);
    v.type = type;
    if (isText(type)) {
        tstring text(reinterpret_cast<const TCHAR*>(data), size / sizeof(TCHAR));
        while (!text.empty() && text.back() == 0)
            text.pop_back(); /* the terminators; multi texts keep their separators */
        v.data = toDisk(text);
    } else {
        v.data.assign(reinterpret_cast<const char*>(data), size);
    }
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Key* k = keyOf(s, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (Value* old = valueOf(k, v.name))
        *old = v;
    else
        k->values.push_back(v);
    if (!save(s)) {
        load(s);
        return ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

LONG RegEnumKeyEx(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD*, LPTSTR, DWORD*,
                  void*) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Key* k = keyOf(s, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (index >= k->subkeys.size())
        return ERROR_NO_MORE_ITEMS;
    return giveName(k->subkeys[index]->name, name, nameLength);
}

LONG RegEnumValue(HKEY key, DWORD index, LPTSTR name, DWORD* nameLength, DWORD*, DWORD* type,
                  BYTE* data, DWORD* size) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Key* k = keyOf(s, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    if (index >= k->values.size())
        return ERROR_NO_MORE_ITEMS;
    LONG rc = giveName(k->values[index].name, name, nameLength);
    return rc == ERROR_SUCCESS ? giveData(k->values[index], type, data, size) : rc;
}

LONG RegDeleteValue(HKEY key, LPCTSTR name) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    Key* k = keyOf(s, key);
    if (!k)
        return ERROR_INVALID_HANDLE;
    for (size_t i = 0; i < k->values.size(); i++)
        if (sameName(k->values[i].name, textArgument(name))) {
            k->values.erase(k->values.begin() + static_cast<long>(i));
            if (!save(s)) {
                load(s);
                return ERROR_WRITE_FAULT;
            }
            return ERROR_SUCCESS;
        }
    return ERROR_FILE_NOT_FOUND;
}

namespace {

/* Deletes a key below key, with all below it when tree is set; one save for the whole. */
LONG deleteKey(HKEY key, LPCTSTR subKey, bool tree) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> path;
    if (!pathOf(s, key, &path) || !keyAt(s, path))
        return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts = splitPath(textArgument(subKey));
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    std::string last = parts.back();
    parts.pop_back();
    for (const std::string& p : parts)
        path.push_back(p);
    Key* parent = keyAt(s, path);
    Key* target = parent ? child(parent, last) : nullptr;
    if (!target)
        return ERROR_FILE_NOT_FOUND;
    if (!tree && !target->subkeys.empty())
        return ERROR_ACCESS_DENIED;
    for (size_t i = 0; i < parent->subkeys.size(); i++)
        if (parent->subkeys[i].get() == target) {
            parent->subkeys.erase(parent->subkeys.begin() + static_cast<long>(i));
            break;
        }
    if (!save(s)) {
        load(s);
        return ERROR_WRITE_FAULT;
    }
    return ERROR_SUCCESS;
}

} // namespace

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
    return deleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, LPCTSTR subKey) {
    return deleteKey(key, subKey, true);
}
