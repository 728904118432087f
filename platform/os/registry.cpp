/* registry.cpp - the registry as a file-backed store (see os_registry.h). */
#include "os_registry.h"

#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "os_module.h"
#include "os_text.h"
#include "os_wholefile.h"

namespace ov::os {

namespace {

const char* const storeHeading = "OV REGISTRY 1";
/* Characters below this one (line breaks among them) are refused in key names: the store's
 * file names each key on a line of its own. */
constexpr wchar_t kFirstNameCharacter = 0x20;
// The installation's registry file, in the folder above its bin folder.
const char* const kInstalledStore = "registry.txt";

/* Names and texts are UTF-8 in the store. */
struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::string data; /* text types: the texts joined by '\0'; others: the bytes */
    bool removed = false;
};

/* A name as compared: wide, each character folded. */
std::wstring folded(const std::string& name) {
    std::wstring text = fromUtf8(name);
    for (wchar_t& c : text)
        c = foldCase(c);
    return text;
}

/* How many values or subkeys a key holds before they are found through an index of their
 * folded names; fewer are found by a scan. Most keys hold a value or two, and an index for
 * each would take more memory than the key itself. */
constexpr size_t kScannedEntries = 8;
constexpr size_t kNotFound = static_cast<size_t>(-1);
/* The room a file's text is given when written, beyond its size as last read or written: this
 * share of it. */
constexpr size_t kTextGrowthShare = 16;

/* Positions of entries by folded name. */
using NameIndex = std::unordered_map<std::wstring, size_t>;

/* The position of the entry of a folded name among entries (nameOf answers an entry's name,
 * null for one that is gone), through the index when there is one; kNotFound when none. */
template <class Entries, class NameOf>
size_t findEntry(const std::unique_ptr<NameIndex>& index, const Entries& entries,
                 const std::wstring& name, NameOf nameOf) {
    if (index) {
        const auto found = index->find(name);
        return found == index->end() ? kNotFound : found->second;
    }
    for (size_t i = 0; i < entries.size(); i++) {
        const std::string* own = nameOf(entries[i]);
        if (own != nullptr && folded(*own) == name)
            return i;
    }
    return kNotFound;
}

/* The index of the entries when they are more than kScannedEntries, else none. */
template <class Entries, class NameOf>
std::unique_ptr<NameIndex> indexOf(const Entries& entries, NameOf nameOf) {
    if (entries.size() <= kScannedEntries)
        return nullptr;
    auto index = std::make_unique<NameIndex>();
    for (size_t i = 0; i < entries.size(); i++)
        if (const std::string* own = nameOf(entries[i]))
            (*index)[folded(*own)] = i;
    return index;
}

const std::string* nameOfValue(const Value& v) {
    return v.removed ? nullptr : &v.name;
}

template <class KeyPointer> const std::string* nameOfKey(const KeyPointer& key) {
    return &key->name;
}

/* Values and subkeys in creation order, each also found by its folded name. */
struct Key {
    std::string name;
    std::vector<Value> values;
    std::vector<std::unique_ptr<Key>> subkeys;
    std::unique_ptr<NameIndex> valueIndex, subkeyIndex; /* once they are many */

    /* Values deleted are only marked (so that deleting many is linear) until the order of
     * the values is asked for: then they go. */
    size_t removedValues = 0;

