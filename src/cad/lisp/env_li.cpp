/* env_li.cpp - the Lisp forms of the main ini file, ini files and session variables (see
 * ov_env_li.h). */
#include <vector>

#include "lisp_args.h"
#include "ov_env.h"
#include "ov_env_li.h"
#include "ov_ini.h"
#include "ov_rb.h"
#include "ov_rbfld.h"
#include "tool_answers.h"

namespace {

using ovcad::kAnswered;
using ovcad::LispArgs;
using ovcad::Text;

/* Answers the value given to a setter: nil when it is empty. */
int answerValueSet(const Text& value) {
    // An empty value, such as a setter called without its value argument, is passed on as a null
    // text, so the form answers nil and not an empty string.
    return ovcad::answerText(value.empty() ? nullptr : value.c_str());
}

/* Answers the value an ini write was given when the write happened (status 0), nil when it
 * failed: a setting that was not kept is never reported as kept. */
int answerIniWrite(int status, const Text& value) {
    // Any status other than 0 counts as a failed write. For example, status 0 with value "x"
    // answers "x", while any other status answers nil whatever the value was.
    return status == 0 ? answerValueSet(value) : ovcad::answerNil();
}

/* Answers the field list in Lisp form and destroys it. */
int answerFields(ov_FldList* list) {
    // The list is answered before it is destroyed. The group forms pass a null list when their
    // names do not read, and both calls then get that null.
    ov_FldList_returnList(list);
    ov_FldList_destroy(list);
    return kAnswered;
}

/* (form text ...) with count texts -> the text lookup answers, nil when they do not fit. */
template <int count, typename Lookup> int answerLookup(Lookup lookup) {
    LispArgs args;
    // All count texts are required. The lookup is called only when every one of them reads as a
    // text, and its result goes straight to answerText.
    Text texts[count];
    if (!args.matchTexts(texts, count))
        return ovcad::answerNil();
    return ovcad::answerText(lookup(texts));
}

} // namespace

int ov_Env_getIni_li(void) {
    return answerLookup<2>([](const Text* t) { return ov_Env_getIni(t[0].c_str(), t[1].c_str()); });
}

int ov_Env_getIniGroup_li(void) {
    LispArgs args;
    Text group;
    // A group name that does not read skips ov_Env_getIniGroup and hands a null list to
    // answerFields.
    return answerFields(args.matchText(group) ? ov_Env_getIniGroup(group.c_str()) : nullptr);
}

int ov_Env_setIni_li(void) {
    LispArgs args;
    Text names[2], value;
    if (!args.matchTexts(names, 2))
        return ovcad::answerNil();
    // The value is optional, and its result is ignored. A missing or non-text value leaves value
    // empty, so an empty text is written and a successful write still answers nil.
    args.matchText(value);
    return answerIniWrite(ov_Env_setIni(names[0].c_str(), names[1].c_str(), value.c_str()), value);
}

int ov_Env_getSes_li(void) {
    LispArgs args;
    Text name;
    // A call without arguments answers the list of all session variables. With an argument, that
    // argument must be a text name, or the form answers nil.
    if (!args.peek())
        return ovcad::answerStrList(ov_Env_getSesList());
    return ovcad::answerText(args.matchText(name) ? ov_Env_getSes(name.c_str()) : nullptr);
}

int ov_Env_setSes_li(void) {
    LispArgs args;
    Text name, value;
    // A first argument that is not a text is stepped over so that the second one still reads as
    // the value. The name then stays empty and is passed on as it is.
    if (!args.matchText(name))
        args.skip();
    args.matchText(value);
    ov_Env_setSes(name.c_str(), value.c_str());
    return answerValueSet(value);
}

int ov_Env_resetSes_li(void) {
    ov_Env_resetSes();
    return ovcad::answerNil();
}

int ov_Env_split_li(void) {
    LispArgs args;
    Text text;
    return ovcad::answerStrList(args.matchText(text) ? ov_Env_split(text.c_str()) : nullptr);
}

