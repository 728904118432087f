/* Tests of the dialog generator and the ready-made boxes: the written dialog files against
 * golden files, the runner reading them, escaping, and boxes answered by a scripted user. */
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cad_test_util.h"
#include "dcl_host.h"
#include "os_answer.h"
#include "os_path.h"
#include "os_wholefile.h"
#include "ov_dlg.h"
#include "ov_dlgbox.h"
#include "ov_env.h"
#include "ov_error.h"
#include "ov_sys.h"

using cadtest::narrow;

namespace {

// Each test gets a fresh scratch folder mapped as drive X, the session temp setting pointing into
// it, and a cleared answerer and dialog host. As a result, generated files and transcripts never
// carry over from one test to the next.
struct Dialogs : cadtest::LispFixture {
    void SetUp() override {
        LispFixture::SetUp();
        // mkdtemp replaces the trailing X's of the template in place, so folder then holds the
        // real path.
        char folder[] = "/tmp/ov_dlg_XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        scratch = folder;
        ASSERT_TRUE(ov::os::setDriveRoot(_T('X'), folder));
        ov_Env_setSes(_T("OXTMP"), _T("X:\\Tmp"));
        ov::os::resetAnswerer();
        ov::dcl::resetDialogs();
    }
    // Undoes SetUp in reverse order and deletes the scratch folder with everything the generator
    // wrote.
    void TearDown() override {
        ov::dcl::resetDialogs();
        ov::os::resetAnswerer();
        std::filesystem::remove_all(scratch);
        LispFixture::TearDown();
    }
    std::string scratch;
    /* The dialog file the generator wrote last. */
    static std::string written() {
        // Reads back the file under the generator's temp name. A failed read returns an empty
        // string, which then fails any golden comparison.
        TCHAR path[512];
        ov_Sys_getTempName(path, OV_DLG_DCL_NAME, 1);
        std::string bytes;
        ov::os::readWholeFile(ov::os::nativePath(path), &bytes);
        return bytes;
    }
    static std::string golden(const std::string& name) {
        std::string bytes;
        // Golden files live under CAD_TEST_DATA. A missing file is reported with its name and
        // yields an empty string.
        EXPECT_TRUE(ov::os::readWholeFile(std::string(CAD_TEST_DATA) + "/" + name, &bytes)) << name;
        return bytes;
    }
    /* The last dialog the scripted user saw, as the runner rendered it. */
    static std::string lastDialog() {
        std::string text;
        // Later entries overwrite earlier ones, so the last dialog wins; the result is empty when
        // no dialog was seen.
        for (const ov::os::TranscriptEntry& entry : ov::os::transcript())
            if (entry.question.kind == _T("dialog"))
                text = narrow(entry.question.text);
        return text;
    }
    // Queues the scripted user's replies, which are consumed in order by the next dialogs.
    static void answer(std::initializer_list<const TCHAR*> lines) {
        for (const TCHAR* line : lines)
            ov::os::addAnswer(line);
    }
};

// The first call builds the chain and later calls append to it. Both return the head, and every
// item gets the same trailing flags.
ov_Dlg_dialog_item* item(ov_Dlg_dialog_item** chain, const TCHAR* kind, ov_StrList* keys,
                         ov_StrList* labels, ov_StrList* values, ov_Dlg_sizes_list* sizes,
                         int alignment = 6) {
    if (!*chain) {
        *chain = ov_Dlg_build_items_list(kind, keys, labels, values, sizes, nullptr, nullptr,
                                         nullptr, nullptr, alignment, 0, 0, 1, 0);
        return *chain;
    }
    ov_Dlg_ins_items_end(*chain, kind, keys, labels, values, sizes, nullptr, nullptr, nullptr,
                         nullptr, alignment, 0, 0, 1, 0);
    return *chain;
}

// Sizes come in pairs, one node per pair. A count of 0 gives a single zero node, and an odd count
// drops its last value (3 values make one node). A count of 0 for the flags list leaves the item
// enabled.
TEST_F(Dialogs, SizesAndFlagsListsFollowTheirCounts) {
    ov_Dlg_sizes_list* none = ov_Dlg_new_sizes_list(0);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->first, 0);
    EXPECT_EQ(none->next, nullptr);
    ov_Dlg_sizes_list* two = ov_Dlg_new_sizes_list(4, 1.0, 2.0, 3.0, 4.0);
    ASSERT_NE(two->next, nullptr);
    EXPECT_EQ(two->next->second, 4.0);
    EXPECT_EQ(two->next->next, nullptr);
    ov_Dlg_sizes_list* odd = ov_Dlg_new_sizes_list(3, 1.0, 2.0, 3.0);
    EXPECT_EQ(odd->next, nullptr);
    ov_Dlg_enabled_flags_list* flags = ov_Dlg_new_enabled_flags_list(0);
    EXPECT_EQ(flags->enabled, 1);
    /* an item owns what it is given and frees it */
    ov_Dlg_dialog_item* chain = ov_Dlg_build_items_list(
        nullptr, nullptr, nullptr, nullptr, none, nullptr, flags, nullptr, nullptr, 6, 0, 0, 1, 0);
    ov_Dlg_ins_items_end(chain, _T("spacer"), nullptr, nullptr, nullptr, two, nullptr, nullptr,
                         nullptr, nullptr, 6, 0, 0, 1, 0);
    ov_Dlg_ins_items_end(chain, _T("spacer"), nullptr, nullptr, nullptr, odd, nullptr, nullptr,
                         nullptr, nullptr, 6, 0, 0, 1, 0);
    // An item built with a null kind reads back as the empty kind.
    EXPECT_EQ(narrow(chain->kind), "");
    EXPECT_EQ(ov_Dlg_free_dialog_items(chain), 1);
}

