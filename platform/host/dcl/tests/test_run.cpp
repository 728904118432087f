/* Tests of running dialogs: a scripted user, the packets the actions receive, lists,
 * images, dialogs that are never started, and the closing rules. */
#include <vector>

#include "dcl_test.h"

namespace {

// One action call as the tests see it. The key is read back from the tile's attributes rather than
// from the packet, so tests can check which tile the runner reported. The point is only checked
// for the image button.
struct Seen {
    tstring key, value;
    int reason;
    void* clientData;
    long x, y;
};
// These are shared by every test and by the free callbacks, which cannot reach the fixture. SetUp
// clears both lists, so each test starts empty.
std::vector<Seen> seen;
std::vector<tstring> valuesAtAccept;
// The -2 start differs from both the host's placement (100) and any position a test passes. The
// tests can therefore tell that ads_done_positioned_dialog wrote back the point.
int pointX = -2, pointY = -2;

// The key buffer holds 64 TCHARs, and the same size is passed to the call. The packet's value,
// reason, client data and point are copied as they arrive.
void record(ads_callback_packet* p) {
    TCHAR key[64] = _T("?");
    ads_get_attr_string(p->tile, _T("key"), key, 64);
    seen.push_back({key, p->value, p->reason, p->client_data, p->x, p->y});
}

// Reads five tiles while the dialog is still open, then ends it. A test checking the values after
// the run would find the handle gone. For "mode" the value is the key of the chosen radio button;
// "b" is read directly, so it gives "1" or "0".
void acceptAndClose(ads_callback_packet* p) {
    record(p);
    for (const TCHAR* key : {_T("name"), _T("flag"), _T("mode"), _T("items"), _T("b")}) {
        TCHAR value[256];
        ads_get_tile(p->dialog, key, value, 256);
        valuesAtAccept.push_back(value);
    }
    // The host fills in the dialog's final position. For a dialog opened at (-1, -1) the tests
    // expect the host's (100, 100); for one opened at (30, 40) they expect those coordinates back.
    ads_done_positioned_dialog(p->dialog, DLGOK, &pointX, &pointY);
}

// One tile of each kind the scripted user can drive. Radio "a" starts chosen. The limits are what
// the tests probe: edit_limit 20 cuts a 25-character name, and max_value 50 rejects "slide level
// 51". The image button's 4x2 character size becomes 24x24 pixels.
const char* const sessionDcl = R"(
session : dialog { label = "Session";
    : edit_box { key = "name"; label = "Name:"; edit_limit = 20; }
    : toggle { key = "flag"; label = "Flag"; }
    : radio_row { key = "mode";
        : radio_button { key = "a"; label = "A"; value = "1"; }
        : radio_button { key = "b"; label = "B"; } }
    : list_box { key = "items"; multiple_select = true; allow_accept = true; }
    : image_button { key = "pick"; width = 4; height = 2; }
    : slider { key = "level"; max_value = 50; }
    : text { key = "status"; }
    ok_cancel;
}
)";

} // namespace

class Session : public DclTest {
protected:
    void SetUp() override {
        DclTest::SetUp();
        seen.clear();
        valuesAtAccept.clear();
        // Loaded anew for each test, so `id` is always a file holding only "session".
        id = load(writeDcl("session.dcl", sessionDcl));
    }

    /* Opens the session dialog with three list items and every action recording. */
    ads_hdlg openSession(int x = -1, int y = -1) {
        ads_hdlg d = nullptr;
        EXPECT_EQ(ads_new_positioned_dialog(_T("session"), id, NULLCB, x, y, &d), RTNORM);
        EXPECT_EQ(ads_start_list(d, _T("items"), LIST_NEW, 0), RTNORM);
        for (const TCHAR* item : {_T("elbow"), _T("flange"), _T("tee")})
            EXPECT_EQ(ads_add_list(item), RTNORM);
        EXPECT_EQ(ads_end_list(), RTNORM);
        for (const TCHAR* key : {_T("name"), _T("flag"), _T("mode"), _T("items"), _T("pick"),
                                 _T("level"), _T("cancel")})
            EXPECT_EQ(ads_action_tile(d, key, record), RTNORM);
        EXPECT_EQ(ads_action_tile(d, _T("accept"), acceptAndClose), RTNORM);
        EXPECT_EQ(ads_client_data_tile(d, _T("pick"), &clientData), RTNORM);
        return d;
    }