int ov_Env_parse_li(void) {
    LispArgs args;
    Text line;
    if (!args.matchText(line))
        return ovcad::answerNil();
    // Each buffer can hold the whole line plus its terminator, so neither part can overflow it.
    // The zero fill leaves a part empty when the parse writes nothing into it.
    std::vector<TCHAR> key(line.size() + 1, 0), value(line.size() + 1, 0);
    ov_Ini_parse(line.c_str(), key.data(), value.data());
    resbuf* chain = nullptr;
    // The answer is the list (key value). When either add fails, the part already built is
    // released and a null list is answered instead.
    if (!ov_Rb_addStrToList(&chain, key.data()) || !ov_Rb_addStrToList(&chain, value.data())) {
        ov_ResBuf_release(chain);
        chain = nullptr;
    }
    ov_Rb_returnList(chain);
    return kAnswered;
}

int ov_Env_expandStr_li(void) {
    /* whole: ov_Env_expandStr's rules (a reference replaced by ov_Env_expandVar, "%%" one
     * "%") without the cut of its static buffer */
    LispArgs args;
    Text text;
    if (!args.matchText(text))
        return ovcad::answerNil();
    Text expanded;
    // pos is an int because ov_Env_expandVar reads the reference at pos and moves pos through an
    // int pointer. The loop has no other step for a reference, so it relies on that call to move
    // pos on. For example, "a%%b" gives 'a', then one '%' (pos jumps from 1 to 3), then 'b', which
    // is "a%b".
    for (int pos = 0; static_cast<size_t>(pos) < text.size();) {
        if (text[pos] != _T('%')) {
            expanded += text[pos++];
        } else if (text[pos + 1] == _T('%')) {
            expanded += _T('%');
            pos += 2;
        } else {
            expanded += ov_Env_expandVar(text.c_str(), &pos);
        }
    }
    return ovcad::answerText(expanded.c_str());
}

int ov_Ini_get_li(void) {
    return answerLookup<3>(
        [](const Text* t) { return ov_Ini_get(t[0].c_str(), t[1].c_str(), t[2].c_str()); });
}

int ov_Ini_getAbsolute_li(void) {
    return answerLookup<3>(
        [](const Text* t) { return ov_Ini_getAbsolute(t[0].c_str(), t[1].c_str(), t[2].c_str()); });
}

int ov_Ini_set_li(void) {
    LispArgs args;
    Text names[3], value;
    if (!args.matchTexts(names, 3))
        return ovcad::answerNil();
    args.matchText(value);
    return answerIniWrite(
        ov_Ini_set(names[0].c_str(), names[1].c_str(), names[2].c_str(), value.c_str()), value);
}

int ov_Ini_getGroup_li(void) {
    LispArgs args;
    Text names[2];
    return answerFields(
        args.matchTexts(names, 2) ? ov_Ini_getGroup(names[0].c_str(), names[1].c_str()) : nullptr);
}

int ov_Ini_setGroup_li(void) {
    LispArgs args;
    Text names[2];
    if (!args.matchTexts(names, 2) || !args.peek() || args.peek()->restype != RTLB)
        return ovcad::answerNil();
    // The cursor is a separate copy because ov_FldList_fromRb moves it through the list. The check
    // above makes sure it starts on a list opening.
    resbuf* cursor = const_cast<resbuf*>(args.peek());
    ov_FldList* list = ov_FldList_fromRb(&cursor, 0);
    // A list that does not convert skips the write, and the form answers nil. The list is
    // destroyed in both cases.
    int written = list ? ov_Ini_setGroup(names[0].c_str(), names[1].c_str(), list, 0) : 0;
    ov_FldList_destroy(list);
    return ovcad::answerTest(written);
}

int ov_Ini_removeGroup_li(void) {
    LispArgs args;
    Text names[2];
    // Only a removal that answers exactly 1 gives T. Any other result, and names that do not read,
    // give nil.
    return ovcad::answerTest(args.matchTexts(names, 2) &&
                                     ov_Ini_removeGroup(names[0].c_str(), names[1].c_str()) == 1
                                 ? 1
                                 : 0);
}

int ov_Ini_viewCache_li(void) {
    // The cache calls take no arguments and answer nothing.
    ov_Ini_viewCache();
    return ovcad::answerVoid();
}

int ov_Ini_resetCache_li(void) {
    ov_Ini_resetCache();
    return ovcad::answerVoid();
}
