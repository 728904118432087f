/* Tests of the host's automation objects (menus through typed calls and through IDispatch)
 * and of error information. */
#include <gtest/gtest.h>

#include "os_answer.h"
#include "os_automation.h"

using namespace ov::os;

namespace {

/* Owns one interface reference. */
template <class T> struct Ref {
    // Starts empty, and the destructor releases only a reference that was filled in.
    T* p = nullptr;
    ~Ref() {
        if (p)
            p->Release();
    }
    T* operator->() const { return p; }
    // Hands the slot to a call that returns a new reference, which this Ref then owns and
    // releases.
    T** out() { return &p; }
};

// A VT_I4 variant, used as an index for Item or as a property value; it owns nothing, so it needs
// no VariantClear.
VARIANT integer(long n) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = n;
    return v;
}

// Takes ownership of the string and frees it. A null string reads as "<null>", so a get that
// returned nothing shows in the failure message; SysStringLen keeps any embedded null characters.
std::wstring textOf(BSTR text) {
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : L"<null>";
    SysFreeString(text);
    return out;
}

/* Calls a member by name through IDispatch; args in natural order. */
HRESULT call(IDispatch* object, const wchar_t* name, WORD flags, std::vector<VARIANT> args,
             VARIANT* result, EXCEPINFO* exception = nullptr) {
    DISPID id;
    // A name that does not resolve returns its error, such as DISP_E_UNKNOWNNAME, without calling
    // Invoke.
    HRESULT hr = object->GetIDsOfNames(IID_IUnknown, &name, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    // IDispatch takes arguments last first, so {a, b} is passed as {b, a}.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put passes one named argument, DISPID_PROPERTYPUT, which marks the single value
    // as the new one; other calls have no named arguments.
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS params = {reversed.data(), flags == DISPATCH_PROPERTYPUT ? &put : nullptr,
                         static_cast<UINT>(reversed.size()),
                         flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    return object->Invoke(id, IID_IUnknown, 0, flags, &params, result, exception, nullptr);
}

class Automation : public ::testing::Test {
protected:
    // Each test starts with an empty transcript and one menu group holding two popup menus. Only
    // the first menu is on the menu bar; its second item is checked. The second menu, "Hidden", is
    // not on the bar.
    void SetUp() override {
        resetAnswerer();
        resetHostMenus();
        addHostPopupMenu(_T("OV_ORVANE_KDX_MAIN"), _T("&Orvane 3D"), _T("OV_MAIN"),
                         {{_T("OV_PA"), _T("Project &Administrator")},
                          {_T("OV_ORVANE_DWGACCESSMODE"), _T("Drawing &Access"), true}},
                         true);
        addHostPopupMenu(_T("OV_ORVANE_KDX_MAIN"), _T("Hidden"), _T("OV_HIDDEN"), {}, false);
        ASSERT_EQ(CoCreateInstance(CLSID_HostApplication, NULL, CLSCTX_ALL, IHostApplication::iid,
                                   reinterpret_cast<void**>(app.out())),
                  S_OK);
    }
    // Resets the host menus and the answerer, so no later test sees this test's menus or
    // transcript.
    void TearDown() override {
        resetHostMenus();
        resetAnswerer();
    }
    Ref<IHostApplication> app;
};

} // namespace

TEST_F(Automation, MenuLabelChangeThroughTypedCallsIsRecorded) {
    Ref<IHostPopupMenus> bar;
    ASSERT_EQ(app->get_MenuBar(bar.out()), S_OK);
    LONG count = 0;
    EXPECT_EQ(bar->get_Count(&count), S_OK);
    // The menu bar counts only the menu shown there, while the group holds both (count 2 below).
    EXPECT_EQ(count, 1);
    Ref<IHostPopupMenu> menu;
    // Indexes count from 0: here 0 is the only valid index, and both 1 and -1 give
    // DISP_E_BADINDEX.
    ASSERT_EQ(bar->Item(integer(0), menu.out()), S_OK);
    BSTR name = NULL;
    menu->get_Name(&name);
    EXPECT_EQ(textOf(name), L"&Orvane 3D");
    Ref<IHostPopupMenuItem> item;
    ASSERT_EQ(menu->Item(integer(0), item.out()), S_OK);
    BSTR tag = NULL;
    item->get_TagString(&tag);
    EXPECT_EQ(textOf(tag), L"OV_PA");
    BSTR label = SysAllocString(L"&Configration Editor");
    EXPECT_EQ(item->put_Label(label), S_OK);
    SysFreeString(label);
    // A null label is refused and not recorded: the transcript below holds only the one successful
    // change.
    EXPECT_EQ(item->put_Label(NULL), E_INVALIDARG);

    /* The change is the host's: a new walk from the application sees it. */
    Ref<IHostMenuGroups> groups;
    ASSERT_EQ(app->get_MenuGroups(groups.out()), S_OK);
    // textVariant returns a string variant that the caller must free with VariantClear.
    VARIANT groupName = textVariant(L"OV_ORVANE_KDX_MAIN");
    Ref<IHostMenuGroup> group;
    ASSERT_EQ(groups->Item(groupName, group.out()), S_OK);
    VariantClear(&groupName);
    Ref<IHostPopupMenus> groupMenus;
    ASSERT_EQ(group->get_Menus(groupMenus.out()), S_OK);
    groupMenus->get_Count(&count);
    EXPECT_EQ(count, 2);
    Ref<IHostPopupMenu> same;
    ASSERT_EQ(groupMenus->Item(integer(0), same.out()), S_OK);
    Ref<IHostPopupMenuItem> again;
    ASSERT_EQ(same->Item(integer(0), again.out()), S_OK);
    BSTR now = NULL;
    again->get_Label(&now);
    EXPECT_EQ(textOf(now), L"&Configration Editor");

    std::vector<TranscriptEntry> t = transcript();
    ASSERT_EQ(t.size(), 1u);
    // A label change is recorded with the menu's name as caption and "tag = new label" as text.
    EXPECT_EQ(t[0].question.kind, _T("menu label"));
    EXPECT_EQ(t[0].question.caption, _T("&Orvane 3D"));
    EXPECT_EQ(t[0].question.text, _T("OV_PA = &Configration Editor"));

    Ref<IHostPopupMenu> missing;
    EXPECT_EQ(bar->Item(integer(1), missing.out()), DISP_E_BADINDEX);
    EXPECT_EQ(bar->Item(integer(-1), missing.out()), DISP_E_BADINDEX);
    EXPECT_EQ(missing.p, nullptr);
}

TEST_F(Automation, MenusByNameThroughDispatch) {
    IDispatch* application = app.p;
    VARIANT bar, menu, item, result;
    // Names match without regard to case: "menubar" finds the menu bar, and "fail" below finds
    // Fail. Item takes a caption or label text as well as an index.
    ASSERT_EQ(call(application, L"menubar", DISPATCH_PROPERTYGET, {}, &bar), S_OK);
    ASSERT_EQ(bar.vt, VT_DISPATCH);
    VARIANT caption = textVariant(L"&Orvane 3D");
    ASSERT_EQ(call(bar.pdispVal, L"Item", DISPATCH_METHOD, {caption}, &menu), S_OK);
    VARIANT label = textVariant(L"Drawing &Access");
    ASSERT_EQ(call(menu.pdispVal, L"Item", DISPATCH_METHOD, {label}, &item), S_OK);
    ASSERT_EQ(call(item.pdispVal, L"Check", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_BOOL);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    // Putting 0 into Check unchecks the item; the transcript records this as "unchecked".
    ASSERT_EQ(call(item.pdispVal, L"Check", DISPATCH_PROPERTYPUT, {integer(0)}, nullptr), S_OK);
    VARIANT newLabel = textVariant(L"Drawing Access &Mode");
    ASSERT_EQ(call(item.pdispVal, L"Label", DISPATCH_PROPERTYPUT, {newLabel}, nullptr), S_OK);
    ASSERT_EQ(call(item.pdispVal, L"Label", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(std::wstring(result.bstrVal), L"Drawing Access &Mode");
    VariantClear(&result);

    /* Wrong calls. */
    DISPID id = 0;
    const wchar_t* unknown = L"Nothing";
    // An unknown name also sets the returned id to DISPID_UNKNOWN.
    EXPECT_EQ(application->GetIDsOfNames(IID_IUnknown, &unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
    // TagString cannot be set, so a put on it is DISP_E_MEMBERNOTFOUND. An integer for Label, Item
    // without an argument, and the caption of the menu missing from the bar fail with their own
    // codes.
    EXPECT_EQ(call(item.pdispVal, L"TagString", DISPATCH_PROPERTYPUT, {newLabel}, nullptr),
              DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(call(item.pdispVal, L"Label", DISPATCH_PROPERTYPUT, {integer(3)}, nullptr),
              DISP_E_TYPEMISMATCH);
    EXPECT_EQ(call(menu.pdispVal, L"Item", DISPATCH_METHOD, {}, &result), DISP_E_BADPARAMCOUNT);
    VARIANT hidden = textVariant(L"Hidden");
    EXPECT_EQ(call(bar.pdispVal, L"Item", DISPATCH_METHOD, {hidden}, &result), DISP_E_BADINDEX);
    // Releases the objects held in bar, menu and item, and frees the strings of the text variants.
    for (VARIANT* v : {&bar, &menu, &item, &caption, &label, &newLabel, &hidden})
        VariantClear(v);

    std::vector<TranscriptEntry> t = transcript();
    // Only the two successful puts are recorded; the failed calls add nothing.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[0].question.kind, _T("menu check"));
    EXPECT_EQ(t[0].question.text, _T("OV_ORVANE_DWGACCESSMODE = unchecked"));
    EXPECT_EQ(t[1].question.text, _T("OV_ORVANE_DWGACCESSMODE = Drawing Access &Mode"));
}

namespace {

/* A member that fails with error information. */
struct IFailing : IDispatch {
    static constexpr IID iid = {
        0x363B491D, 0xCBF9, 0x4DC1, {0x99, 0x15, 0xFC, 0x32, 0x99, 0xC6, 0x47, 0xE7}};
};
// Through DispatchObject, the name Fail resolves to DISPID 7, and every call to it reaches invoke,
// which reports an error.
class Failing : public DispatchObject<IFailing> {
protected:
    const std::vector<DispatchMember>& members() const override {
        static const std::vector<DispatchMember> names = {{L"Fail", 7}};
        return names;
    }
    HRESULT invoke(DISPID, WORD, const std::vector<VARIANT>&, VARIANT*) override {
        // reportComError stores the source, description and interface id as error information and
        // returns the code it was given.
        return reportComError(E_FAIL, IFailing::iid, L"Failing", L"It went wrong.");
    }
};

} // namespace

TEST(ErrorInfo, SetTakenOnceAndHandedThroughInvoke) {
    IErrorInfo* info = NULL;
    // S_FALSE means no error information is set; taking the information clears it, so the second
    // GetErrorInfo also gives S_FALSE.
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(reportComError(E_INVALIDARG, IFailing::iid, L"Source", L"Described."), E_INVALIDARG);
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR text = NULL;
    info->GetDescription(&text);
    EXPECT_EQ(textOf(text), L"Described.");
    info->GetSource(&text);
    EXPECT_EQ(textOf(text), L"Source");
    GUID guid;
    info->GetGUID(&guid);
    EXPECT_EQ(guid, IFailing::iid);
    info->Release();
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);

    IDispatch* failing = NULL;
    ASSERT_EQ(createComObject<Failing>(IDispatch::iid, reinterpret_cast<void**>(&failing)), S_OK);
    VARIANT result;
    EXCEPINFO exception;
    // With an EXCEPINFO, Invoke returns DISP_E_EXCEPTION and moves the member's code, description
    // and source into it. textOf frees the two strings, and the help file string is freed
    // separately.
    EXPECT_EQ(call(failing, L"fail", DISPATCH_METHOD, {}, &result, &exception), DISP_E_EXCEPTION);
    EXPECT_EQ(exception.scode, E_FAIL);
    EXPECT_EQ(textOf(exception.bstrDescription), L"It went wrong.");
    EXPECT_EQ(textOf(exception.bstrSource), L"Failing");
    SysFreeString(exception.bstrHelpFile);
    /* Without an EXCEPINFO the member's own code comes back and the information stays. */
    EXPECT_EQ(call(failing, L"fail", DISPATCH_METHOD, {}, &result), E_FAIL);
    EXPECT_EQ(GetErrorInfo(0, &info), S_OK);
    info->Release();
    failing->Release();
}