    int run(ads_hdlg d) {
        // The -7 sentinel shows whether ads_start_dialog wrote a status at all.
        int status = -7;
        EXPECT_EQ(ads_start_dialog(d, &status), RTNORM);
        return status;
    }

    int id = 0;
    int clientData = 0;
};

// Each answer is one command. The seven answers match the seven recorded calls and the seven
// transcript entries.
TEST_F(Session, ScriptedUserDrivesEveryKindOfTile) {
    ads_hdlg d = openSession();
    // "type name  pipe 1" has two blanks after the key. Only one is eaten as a separator, so the
    // typed value is " pipe 1".
    answers({_T("type name  pipe 1"), _T("press flag"), _T("press b"), _T("select items 0 2"),
             _T("press pick 5 7"), _T("drag level 30"), _T("ACCEPT")});
    EXPECT_EQ(run(d), DLGOK);
    struct Expected {
        const TCHAR* key;
        const TCHAR* value;
        int reason;
    } const expected[] = {
        {_T("name"), _T(" pipe 1"), CBR_LOST_FOCUS}, /* the rest of the line after one blank */
        {_T("flag"), _T("1"), CBR_SELECT},
        {_T("mode"), _T("b"), CBR_SELECT}, /* a button without action: its cluster's */
        {_T("items"), _T("0 2"), CBR_SELECT},
        {_T("pick"), _T(""), CBR_SELECT},
        {_T("level"), _T("30"), CBR_DRAG},
        {_T("accept"), _T(""), CBR_SELECT},
    };
    ASSERT_EQ(seen.size(), std::size(expected));
    for (size_t i = 0; i < seen.size(); i++) {
        EXPECT_EQ(seen[i].key, expected[i].key) << i;
        EXPECT_EQ(seen[i].value, expected[i].value) << i;
        EXPECT_EQ(seen[i].reason, expected[i].reason) << i;
    }
    // Only "pick" was given client data, so the edit box's packet carries null. The pick's point
    // (5, 7) comes from the "press pick 5 7" answer.
    EXPECT_EQ(seen[4].clientData, &clientData);
    EXPECT_EQ(seen[4].x, 5);
    EXPECT_EQ(seen[4].y, 7);
    EXPECT_EQ(seen[0].clientData, nullptr);
    std::vector<tstring> values = {_T(" pipe 1"), _T("1"), _T("b"), _T("0 2"), _T("1")};
    EXPECT_EQ(valuesAtAccept, values);
    EXPECT_EQ(pointX, 100); /* placed by the host */
    EXPECT_EQ(pointY, 100);
    /* The dialog is gone once it has run. */
    EXPECT_EQ(ads_set_tile(d, _T("name"), _T("x")), RTERROR);
    /* The user read the dialog before each answer. */
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    // Entry 4 is the question asked before "press pick". At that point items 0 and 2 are marked
    // with '*', and the list holds the focus from the previous answer.
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[0].question.kind, _T("dialog"));
    EXPECT_EQ(t[0].question.caption, _T("Session"));
    EXPECT_NE(t[4].question.text.find(_T("<items> list_box = \"0 2\" (multiple, focus)\n"
                                         "    0* elbow\n    1  flange\n    2* tee")),
              tstring::npos)
        << ov::os::toDisk(t[4].question.text);
}

// "items" has allow_accept, so a double click first calls the list's own action with
// CBR_DOUBLE_CLICK. The runner then presses the default tile, "accept", whose action closes at the
// position given here.
TEST_F(Session, DoubleClickOnAnAcceptingListPressesTheDefault) {
    ads_hdlg d = openSession(30, 40);
    answers({_T("double items 1")});
    EXPECT_EQ(run(d), DLGOK);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].reason, CBR_DOUBLE_CLICK);
    EXPECT_EQ(seen[0].value, _T("1"));
    EXPECT_EQ(seen[1].key, _T("accept"));
    EXPECT_EQ(pointX, 30);
    EXPECT_EQ(pointY, 40);
}