    size_t valueAt(const std::wstring& foldedName) const {
        return findEntry(valueIndex, values, foldedName, nameOfValue);
    }
    size_t subkeyAt(const std::wstring& foldedName) const {
        return findEntry(subkeyIndex, subkeys, foldedName, nameOfKey<std::unique_ptr<Key>>);
    }
    /* Sets a value, replacing one of the same name. */
    void putValue(Value v) {
        const std::wstring foldedName = folded(v.name);
        const size_t at = valueAt(foldedName);
        if (at != kNotFound) {
            values[at] = std::move(v);
            return;
        }
        values.push_back(std::move(v));
        if (valueIndex)
            (*valueIndex)[foldedName] = values.size() - 1;
        else
            valueIndex = indexOf(values, nameOfValue);
    }
    Key* addSubkey(const std::string& subkeyName) {
        subkeys.push_back(std::make_unique<Key>());
        subkeys.back()->name = subkeyName;
        if (subkeyIndex)
            (*subkeyIndex)[folded(subkeyName)] = subkeys.size() - 1;
        else
            reindexSubkeys();
        return subkeys.back().get();
    }
    void removeValue(size_t at) {
        values[at].removed = true;
        if (valueIndex)
            valueIndex->erase(folded(values[at].name));
        removedValues++;
    }
    void compactValues() {
        if (removedValues == 0)
            return;
        values.erase(
            std::remove_if(values.begin(), values.end(), [](const Value& v) { return v.removed; }),
            values.end());
        removedValues = 0;
        valueIndex = indexOf(values, nameOfValue);
    }
    void reindexSubkeys() { subkeyIndex = indexOf(subkeys, nameOfKey<std::unique_ptr<Key>>); }
};

/* An open key, kept by its path of names so it never dangles. */
struct KeyHandle {
    std::vector<std::string> path;
};

const char* const rootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                 "HKEY_USERS"};

/* How often a change is made again on the file as another program saved it meanwhile,
 * before the change is refused. */
constexpr int kChangeAttempts = 8;

struct Store {
    std::recursive_mutex lock;
    bool loaded = false;
    std::string file;
    Key roots[4];
    std::set<KeyHandle*> handles;
    std::string problem; /* why the file could not be read whole ("line 3: ..."); "" if it could */
    FileIdentity read;   /* the file as it was when it was read or written */
    int writeError = 0;  /* why the last change could not be written (an errno); 0 if it was */
    size_t textSize = 0; /* the size of the file's text as last read or written */
    /* A batch (RegistryBatch): its depth, the folder lock it holds, whether it changed keys,
     * and its changes, to be made again on the file another program saved meanwhile. */
    int batchDepth = 0;
    int batchLock = -1;
    bool batchChanged = false;
    std::vector<std::function<LONG(bool*)>> batchEdits;
};

Store& store() {
    static Store s;
    return s;
}

bool sameName(const std::string& a, const std::string& b) {
    return equalIgnoringCase(fromUtf8(a), fromUtf8(b));
}

Key* child(Key* key, const std::string& name) {
    const size_t at = key->subkeyAt(folded(name));
    return at == kNotFound ? nullptr : key->subkeys[at].get();
}