// Covers escaping of backslashes, quotes and ampersands in labels and values. It also covers every
// value shape: popup index, slider range, single and multi list boxes, a radio row and a toggle.
TEST_F(Dialogs, TilesAreWrittenAsTheGoldenFileAndTheRunnerReadsIt) {
    ov_Dlg_dialog_item* chain = nullptr;
    item(&chain, _T("spacer"), nullptr, nullptr, nullptr, ov_Dlg_new_sizes_list(0));
    item(&chain, _T("spacer"), nullptr, nullptr, nullptr, ov_Dlg_new_sizes_list(2, 1.0, 0.0));
    item(&chain, _T("edit_box"), ov_StrList_create(_T("name"), nullptr),
         ov_StrList_create(_T("Pipe \\ \"A\" & B"), nullptr),
         ov_StrList_create(_T("C:\\p \"x\" & y"), nullptr), ov_Dlg_new_sizes_list(2, 20.0, 12.0),
         2);
    item(&chain, _T("popup_list"), ov_StrList_create(_T("size"), nullptr), nullptr,
         ov_StrList_create(_T("1"), _T("DN50"), _T("DN80"), nullptr),
         ov_Dlg_new_sizes_list(2, 0.0, 20.0));
    item(&chain, _T("slider"), ov_StrList_create(_T("level"), nullptr), nullptr,
         ov_StrList_create(_T("0"), _T("50"), _T("1"), _T("10"), nullptr),
         ov_Dlg_new_sizes_list(2, 0.0, 20.0));
    item(&chain, _T("list_box"), ov_StrList_create(_T("single"), nullptr), nullptr,
         ov_StrList_create(_T("-1"), _T("0"), _T("a"), _T("b"), nullptr),
         ov_Dlg_new_sizes_list(2, 4.0, 10.0));
    item(&chain, _T("list_box"), ov_StrList_create(_T("multi"), nullptr), nullptr,
         ov_StrList_create(_T("2"), _T("1"), _T("a"), _T("b"), _T("c"), nullptr),
         ov_Dlg_new_sizes_list(2, 4.0, 10.0));
    item(&chain, _T("boxed_radio_row"), ov_StrList_create(_T("r1"), _T("r2"), nullptr),
         ov_StrList_create(_T("Mode"), _T("One"), _T("Two"), nullptr),
         ov_StrList_create(_T("r2"), nullptr), ov_Dlg_new_sizes_list(0), 1);
    item(&chain, _T("toggle"), ov_StrList_create(_T("flag"), nullptr),
         ov_StrList_create(_T("Flag"), nullptr), ov_StrList_create(_T("1"), nullptr),
         ov_Dlg_new_sizes_list(0));
    item(&chain, _T("ok_cancel"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(ov_Dlg_gen_dlg(_T("Tiles & more"), _T("name"), chain, OV_DLG_DCL_NAME), 1);
    EXPECT_EQ(written(), golden("tiles.dcl"));

    // "select multi 0 2" picks entries 0 and 2 of the list keyed "multi".
    answer({_T("select multi 0 2"), _T("accept")});
    ov_Dlg_returns_list* out = nullptr;
    // Passing -1 for both positions makes the runner report 100, 100 as dia_x_pos and dia_y_pos.
    ASSERT_EQ(ov_Dlg_handle_dialog(&out, chain, OV_DLG_DCL_NAME, nullptr, nullptr, -1, -1), 1);
    ASSERT_NE(out, nullptr);
    std::string values;
    // Starts after the head node and checks only the key/value nodes, which come in chain order.
    for (ov_Dlg_returns_list* node = out->next; node; node = node->next)
        values += narrow(node->key) + "=" + narrow(node->value) + ";";
    // The edit box value comes back unescaped, the unselected single list gives an empty value,
    // and the radio row reports 0 or 1 per key. On a mismatch the whole transcript is printed.
    EXPECT_EQ(values, "name=C:\\p \"x\" & y;size=1;level=0;single=;multi=0 2;r1=0;r2=1;flag=1;"
                      "dia_x_pos=100;dia_y_pos=100;")
        << ov::os::toDisk(ov::os::transcriptText());
    ov_Dlg_free_returns_list(out);
    ov_Dlg_free_dialog_items(chain);
}

// Writes the same items through the single-tile writers into a file framed by hand. The result
// must be byte-identical to the generator's file, which with a null label and focus has exactly
// this head and end.
TEST_F(Dialogs, TileWritersWriteToTheirStreamWhatTheGeneratorWrites) {
    ov_Dlg_dialog_item* chain = nullptr;
    item(&chain, _T("boxed_radio_col"), ov_StrList_create(_T("a"), _T("b"), nullptr),
         ov_StrList_create(_T("Box & \"x\""), _T("One"), _T("Two"), nullptr),
         ov_StrList_create(_T("b"), nullptr), ov_Dlg_new_sizes_list(2, 0.0, 8.0), 1);
    ov_Dlg_ins_items_end(chain, _T("image_button"), ov_StrList_create(_T("i1"), _T("i2"), nullptr),
                         nullptr, nullptr, ov_Dlg_new_sizes_list(4, 2.0, 3.0, 4.0, 5.0), nullptr,
                         ov_Dlg_new_enabled_flags_list(2, 1, 0), nullptr, nullptr, 4, 1, 0, 1, 1);
    item(&chain, _T("c+"), nullptr, nullptr, nullptr, ov_Dlg_new_sizes_list(2, 0.0, 30.0), 2);
    item(&chain, _T("text_part"), ov_StrList_create(_T("t"), nullptr), nullptr,
         ov_StrList_create(_T("first \\ line"), _T("second"), nullptr), ov_Dlg_new_sizes_list(0));
    item(&chain, _T("c-"), nullptr, nullptr, nullptr, nullptr);
    item(&chain, _T("retirement_ok_button"), ov_StrList_create(_T("accept"), nullptr),
         ov_StrList_create(_T("&Go"), nullptr), nullptr, ov_Dlg_new_sizes_list(2, 0.0, 9.0));
    item(&chain, _T("ok_cancel"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(ov_Dlg_gen_dlg(nullptr, nullptr, chain, OV_DLG_DCL_NAME), 1);

    // Another module writes the same dialog into a file of its own.
    const std::string own = scratch + "/own.dcl";
    FILE* file = fopen(own.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    fputs("eda : dialog\n{", file);
    // The second item, the image button appended directly with its own enabled flags.
    const ov_Dlg_dialog_item* buttons = chain->next;
    EXPECT_EQ(ov_Dlg_dia_radio(file, _T("boxed_radio_col"), chain->keys, chain->labels, _T("b"),
                               8.0, 0, 0, 1, nullptr),
              1);
    EXPECT_EQ(ov_Dlg_dia_image_button(file, buttons->keys, nullptr, buttons->sizes, 1, 0, 1, 4,
                                      buttons->enabled),
              1);
    EXPECT_EQ(ov_Dlg_dia_row_col(file, _T("c+"), 0.0, 30.0, 0, 0, 2), 1);
    // The fourth item, the text_part (after the radio column, the image button and "c+").
    EXPECT_EQ(ov_Dlg_dia_paragraph(file, _T("text_part"), chain->next->next->next->keys,
                                   chain->next->next->next->values, nullptr, 0, 6),
              1);
    EXPECT_EQ(ov_Dlg_dia_row_col(file, _T("c-"), 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(
        ov_Dlg_dia_retire_button(file, _T("retirement_ok_button"), _T("accept"), _T("&Go"), 9.0),
        1);
    EXPECT_EQ(ov_Dlg_dia_ok(file, _T("ok_cancel")), 1);
    // A kind a writer does not serve writes nothing and answers 0.
    const long before = ftell(file);
    EXPECT_EQ(ov_Dlg_dia_ok(file, _T("boom; }")), 0);
    EXPECT_EQ(ov_Dlg_dia_row_col(file, _T("x+"), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(ov_Dlg_dia_radio(file, _T("radio"), nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr),
              0);
    EXPECT_EQ(ftell(file), before);
    fputs("}\n", file);
    fclose(file);
    std::string bytes;
    ASSERT_TRUE(ov::os::readWholeFile(own, &bytes));
    EXPECT_EQ(bytes, written());
    // In a label, "&" is doubled and quotes are backslash-escaped.
    EXPECT_NE(bytes.find("label = \"Box && \\\"x\\\"\";"), std::string::npos) << bytes;

    // A null file answers 0.
    EXPECT_EQ(ov_Dlg_dia_spacer(nullptr, 1, 1), 0);
    EXPECT_EQ(ov_Dlg_dia_hidden_ok(nullptr), 0);
    // The generator leaves nothing beside its file.
    TCHAR path[512];
    ov_Sys_getTempName(path, OV_DLG_DCL_NAME, 1);
    // Counts regular files in the generator's temp folder; only the dialog file itself may be
    // there.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(ov::os::nativePath(path)).parent_path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
    ov_Dlg_free_dialog_items(chain);
}

// Text that looks like dialog source is used as key, label and value, and as the title and focus.
// The runner must return it unchanged and must never render a tile built from it.
TEST_F(Dialogs, ValuesThatLookLikeDialogSourceStayText) {
    const TCHAR* hostile = _T("\"; } x : button { key = \"boom\"; }");
    ov_Dlg_dialog_item* chain = nullptr;
    item(&chain, _T("text"), ov_StrList_create(hostile, nullptr),
         ov_StrList_create(hostile, nullptr), ov_StrList_create(hostile, nullptr),
         ov_Dlg_new_sizes_list(0));
    item(&chain, _T("edit_box"), ov_StrList_create(_T("e"), nullptr), nullptr,
         ov_StrList_create(_T("\"; }"), nullptr), ov_Dlg_new_sizes_list(0));
    item(&chain, _T("toggle"), ov_StrList_create(_T("t\";"), nullptr), nullptr,
         ov_StrList_create(_T("1\"; }"), nullptr), ov_Dlg_new_sizes_list(0));
    item(&chain, _T("ok_only"), nullptr, nullptr, nullptr, nullptr);
    ASSERT_EQ(ov_Dlg_gen_dlg(_T("\"; }"), hostile, chain, OV_DLG_DCL_NAME), 1);
    answer({_T("accept")});
    ov_Dlg_returns_list* out = nullptr;
    // The edit box is the second returned pair, after the text tile's pair.
    ASSERT_EQ(ov_Dlg_handle_dialog(&out, chain, OV_DLG_DCL_NAME, nullptr, nullptr, 10, 20), 1);
    ASSERT_NE(out, nullptr);
    ASSERT_NE(out->next, nullptr);
    EXPECT_EQ(narrow(out->next->key), narrow(hostile));
    EXPECT_EQ(narrow(out->next->value), narrow(hostile));
    ASSERT_NE(out->next->next, nullptr);
    EXPECT_EQ(narrow(out->next->next->value), "\"; }");
    // A rendered "<boom>" would mean the injected button became a tile.
    EXPECT_EQ(lastDialog().find("<boom>"), std::string::npos) << lastDialog();
    EXPECT_NE(lastDialog().find("\"; }"), std::string::npos) << lastDialog();
    ov_Dlg_free_returns_list(out);
    ov_Dlg_free_dialog_items(chain);
}

// Cancel answers 0 and accept answers 1. ok_only with null lines answers 0, and no answer is
// queued for it.
TEST_F(Dialogs, AlertAndInformationBoxesMatchTheirGoldenFiles) {
    answer({_T("accept")});
    ov_Dlg_alert(_T("Short"), nullptr);
    EXPECT_EQ(written(), golden("alert.dcl"));
    EXPECT_NE(lastDialog().find("Short"), std::string::npos);

    ov_StrList* lines = ov_StrList_create(_T("Line one"), _T("Line two"), nullptr);
    answer({_T("cancel")});
    EXPECT_EQ(ov_Dlg_ok_cancel(_T("Title"), lines, nullptr, nullptr, 2), 0);
    EXPECT_EQ(written(), golden("ok_cancel.dcl"));
    answer({_T("accept")});
    EXPECT_EQ(ov_Dlg_ok_help(nullptr, lines, _T("Fine"), 1, _T("h.chm"), _T("7")), 1);
    EXPECT_EQ(written(), golden("ok_help.dcl"));
    EXPECT_EQ(ov_Dlg_ok_only(nullptr, nullptr, nullptr, 1), 0);
    ov_StrList_destroy(lines);
}

TEST_F(Dialogs, ListPickAnswersTheChosenItem) {
    ov_StrList* items = ov_StrList_create(_T("elbow"), _T("flange"), _T("tee"), nullptr);
    TCHAR text[OV_DLG_CHOICE_SIZE] = {0};
    int index = -1;
    // "select list 2" picks "tee", the third item counted from 0.
    answer({_T("select list 2"), _T("accept")});
    ASSERT_EQ(ov_Dlg_selectList(text, &index, _T("Components"), _T("Component:"), items, 6, 20, 1,
                                nullptr, nullptr, nullptr, nullptr),
              1);
    EXPECT_EQ(written(), golden("select_list.dcl"));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(narrow(text), "tee");
    answer({_T("cancel")});
    // A cancelled pick answers 0.
    EXPECT_EQ(ov_Dlg_selectList(text, &index, nullptr, nullptr, items, 0, 0, 6, nullptr, nullptr,
                                nullptr, nullptr),
              0);
    ov_StrList_destroy(items);
}

// Steps and closes with no box open must show nothing; status calls answer RTERROR while loading
// still answers 1. A second close after a real close answers RTERROR again.
TEST_F(Dialogs, StatusAndProgressBoxesActOnlyWhileOpen) {
    /* with no box open, steps, changes and closing do nothing */
    EXPECT_EQ(ov_Dlg_status_modify(0, _T("lost")), RTERROR);
    EXPECT_EQ(ov_Dlg_status_close(), RTERROR);
    EXPECT_EQ(ov_Dlg_loading(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(ov_Dlg_loading(-1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_TRUE(ov::os::transcript().empty());

    ASSERT_EQ(ov_Dlg_status_open(_T("Busy"), 0, _T("Reading the drawing"), nullptr), 1);
    EXPECT_EQ(ov_Dlg_status_modify(0, _T("pipe 12 of 40")), RTNORM);
    EXPECT_EQ(ov_Dlg_status_close(), RTNORM);
    EXPECT_EQ(ov_Dlg_status_close(), RTERROR);
    std::string shown = lastDialog();
    EXPECT_NE(shown.find("Reading the drawing"), std::string::npos) << shown;
    EXPECT_NE(shown.find("pipe 12 of 40"), std::string::npos) << shown;

    // A count of 5 opens the progress box, each 0 advances one step, and -1 closes it.
    ASSERT_EQ(
        ov_Dlg_loading(5, _T("Loading"), _T("Progress"), _T("Pipes"), nullptr, nullptr, 0, 0, 0),
        1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ov_Dlg_loading(0, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(ov_Dlg_loading(-1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_NE(lastDialog().find("Pipes"), std::string::npos) << lastDialog();
    size_t seen = ov::os::transcript().size();
    // Closing again adds no transcript entries.
    EXPECT_EQ(ov_Dlg_loading(-1, nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0), 1);
    EXPECT_EQ(ov::os::transcript().size(), seen);
}

/* The list as "a,b,c" ("<null>" for none). */
std::string joined(ov_StrList* list) {
    // A null result prints as "<null>", which stands for no selection.
    if (!list)
        return "<null>";
    std::string text;
    for (int i = 0; i < ov_StrList_length(list); ++i)
        text += (i ? "," : "") + narrow(ov_StrList_getNth(list, i));
    return text;
}

// Each case runs a fresh selection over the same items with "pipe" and "valve" preselected.
// Cancel, or ending with an empty selection, gives null.
TEST_F(Dialogs, MultipleSelectionMovesItemsBetweenTheLists) {
    ov_StrList* items =
        ov_StrList_create(_T("tee"), _T("elbow"), _T("pipe"), _T("flange"), nullptr);
    ov_StrList* pre = ov_StrList_create(_T("pipe"), _T("valve"), nullptr);
    struct Case {
        std::initializer_list<const TCHAR*> user;
        const char* result;
    } cases[] = {
        {{_T("accept")}, "pipe"}, /* "valve" is not an item */
        {{_T("select items 2"), _T("press add"), _T("accept")}, "flange,pipe"},
        {{_T("double items 0"), _T("accept")}, "pipe,tee"},
        {{_T("select selection 0"), _T("press subtract"), _T("accept")}, "<null>"},
        /* the former selection goes into the available order in sorted place */
        {{_T("press all"), _T("accept")}, "pipe,tee,elbow,flange"},
        {{_T("press clear"), _T("accept")}, "<null>"},
        {{_T("press all"), _T("cancel")}, "<null>"},
    };
    for (const Case& c : cases) {
        answer(c.user);
        ov_StrList* chosen = ov_DlgList_selectMultiple(items, pre, nullptr, nullptr, nullptr);
        EXPECT_EQ(joined(chosen), c.result) << narrow(ov::os::transcriptText());
        // Every scripted answer must have been consumed, so a dialog that ended early or never
        // opened shows up here.
        EXPECT_EQ(ov::os::remainingAnswers(), 0u);
        ov_StrList_destroy(chosen);
    }
    ov_StrList_destroy(pre);
    ov_StrList_destroy(items);
}

// Each case resets the answerer and the printed output, then runs the Lisp source. It checks the
// returned value, whether any dialog appeared, and the printed message.
TEST_F(Dialogs, LispFormsShowBoxesOnlyForArgumentsThatFit) {
    struct Case {
        const char* source;
        std::initializer_list<const TCHAR*> user;
        const char* value;
        bool shown;
        const char* printedText;
    } cases[] = {
        {"(ov_Dlg_ok_only \"Title\" (list \"a\" 7 \"b\"))", {_T("accept")}, "T", true, ""},
        {"(ov_Dlg_ok_only \"Title\")", {}, "nil", false, ""},
        {"(ov_Dlg_ok_cancel nil (list \"a\") nil nil \"C\")", {_T("cancel")}, "nil", true, ""},
        {"(ov_Dlg_ok_cancel nil (list \"a\") \"Yes\")", {}, "nil", false, ""},
        {"(ov_Dlg_ok_cancel_help nil (list \"a\") nil nil \"L\" \"h.chm\" \"3\")",
         {_T("accept")},
         "T",
         true,
         ""},
        {"(ov_Dlg_ok_help nil (list \"a\") nil \"L\" \"h.chm\")", {}, "nil", false, ""},
        {"(ov_Dlg_alert \"one\" 2 \"two\")", {_T("accept")}, "nil", true, ""},
        {"(ov_Dlg_alert)", {}, "nil", false, "Insufficient args, function needs alert string(s)"},
        {"(ov_Dlg_alert 1)", {}, "nil", false, "The argument must be a string"},
        {"(ov_DlgList_selectMultiple (list \"a\" \"b\" \"c\") (list \"c\"))",
         {_T("select items 0"), _T("press add"), _T("accept")},
         "(\"a\" \"c\")",
         true,
         ""},
        {"(ov_DlgList_selectMultiple (list \"a\"))", {}, "nil", false, ""},
        {"(ov_Dlg_getHelp \"h.chm\")",
         {},
         "",
         false,
         "Insufficient or incorrent arguments to ov_Dlg_help"},
        {"(ov_Dlg_showVersionInfo)",
         {},
         "",
         false,
         "Insufficient or incorrent arguments to ov_Dlg_showVersionInfo"},
        /* last, so that the check after the loop sees its box */
        {"(ov_Dlg_showVersionInfo \"\" \"Release 4.1\" \"Build 7\")", {_T("accept")}, "", true, ""},
    };
    for (const Case& c : cases) {
        ov::os::resetAnswerer();
        cadtest::printed().clear();
        answer(c.user);
        std::string value = run(c.source);
        // An empty expected value leaves the return unchecked, as for the version form, which
        // returns nothing.
        if (*c.value) {
            EXPECT_EQ(value, c.value) << c.source;
        }
        EXPECT_EQ(!ov::os::transcript().empty(), c.shown) << c.source;
        // An empty printedText is always found, so those cases check nothing here.
        EXPECT_NE(cadtest::printed().find(c.printedText), std::string::npos) << c.source;
    }
    // The last case's box must show its second text.
    EXPECT_NE(lastDialog().find("Build 7"), std::string::npos) << lastDialog();
}

TEST_F(Dialogs, QueuedErrorsWithTextShowInOkBoxes) {
    ov_Error_clearAll();
    // Code 6 has no row in the general group, so its entry has empty text and shows no box.
    ov_Error_submit(ov_ErrorGroupGeneral, 6, nullptr, nullptr); /* no text: no box */
    ov_Error_submit(ov_ErrorGroupGeneral, 12, _T("ov.chm"), _T("4"));
    answer({_T("accept")});
    ov_Error_outputAll(OV_ERROR_OUT_DIALOG);
    ov_Error_clearAll();
    std::vector<ov::os::TranscriptEntry> seen = ov::os::transcript();
    // Only the code-12 entry shows a box; its help file makes a help button ("<help>") appear.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(narrow(seen[0].question.caption), "Orvane Error");
    EXPECT_NE(narrow(seen[0].question.text).find("Invalid or missing parameter(s)"),
              std::string::npos);
    EXPECT_NE(narrow(seen[0].question.text).find("<help>"), std::string::npos);
}

} // namespace