TEST_F(Session, TheCancelTileIsClosedAfterItsAction) {
    /* The cancel action only records; the runner ends the dialog after it. */
    ads_hdlg d = openSession();
    answers({_T("cancel")});
    EXPECT_EQ(run(d), DLGCANCEL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].key, _T("cancel"));

    /* Nobody answering is a cancel. */
    seen.clear();
    // With no answers queued, the default answer is used. Its effect is a cancel, so "cancel"
    // records once before the runner closes the dialog.
    EXPECT_EQ(run(openSession()), DLGCANCEL);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(ov::os::transcript().back().source, ov::os::AnswerSource::byDefault);
}

// Each bad answer adds a "dialog error" entry, and the dialog is asked again. Only "press pick 1"
// and "accept" reach actions. "press flag" is refused because the toggle is disabled, and "slide
// level 51" is refused because it lies above max_value 50.
TEST_F(Session, WrongCommandsAreReportedAndAskedAgain) {
    ads_hdlg d = openSession();
    ASSERT_EQ(ads_mode_tile(d, _T("flag"), MODE_DISABLE), RTNORM);
    answers({_T("press nothing"), _T("jump flag"), _T("press flag"), _T("type flag x"),
             _T("select items 3"), _T("select items"), _T("slide level 51"), _T("press pick 1"),
             _T("accept")});
    EXPECT_EQ(run(d), DLGOK);
    std::vector<tstring> problems;
    for (const ov::os::TranscriptEntry& e : ov::os::transcript())
        if (e.question.kind == _T("dialog error"))
            problems.push_back(e.question.text);
    std::vector<tstring> expected = {
        _T("no tile with the key \"nothing\""),
        _T("unknown command \"jump\" (press, click, check, uncheck, type, select, double, slide, ")
        _T("drag, OK, accept, cancel)"),
        _T("the tile \"flag\" is disabled"),
        _T("cannot type the toggle \"flag\""),
        _T("no position 3 in the list \"items\""),
        _T("name one or more positions"),
        _T("give one whole number from 0 to 50"),
    };
    EXPECT_EQ(problems, expected);
    /* "press pick 1" is a press without a point. */
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].key, _T("pick"));
    // With a null handle, the fixture's tile helper yields "<error>".
    EXPECT_EQ(tile(nullptr, _T("flag")), _T("<error>"));
}

// The answers the other dialogs take: OK, a tile clicked by its key or its label, toggles
// checked and unchecked (one already so is left alone).
TEST_F(Session, TilesAreClickedAndCheckedByKeyOrLabel) {
    struct Case {
        std::vector<tstring> answers;
        int status;
        tstring told; // key=value of each action called, in order
    } const cases[] = {
        {{_T("check Flag"), _T("check flag"), _T("uncheck FLAG"), _T("click b"), _T("OK")},
         DLGOK,
         _T("flag=1 flag=0 mode=b accept= ")},
        {{_T("click Flag"), _T("click OK")}, DLGOK, _T("flag=1 accept= ")},
        {{_T("click Cancel")}, DLGCANCEL, _T("cancel= ")},
        {{_T("check Nothing Here"), _T("uncheck a"), _T("cancel")}, DLGCANCEL, _T("cancel= ")},
    };
    for (const Case& c : cases) {
        seen.clear();
        ads_hdlg d = openSession();
        // Answers are queued one at a time here; queueing them this way has the same effect as
        // answers().
        for (const tstring& answer : c.answers)
            ov::os::addAnswer(answer);
        EXPECT_EQ(run(d), c.status) << ov::os::toDisk(c.answers.front());
        tstring told;
        for (const Seen& s : seen)
            told += s.key + _T("=") + s.value + _T(" ");
        EXPECT_EQ(told, c.told) << ov::os::toDisk(c.answers.front());
    }
    std::vector<tstring> problems;
    for (const ov::os::TranscriptEntry& e : ov::os::transcript())
        if (e.question.kind == _T("dialog error"))
            problems.push_back(e.question.text);
    // The first two cases raise no error. "check Nothing Here" fails on key and label alike, and a
    // radio button cannot be unchecked; both are followed by a cancel.
    EXPECT_EQ(problems, (std::vector<tstring>{_T("no tile with the key or label \"Nothing Here\""),
                                              _T("cannot uncheck the radio_button \"a\"")}));
}