Value* valueOf(Key* key, const std::string& name) {
    const size_t at = key->valueAt(folded(name));
    return at == kNotFound ? nullptr : &key->values[at];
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
        if (v.removed)
            continue;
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

/* Writes the store file (true without one) and notes the file as written; false when it
 * cannot be written, or another program saved it since it was read (ESTALE). */
bool save(Store& s) {
    if (s.file.empty())
        return true;
    std::string text;
    /* Room for the text as it was and a share more, so that it is not grown (and held twice
     * meanwhile) as it is written: a change seldom adds more. */
    text.reserve(s.textSize + s.textSize / kTextGrowthShare);
    text.append(storeHeading).append("\n");
    for (int i = 0; i < 4; i++)
        for (const auto& sub : s.roots[i].subkeys)
            writeKey(*sub, std::string(rootNames[i]) + "\\" + sub->name, &text);
    /* only over the file as it was read: another program's save meanwhile is kept (ESTALE) */
    if (!replaceWholeFile(s.file, text.data(), text.size(), std::string(), &s.read)) {
        s.writeError = errno;
        return false;
    }
    s.writeError = 0;
    s.textSize = text.size();
    return true;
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
    key->putValue(std::move(v));
    return true;
}

void clearRoots(Store& s) {
    for (int i = 0; i < 4; i++) {
        s.roots[i].name = rootNames[i];
        s.roots[i].values.clear();
        s.roots[i].removedValues = 0;
        s.roots[i].subkeys.clear();
        s.roots[i].valueIndex.reset();
        s.roots[i].subkeyIndex.reset();
    }
}

Key* create(Key* key, const std::vector<std::string>& parts, bool* created);

/* Why the text of a store file cannot be read whole ("line 3: ..."), or "" when the keys
 * it holds are now in the roots. Lines may end in CR LF; a byte order mark before the
 * heading is passed over. */
std::string parse(Store& s, const std::string& text) {
    size_t start = startsWithByteOrderMark(text) ? kByteOrderMark.size() : 0;
    Key* current = nullptr;
    for (size_t number = 1; start < text.size(); number++) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string at = "line " + std::to_string(number) + ": ";
        if (number == 1) {
            if (line != storeHeading)
                return at + "not the heading \"" + storeHeading + "\"";
            continue;
        }
        if (line.empty())
            continue;
        if (line[0] == '[' && line.back() == ']') {
            // A key name cannot hold a NUL: cut there, it would name its parent (or open
            // the key itself) through the API.
            if (line.find('\0') != std::string::npos)
                return at + "a key name holds a NUL";
            std::vector<std::string> parts = splitPath(line.substr(1, line.size() - 2));
            int root = parts.empty() ? -1 : rootIndex(parts[0]);
            if (root < 0)
                return at + "a key outside the four roots";
            bool created;
            current = create(&s.roots[root], {parts.begin() + 1, parts.end()}, &created);
        } else if (!current) {
            return at + "a value before the first key";
        } else if (!parseValue(line, current)) {
            return at + "not a value line (\"name\"=type:data)";
        }
    }
    return text.empty() ? "the file is empty" : "";
}

/* Reads the store file into the roots. When it cannot be read whole the roots are empty
 * and s.problem says why; a missing file is an empty store. */
void load(Store& s) {
    clearRoots(s);
    s.problem.clear();
    s.read = FileIdentity();
    if (s.file.empty())
        return;
    s.read = fileIdentity(s.file);
    std::string text;
    if (!readWholeFile(s.file, &text)) {
        if (errno != ENOENT)
            s.problem = std::string("it cannot be read: ") + strerror(errno);
        return;
    }
    s.textSize = text.size();
    s.problem = parse(s, text);
    if (!s.problem.empty())
        clearRoots(s);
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

/* A file name that stays the same file when the process changes its current folder (as
 * ovreg does for each library). */
std::string fromCurrentFolder(const std::string& file) {
    if (file.empty() || file[0] == '/')
        return file;
    char* folder = getcwd(nullptr, 0);
    std::string absolute = folder ? std::string(folder) + "/" + file : file;
    free(folder);
    return absolute;
}

/* Names the store's file at first use: the setting in the environment, else the
 * installation's. */
void nameFile(Store& s) {
    const char* file = getenv("OV_REGISTRY_FILE");
    s.file = file ? fromCurrentFolder(file) : installedStore();
    s.loaded = true;
}

/* The store, read from its file at first use and again whenever another process has
 * replaced the file since (not during a batch, which holds the file's lock). */
Store& ready() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (!s.loaded) {
        nameFile(s);
        load(s);
    } else if (!s.file.empty() && s.batchDepth == 0 && !(fileIdentity(s.file) == s.read)) {
        load(s);
    }
    return s;
}

Key* create(Key* key, const std::vector<std::string>& parts, bool* created) {
    *created = false;
    for (const std::string& name : parts) {
        Key* next = child(key, name);
        if (!next) {
            next = key->addSubkey(name);
            *created = true;
        }
        key = next;
    }
    return key;
}

/* Reads the store's file again when another process replaced or changed it since the store
 * read or wrote it. */
void reloadChanged(Store& s) {
    if (!(fileIdentity(s.file) == s.read))
        load(s);
}

