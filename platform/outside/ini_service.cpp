/* ini_service.cpp - the configuration server's ini service: files read once into the
 * server's cache, read again when another process changed them; each change is made on the
 * file as it is on disk, under the writers' lock of its folder, written at once and then
 * cached (see cfg_server.h). */
#include "ini_service.h"

#include <errno.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os_path.h"
#include "os_wholefile.h"
#include "outside_common.h"

namespace ov::outside {

namespace {

/* How often a change is made again on the file as another program saved it meanwhile,
 * before the change is refused. */
constexpr int kChangeAttempts = 8;

class IniGroupItem : public ov::os::ComObject<IIniGroupItem> {
public:
    IniGroupItem(const std::wstring& name, const std::wstring& value) : name(name), value(value) {}
    HRESULT get_Value(BSTR* out) override { return giveText(value, out); }
    HRESULT get_Name(BSTR* out) override { return giveText(name, out); }

private:
    std::wstring name, value;
};

/* A live group: each call reads or changes the cached file. */
class IniGroup : public ov::os::ComObject<IIniGroup> {
public:
    IniGroup(const std::wstring& file, const std::wstring& name) : file(file), name(name) {}

    HRESULT get_Name(BSTR* out) override { return giveText(name, out); }
    HRESULT get_Count(LONG* count) override {
        if (!count)
            return E_POINTER;
        *count = static_cast<LONG>(currentItems().size());
        return S_OK;
    }
    HRESULT Item(VARIANT index, IIniGroupItem** item) override {
        if (!item)
            return E_POINTER;
        *item = nullptr;
        /* An index of another type is refused before the file is read. */
        long number;
        if (!integerOf(index, &number))
            return DISP_E_TYPEMISMATCH;
        auto items = currentItems();
        size_t at;
        if (HRESULT hr = itemPosition(index, items.size(), 0, &at); FAILED(hr))
            return hr;
        *item = new (std::nothrow) IniGroupItem(items[at].first, items[at].second);
        return *item ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT Put(BSTR key, BSTR value) override {
        return change([&](IniDocument& d) { return d.setValue(name, textOf(key), textOf(value)); })
                   ? S_OK
                   : E_FAIL;
    }
    HRESULT Clear(VARIANT_BOOL* done) override {
        bool cleared = change([&](IniDocument& d) { return d.clearGroup(name); });
        if (done)
            *done = cleared ? VARIANT_TRUE : VARIANT_FALSE;
        return S_OK;
    }

private:
    std::vector<std::pair<std::wstring, std::wstring>> currentItems() {
        ServerState& state = serverState();
        std::lock_guard<std::recursive_mutex> guard(state.lock);
        BSTR fileText = makeText(file);
        std::string native;
        auto doc = iniDocument(state, fileText, &native);
        SysFreeString(fileText);
        return doc ? doc->items(name) : std::vector<std::pair<std::wstring, std::wstring>>();
    }
    template <class Edit> bool change(Edit edit) {
        BSTR fileText = makeText(file);
        bool done = changeIniFile(fileText, edit);
        SysFreeString(fileText);
        return done;
    }
    std::wstring file, name;
};

class IniGroups : public ov::os::ComObject<IIniGroups> {
public:
    IniGroups(const std::wstring& file, const std::vector<std::wstring>& names)
        : file(file), names(names) {}
    HRESULT Item(VARIANT index, IIniGroup** group) override {
        if (!group)
            return E_POINTER;
        *group = nullptr;
        size_t at;
        if (HRESULT hr = itemPosition(index, names.size(), 0, &at); FAILED(hr))
            return hr;
        *group = new (std::nothrow) IniGroup(file, names[at]);
        return *group ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT get_Count(LONG* count) override {
        return giveValue(static_cast<LONG>(names.size()), count);
    }

private:
    std::wstring file;
    std::vector<std::wstring> names;
};

/* Drops the cached copies of the file at native that were read under other names (a
 * folder's symbolic link, a hard link), so that they are read again after its change. */
void forgetOtherNames(ServerState& state, const std::string& native) {
    struct stat written;
    if (stat(native.c_str(), &written) != 0)
        return;
    for (auto it = state.cache.begin(); it != state.cache.end();) {
        struct stat other;
        if (it->first != native && stat(it->first.c_str(), &other) == 0 &&
            other.st_dev == written.st_dev && other.st_ino == written.st_ino)
            it = state.cache.erase(it);
        else
            ++it;
    }
}

HRESULT answer(bool done, VARIANT_BOOL* out) {
    if (out)
        *out = done ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace

bool changeIniFile(BSTR file, const std::function<bool(IniDocument&)>& edit) {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    const std::string native = ov::os::nativePath(pathOf(file));
    if (native.empty())
        return false;
    /* The change is made on the file as it is on disk, under the writers' lock of its folder,
     * so that what other processes wrote since it was cached stays; the cached document serves
     * while the file is unchanged. A program that takes no lock (an editor) may save the file
     * while the change is written: the change is then made again on what it saved. */
    const int lock = ov::os::lockWritersOf(native);
    if (lock < 0)
        return false;
    bool done = false;
    for (int attempt = 0; attempt < kChangeAttempts && !done; attempt++) {
        std::string ignored;
        auto doc = iniDocument(state, file, &ignored);
        if (!doc || !edit(*doc))
            break; /* a refused edit changes nothing */
        done = doc->save(native);
        if (!done) {
            const int error = errno;
            state.cache.erase(native); /* changed in memory, not on disk */
            errno = error;
            if (error != ESTALE)
                break;
        }
    }
    const int error = errno;
    close(lock);
    errno = error;
    if (done)
        forgetOtherNames(state, native);
    return done;
}

HRESULT IniService::GetGroup(BSTR file, BSTR group, IIniGroup** result) {
    if (!result)
        return E_POINTER;
    *result = nullptr;
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    std::string native;
    auto doc = iniDocument(state, file, &native);
    if (!doc || !doc->hasGroup(textOf(group)))
        return S_OK;
    *result = new (std::nothrow) IniGroup(textOf(file), textOf(group));
    return *result ? S_OK : E_OUTOFMEMORY;
}

HRESULT IniService::GetValue(BSTR file, BSTR group, BSTR key, BSTR* value) {
    if (!value)
        return E_POINTER;
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    std::string native;
    auto doc = iniDocument(state, file, &native);
    std::wstring text;
    if (doc)
        doc->value(textOf(group), textOf(key), &text);
    BSTR made = makeText(text);
    if (!made)
        return E_OUTOFMEMORY;
    SysFreeString(*value);
    *value = made;
    return S_OK;
}

HRESULT IniService::GetGroups(BSTR file, IIniGroups** groups) {
    if (!groups)
        return E_POINTER;
    *groups = nullptr;
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    std::string native;
    auto doc = iniDocument(state, file, &native);
    if (!doc || doc->groupNames().empty())
        return S_OK;
    *groups = new (std::nothrow) IniGroups(textOf(file), doc->groupNames());
    return *groups ? S_OK : E_OUTOFMEMORY;
}

HRESULT IniService::AddGroup(BSTR file, BSTR group, VARIANT_BOOL* done) {
    std::wstring name = textOf(group);
    return answer(!name.empty() &&
                      changeIniFile(file, [&](IniDocument& d) { return d.addGroup(name); }),
                  done);
}

HRESULT IniService::SetValue(BSTR file, BSTR group, BSTR key, BSTR value, VARIANT_BOOL* done) {
    std::wstring g = textOf(group), k = textOf(key);
    return answer(
        !g.empty() && !k.empty() &&
            changeIniFile(file, [&](IniDocument& d) { return d.setValue(g, k, textOf(value)); }),
        done);
}

HRESULT IniService::RemoveGroup(BSTR file, BSTR group, VARIANT_BOOL* done) {
    std::wstring name = textOf(group);
    return answer(changeIniFile(file, [&](IniDocument& d) { return d.removeGroup(name); }), done);
}

HRESULT IniService::ResetCache() {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    state.cache.clear();
    return S_OK;
}

HRESULT IniService::Reload(BSTR file) {
    forgetCachedFiles(ov::os::nativePath(pathOf(file)));
    return S_OK;
}

HRESULT IniService::ViewCache() {
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    for (const auto& entry : state.cache) {
        printf("%s\n", entry.first.c_str());
        for (const std::wstring& g : entry.second->groupNames())
            printf("  [%s]\n", ov::os::toUtf8(g).c_str());
    }
    fflush(stdout);
    return S_OK;
}

void forgetCachedFiles(const std::string& native) {
    if (native.empty())
        return;
    std::string folder = native.back() == '/' ? native : native + "/";
    ServerState& state = serverState();
    std::lock_guard<std::recursive_mutex> guard(state.lock);
    for (auto it = state.cache.begin(); it != state.cache.end();) {
        if (it->first == native || it->first.compare(0, folder.size(), folder) == 0)
            it = state.cache.erase(it);
        else
            ++it;
    }
}

} // namespace ov::outside