TEST_F(Session, TilesWithoutActionsEndTheDialogAsTheHostDoes) {
    for (auto c : {std::make_pair(_T("accept"), DLGOK), std::make_pair(_T("cancel"), DLGCANCEL),
                   std::make_pair(_T("press accept"), DLGOK),
                   std::make_pair(_T("press cancel"), DLGCANCEL)}) {
        // open() registers no actions here. "accept" and "cancel", typed or pressed, end the
        // dialog with DLGOK or DLGCANCEL, while "press flag" only changes the toggle.
        ads_hdlg d = open(id, _T("session"));
        answers({_T("press flag"), c.first});
        EXPECT_EQ(run(d), c.second) << ov::os::toDisk(c.first);
    }
    /* A dialog without any cancel tile is closed by cancel. */
    int other = load(writeDcl("plain.dcl", "plain : dialog { : button { key = \"b\"; } }"));
    answers({_T("press b"), _T("accept"), _T("cancel")});
    EXPECT_EQ(run(open(other, _T("plain"))), DLGCANCEL);
    // The four loop runs answer twice each, giving entries 0 to 7. The plain dialog adds "press b"
    // (8), "accept" (9), its error (10) and "cancel" (11). Pressing "b", a button without an
    // action, leaves the dialog open.
    EXPECT_EQ(ov::os::transcript().size(), 12u);
    EXPECT_EQ(ov::os::transcript()[10].question.text, _T("the dialog has no default tile"));
}

TEST_F(Session, TheDefaultActionServesTilesWithoutTheirOwn) {
    // record is the dialog's default action; it is called for every tile without one of its own.
    // Only "accept" gets its own action, and the final "accept" answer is never consumed because
    // cancel ends the run first.
    ads_hdlg d = open(id, _T("session"), record);
    ASSERT_EQ(ads_action_tile(d, _T("accept"), acceptAndClose), RTNORM);
    answers({_T("press flag"), _T("press a"), _T("cancel"), _T("accept")});
    /* cancel reaches the default action, and is then closed by the runner. */
    EXPECT_EQ(run(d), DLGCANCEL);
    ASSERT_EQ(seen.size(), 3u);
    // "press a" reaches the default action with the button's own key and value "1", since the
    // "mode" cluster has no action.
    EXPECT_EQ(seen[1].key, _T("a"));
    EXPECT_EQ(seen[1].value, _T("1"));
    EXPECT_EQ(seen[2].key, _T("cancel"));
}