/* Makes one change of the store: edit changes the keys in memory, sets *changed when it
 * changed any, and answers the call's result; it may be made again (on the file as another
 * program saved it meanwhile), so it holds key paths and values, no handles. With a file, the
 * change is made under the writers' lock of the file's folder on the file as it is on disk
 * then (read again only where it changed since the store read it), and written at once (in a
 * batch: at its end) over the file as it was read, so that no process loses another's change
 * and a save by a program that takes no lock is kept. A file that cannot be read whole is
 * never written over (ERROR_REGISTRY_CORRUPT); a failed write leaves the store as the file
 * holds it (ERROR_WRITE_FAULT, s.writeError saying why). */
LONG change(Store& s, const std::function<LONG(bool*)>& edit) {
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    bool changed = false;
    if (s.file.empty())
        return edit(&changed);
    if (s.batchDepth > 0) {
        if (!s.problem.empty())
            return ERROR_REGISTRY_CORRUPT;
        LONG rc = edit(&changed);
        if (changed)
            s.batchEdits.push_back(edit);
        s.batchChanged = s.batchChanged || changed;
        return rc;
    }
    int lock = lockWritersOf(s.file);
    if (lock < 0) {
        s.writeError = errno;
        return ERROR_WRITE_FAULT;
    }
    LONG rc = ERROR_SUCCESS;
    for (int attempt = 1;; attempt++) {
        reloadChanged(s);
        changed = false;
        rc = s.problem.empty() ? edit(&changed) : ERROR_REGISTRY_CORRUPT;
        if (!changed)
            break;
        if (rc == ERROR_SUCCESS && save(s))
            break;
        const bool savedMeanwhile = rc == ERROR_SUCCESS && s.writeError == ESTALE;
        load(s); /* back to what the file holds */
        if (!savedMeanwhile || attempt == kChangeAttempts) {
            if (rc == ERROR_SUCCESS)
                rc = ERROR_WRITE_FAULT;
            break;
        }
    }
    close(lock);
    return rc;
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
    s.file = fromCurrentFolder(nativePath);
    load(s);
    return s.problem.empty();
}

std::string registryFile() {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.file;
}

std::string registryProblem() {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.problem.empty() ? std::string() : s.file + ": " + s.problem;
}

void resetRegistry() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    clearRoots(s);
    s.file.clear();
    s.problem.clear();
    s.read = FileIdentity();
    s.loaded = false;
}

std::string registryWriteFailure() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    return s.writeError == 0 ? std::string() : strerror(s.writeError);
}

RegistryBatch::RegistryBatch() {
    Store& s = store();
    s.lock.lock();
    const bool first = !s.loaded;
    if (first)
        nameFile(s); /* read below, under the lock */
    if (s.batchDepth++ > 0)
        return;
    s.batchChanged = false;
    s.batchEdits.clear();
    if (s.file.empty())
        return;
    s.batchLock = lockWritersOf(s.file);
    if (s.batchLock < 0)
        s.writeError = errno;
    if (first)
        load(s);
    else
        reloadChanged(s);
}

LONG RegistryBatch::commit() {
    Store& s = store();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    if (s.batchDepth > 1 || !s.batchChanged || s.file.empty())
        return ERROR_SUCCESS;
    if (!s.problem.empty())
        return ERROR_REGISTRY_CORRUPT;
    s.batchChanged = false;
    std::vector<std::function<LONG(bool*)>> edits;
    edits.swap(s.batchEdits);
    /* A program that takes no lock (an editor) may have saved the file while the batch held
     * it: the changes are then made again on what it saved. */
    for (int attempt = 1; s.batchLock >= 0 && attempt <= kChangeAttempts; attempt++) {
        if (save(s))
            return ERROR_SUCCESS;
        if (s.writeError != ESTALE)
            break;
        load(s);
        if (!s.problem.empty())
            return ERROR_REGISTRY_CORRUPT;
        for (const auto& edit : edits) {
            bool changed = false;
            edit(&changed);
        }
    }
    load(s);
    return ERROR_WRITE_FAULT;
}

RegistryBatch::~RegistryBatch() {
    Store& s = store();
    if (--s.batchDepth == 0 && !s.file.empty()) {
        if (s.batchChanged)
            load(s); /* the changes that were not committed go */
        s.batchChanged = false;
        s.batchEdits.clear();
        s.batchEdits.shrink_to_fit();
        if (s.batchLock >= 0)
            close(s.batchLock);
        s.batchLock = -1;
    }
    s.lock.unlock();
}

} // namespace ov::os