TEST_F(Session, ListsAreChangedAsTheApplicationSays) {
    ads_hdlg d = openSession();
    // With three items, 7 is out of range, and the parse stops at "x". The positions read before
    // "x" are kept in the order given.
    EXPECT_EQ(ads_set_tile(d, _T("items"), _T("2 0 7 x")), RTNORM);
    EXPECT_EQ(tile(d, _T("items")), _T("2 0")); /* out of range and junk dropped */
    EXPECT_EQ(ads_start_list(d, _T("items"), LIST_APPEND, 0), RTNORM);
    EXPECT_EQ(ads_add_list(_T("valve")), RTNORM);
    EXPECT_EQ(ads_end_list(), RTNORM);
    // LIST_CHANGE at 3 replaces the "valve" just appended. A second item would run past the end,
    // so it fails.
    EXPECT_EQ(ads_start_list(d, _T("items"), LIST_CHANGE, 3), RTNORM);
    EXPECT_EQ(ads_add_list(_T("VALVE")), RTNORM);
    EXPECT_EQ(ads_add_list(_T("past the end")), RTERROR);
    EXPECT_EQ(ads_end_list(), RTNORM);
    EXPECT_EQ(ads_end_list(), RTERROR);
    EXPECT_EQ(ads_add_list(_T("no list")), RTERROR);
    // Only positions 0 to 3 exist, so changing at 4 fails. An edit box has no list, so starting
    // one on it fails.
    EXPECT_EQ(ads_start_list(d, _T("items"), LIST_CHANGE, 4), RTERROR);
    EXPECT_EQ(ads_start_list(d, _T("name"), LIST_NEW, 0), RTERROR);
    EXPECT_TRUE(ov::dcl::renderDialog(d).find(_T("    3  VALVE")) != tstring::npos);
    // Changing or appending items leaves the selection alone. LIST_NEW clears it as soon as the
    // list is started, before ads_end_list.
    EXPECT_EQ(tile(d, _T("items")), _T("2 0"));
    EXPECT_EQ(ads_start_list(d, _T("items"), LIST_NEW, 0), RTNORM);
    EXPECT_EQ(tile(d, _T("items")), _T(""));
    EXPECT_EQ(ads_end_list(), RTNORM);

    /* A single list keeps one position; edit boxes keep their limit. */
    int other = load(writeDcl("single.dcl", "single : dialog { : list_box { key = \"l\"; "
                                            "list = \"a\\nb\\nc\"; } : popup_list { key = \"p\"; "
                                            "list = \"x\\ny\"; } }"));
    ads_hdlg s = open(other, _T("single"));
    EXPECT_EQ(ads_set_tile(s, _T("l"), _T("2 1")), RTNORM);
    // Without multiple_select, only the first valid position of "2 1" is kept.
    EXPECT_EQ(tile(s, _T("l")), _T("2"));
    EXPECT_EQ(ads_set_tile(s, _T("p"), _T("1")), RTNORM);
    EXPECT_EQ(tile(s, _T("p")), _T("1"));
    answers({_T("select l 0 1"), _T("select p 1"), _T("cancel")});
    run(s);
    // Entry 0 is "select l 0 1"; the error it raises follows as entry 1.
    EXPECT_EQ(ov::os::transcript()[1].question.text, _T("name one position"));
    EXPECT_EQ(ads_set_tile(d, _T("name"), _T("0123456789012345678901234")), RTNORM);
    EXPECT_EQ(tile(d, _T("name")), _T("01234567890123456789"));
}

TEST_F(Session, ADialogNeverStartedIsShownUntilItIsEnded) {
    /* As a status box: created, changed, drawn into and ended from outside any action. */
    ads_hdlg d = openSession();
    EXPECT_EQ(ads_set_tile(d, _T("status"), _T("Reading tables...")), RTNORM);
    EXPECT_EQ(ads_start_image(d, _T("pick")), RTNORM);
    short cx = 0, cy = 0;
    EXPECT_EQ(ads_dimensions_tile(d, _T("pick"), &cx, &cy), RTNORM);
    EXPECT_EQ(ads_fill_image(3, 3, 4, 4, 1), RTNORM);
    // A fill over the whole image replaces the earlier fill inside it. The rendering later shows
    // no 3,3 fill.
    EXPECT_EQ(ads_fill_image(0, 0, cx, cy, -15), RTNORM); /* covers the first */
    EXPECT_EQ(ads_slide_image(0, 0, cx, cy, _T("velko.sld")), RTNORM);
    EXPECT_EQ(ads_fill_image(0, 0, 12, cy, 5), RTNORM);
    EXPECT_EQ(ads_end_image(), RTNORM);
    // Drawing needs an image started. A toggle cannot take one.
    EXPECT_EQ(ads_fill_image(0, 0, 1, 1, 5), RTERROR);
    EXPECT_EQ(ads_start_image(d, _T("flag")), RTERROR);
    // Nothing has been asked, because the dialog was never started.
    EXPECT_EQ(ov::os::transcript().size(), 0u);

    int x = 0, y = 0;
    // Ending a dialog that was never started shows it once, as one "dialog" transcript entry, with
    // the host's placement.
    EXPECT_EQ(ads_done_positioned_dialog(d, DLGOK, &x, &y), RTNORM);
    EXPECT_EQ(x, 100);
    std::vector<ov::os::TranscriptEntry> t = ov::os::transcript();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].question.kind, _T("dialog"));
    EXPECT_NE(t[0].question.text.find(_T("<status> \"Reading tables...\"")), tstring::npos);
    // 4x2 characters become 24x24 pixels at 6 by 12 pixels each. The drawing commands are listed
    // in order, after the covered fill is dropped.
    EXPECT_NE(t[0].question.text.find(_T("<pick> image_button 24x24: fill 0,0 24x24 colour -15; "
                                         "slide velko.sld 0,0 24x24; fill 0,0 12x24 colour 5")),
              tstring::npos)
        << ov::os::toDisk(t[0].question.text);
    /* Its handle is gone, and nothing was asked. */
    EXPECT_EQ(ads_done_dialog(d, DLGOK), RTERROR);
    int status;
    EXPECT_EQ(ads_start_dialog(d, &status), RTERROR);
    EXPECT_EQ(ov::dcl::renderDialog(d), _T(""));
}