using namespace ov::os;

namespace {

/* True when a key path can be kept in the store's file: no name holds a line break or
 * another control character. */
bool keepableKeyPath(const std::string& path) {
    for (wchar_t c : fromUtf8(path))
        if (c < kFirstNameCharacter)
            return false;
    return true;
}

} // namespace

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
    const std::string sub = textArgument(subKey);
    if (!keepableKeyPath(sub))
        return ERROR_INVALID_PARAMETER;
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> path;
    if (!pathOf(s, key, &path))
        return ERROR_INVALID_HANDLE;
    auto created = std::make_shared<bool>(false);
    LONG rc = change(s, [&s, path, parts = splitPath(sub), created](bool* changed) {
        Key* base = keyAt(s, path);
        if (!base)
            return ERROR_INVALID_HANDLE;
        create(base, parts, created.get());
        *changed = *created;
        return ERROR_SUCCESS;
    });
    if (rc != ERROR_SUCCESS)
        return rc;
    if (disposition)
        *disposition = *created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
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
    std::vector<std::string> path;
    if (!pathOf(s, key, &path))
        return ERROR_INVALID_HANDLE;
    return change(s, [&s, path, v](bool* changed) {
        Key* k = keyAt(s, path);
        if (!k)
            return ERROR_INVALID_HANDLE;
        k->putValue(v);
        *changed = true;
        return ERROR_SUCCESS;
    });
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
    k->compactValues();
    if (index >= k->values.size())
        return ERROR_NO_MORE_ITEMS;
    LONG rc = giveName(k->values[index].name, name, nameLength);
    return rc == ERROR_SUCCESS ? giveData(k->values[index], type, data, size) : rc;
}

LONG RegDeleteValue(HKEY key, LPCTSTR name) {
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> path;
    if (!pathOf(s, key, &path))
        return ERROR_INVALID_HANDLE;
    return change(s, [&s, path, valueName = folded(textArgument(name))](bool* changed) {
        Key* k = keyAt(s, path);
        if (!k)
            return ERROR_INVALID_HANDLE;
        const size_t at = k->valueAt(valueName);
        if (at == kNotFound)
            return ERROR_FILE_NOT_FOUND;
        k->removeValue(at);
        *changed = true;
        return ERROR_SUCCESS;
    });
}

namespace {

/* Deletes a key below key, with all below it when tree is set; one change of the store. */
LONG deleteKey(HKEY key, LPCTSTR subKey, bool tree) {
    std::vector<std::string> parts = splitPath(textArgument(subKey));
    if (parts.empty())
        return ERROR_INVALID_PARAMETER;
    Store& s = ready();
    std::lock_guard<std::recursive_mutex> guard(s.lock);
    std::vector<std::string> base;
    if (!pathOf(s, key, &base))
        return ERROR_INVALID_HANDLE;
    return change(s, [&s, base, parts, tree](bool* changed) {
        if (!keyAt(s, base))
            return ERROR_INVALID_HANDLE;
        std::vector<std::string> path = base;
        for (size_t i = 0; i + 1 < parts.size(); i++)
            path.push_back(parts[i]);
        Key* parent = keyAt(s, path);
        const size_t at = parent ? parent->subkeyAt(folded(parts.back())) : kNotFound;
        if (at == kNotFound)
            return ERROR_FILE_NOT_FOUND;
        if (!tree && !parent->subkeys[at]->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(parent->subkeys.begin() + static_cast<long>(at));
        parent->reindexSubkeys();
        *changed = true;
        return ERROR_SUCCESS;
    });
}

} // namespace

LONG RegDeleteKey(HKEY key, LPCTSTR subKey) {
    return deleteKey(key, subKey, false);
}

LONG RegDeleteTree(HKEY key, LPCTSTR subKey) {
    return deleteKey(key, subKey, true);
}