namespace {

int nestedStatus = -1;

// Expects client_data to be a DCL file path. It opens a "session" dialog there with no actions and
// runs it from inside the outer action, keeping its status. It then unloads the file; the return
// codes are ignored.
void openNested(ads_callback_packet* p) {
    record(p);
    int file = 0;
    ads_hdlg inner = nullptr;
    ads_load_dialog(static_cast<const TCHAR*>(p->client_data), &file);
    ads_new_dialog(_T("session"), file, NULLCB, &inner);
    ads_start_dialog(inner, &nestedStatus);
    ads_unload_dialog(file);
}

} // namespace

TEST_F(Session, AnActionMayRunAnotherDialog) {
    ads_hdlg d = openSession();
    // Rewrites the same file so the nested load has a path to read.
    tstring path = writeDcl("session.dcl", sessionDcl);
    ASSERT_EQ(ads_action_tile(d, _T("pick"), openNested), RTNORM);
    ASSERT_EQ(ads_client_data_tile(d, _T("pick"), const_cast<TCHAR*>(path.c_str())), RTNORM);
    // "press flag" and the first "accept" are answered by the inner dialog. The outer dialog
    // resumes with "type name outer".
    answers(
        {_T("press pick"), _T("press flag"), _T("accept"), _T("type name outer"), _T("accept")});
    EXPECT_EQ(run(d), DLGOK);
    EXPECT_EQ(nestedStatus, DLGOK);
    // Only the outer accept runs acceptAndClose, since the inner dialog has no actions, so exactly
    // five values are taken.
    ASSERT_EQ(valuesAtAccept.size(), 5u);
    EXPECT_EQ(valuesAtAccept[0], _T("outer"));
    EXPECT_EQ(valuesAtAccept[1], _T("0")); /* the inner dialog's toggle was its own */
}

TEST_F(Session, APersonAtTheTerminalReadsTheDialogAndAnswers) {
    FILE* in = tmpfile();
    FILE* out = tmpfile();
    ASSERT_TRUE(in && out);
    // The terminal is read line by line. The first line checks the toggle.
    fputs("press flag\n\n", in); /* an empty line presses the default button, OK */
    rewind(in);
    ov::os::setTerminal(in, out);
    EXPECT_EQ(run(openSession()), DLGOK);
    ov::os::setTerminal(nullptr, nullptr);
    rewind(out);
    std::string shown;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, out))
        shown += buffer;
    fclose(in);
    fclose(out);
    // The shown text starts with the caption, then a heading, then one line per tile with its
    // current value. The prompt names the default button.
    EXPECT_NE(shown.find("Session\n== Session ==\n<name> edit_box \"Name:\" = \"\"\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("<flag> toggle \"Flag\" = \"1\""), std::string::npos);
    EXPECT_NE(shown.find("(default OK)? "), std::string::npos) << shown;
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].key, _T("accept"));
}
