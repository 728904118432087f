/* Tests of message translation through the configuration server's message translator: the
 * decision the first message of a process makes from "ov.ini", translated message lists and
 * keyword lists, the language's separator and locale. The decision holds for the whole
 * process, so every case runs in a child process of its own. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "alloc_fault.h"
#include "child_process.h"
#include "os_env.h"
#include "os_msgbox.h"
#include "os_text.h"
#include "ov_diag.h"
#include "ov_file.h"
#include "ov_ini.h"
#include "ov_msg.h"
#include "ovhost_run.h"
#include "server_fixture.h"

using ov::os::toDisk;
using ov::os::tstring;

/* The table's translation of TOOL_216 and its debug-language form. */
static const char* kGermanTable = "# key\tEnglish\ttranslation\n"
                                  "TOOL_216\t\tSpeicher nicht zuteilbar\n"
                                  "KW_1\t\tJa,Nein\n"
                                  "KW_2\t\tJa\n"
                                  "KW_3\t\tJaNein\n"
                                  "KW_4\t\tJa;Nein\n"
                                  "KEEP_1\t\t^Behalten\n"
                                  "DBCols\tName\tBezeichnung\n"
                                  "SEP\t\t;\n";
// A debug-language table answers with the key in brackets in front of the English text.
static const char* kDebugTable = "TOOL_216\t\t[TOOL_216] Unable to allocate\n";

class Translation : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        ov::outside::setCfgDir(L"X:\\cfg\\");
        ov::outside::setMessageTable(L"X:\\messages.txt");
    }
    /* Writes ov.ini with the lines of its GENERAL group, and the translator's table. */
    void configure(const std::string& general, const std::string& table) {
        writeFile("cfg/ov.ini", "[GENERAL]\n" + general);
        writeFile("messages.txt", table);
    }
};

/* The configuration-server library's own factory, which every library serving classes
 * exports (os_com.h). */
extern "C" HRESULT ov_CreateComObject(REFCLSID clsid, REFIID iid, void** object);

/* A server whose message translator is missing while its ini service is there. */
class ServerWithoutTranslator : public ov::os::ComObject<ICfgServer> {
public:
    // The real server comes from the library's own factory; every call is forwarded to it except
    // get_Translator.
    ServerWithoutTranslator() {
        ov_CreateComObject(CLSID_CfgServer, ICfgServer::iid, reinterpret_cast<void**>(&real));
    }
    ~ServerWithoutTranslator() override { real->Release(); }
    HRESULT get_CfgDir(BSTR* folder) override { return real->get_CfgDir(folder); }
    HRESULT put_ApplicationGroup(BSTR group) override { return real->put_ApplicationGroup(group); }
    HRESULT get_ApplicationGroup(BSTR* group) override { return real->get_ApplicationGroup(group); }
    HRESULT get_BaseSectionName(BSTR* name) override { return real->get_BaseSectionName(name); }
    // Success is reported with no translator, so the caller has to deal with a NULL translator
    // rather than an error code.
    HRESULT get_Translator(IMsgTranslator** translator) override {
        *translator = NULL;
        return S_OK;
    }
    HRESULT get_IniService(IIniService** service) override { return real->get_IniService(service); }
    HRESULT get_FileService(IFileService** service) override {
        return real->get_FileService(service);
    }

private:
    // The server reference owned by this object, released in the destructor.
    ICfgServer* real = NULL;
};

static std::string msg(const char* text, const char* key, int format) {
    return toDisk(ov_Msg(text, key, format));
}

// English, in any case and with a suffix, is never translated, and without a LANGUAGE setting
// nothing is translated either. LANGUAGE_DEBUG set to 1 or yes uses the table even for English,
// while 0 does not. An empty table falls back to the English text laid out by the format.
TEST_F(Translation, OneKeyUntranslatedTranslatedAndInTheDebugLanguage) {
    const std::string untranslated = "Unable to allocate\n";
    struct Case {
        const char* general;
        const char* table;
        int format;
        std::string expected;
    } cases[] = {
        {"", kGermanTable, 5, untranslated}, /* no language: never translated */
        {"LANGUAGE=English\n", kGermanTable, 5, untranslated},
        {"LANGUAGE=english (UK)\n", kGermanTable, 5, untranslated},
        /* the translator lays its answer out; nothing is added to it here */
        {"LANGUAGE=German\n", kGermanTable, 5, "Speicher nicht zuteilbar\n"},
        {"LANGUAGE=German\n", kGermanTable, 7, "\nSpeicher nicht zuteilbar\n"},
        {"LANGUAGE=German\n", kGermanTable, 0, "Speicher nicht zuteilbar"},
        {"LANGUAGE=German\n", kDebugTable, 5, "[TOOL_216] Unable to allocate\n"},
        {"LANGUAGE=German\n", "", 5, untranslated}, /* no answer: the default, laid out */
        {"LANGUAGE=English\nLANGUAGE_DEBUG=1\n", kDebugTable, 5, "[TOOL_216] Unable to allocate\n"},
        {"LANGUAGE_DEBUG=yes\n", kDebugTable, 5, "[TOOL_216] Unable to allocate\n"},
        {"LANGUAGE=English\nLANGUAGE_DEBUG=0\n", kDebugTable, 5, untranslated},
    };
    // Every case writes its configuration first and runs in a fresh child, so each one makes the
    // first-message decision anew.
    for (const Case& c : cases) {
        configure(c.general, c.table);
        EXPECT_EQ(inChildProcess([&] { return msg("Unable to allocate", "TOOL_216", c.format); }),
                  c.expected)
            << c.general << " format " << c.format;
    }
}

// After the first, English message, the ini is changed and its cache reset. ov_Env_getIni then
// reads German, but the message stays untranslated because the decision was already made.
TEST_F(Translation, TheFirstMessageDecidesForTheProcess) {
    configure("LANGUAGE=English\n", kGermanTable);
    std::string results = inChildProcess([&] {
        std::string first = msg("Unable to allocate", "TOOL_216", 1);
        configure("LANGUAGE=German\n", kGermanTable);
        ov_Ini_resetCache();
        return first + "|" + toDisk(ov_Env_getIni(_T("GENERAL"), _T("LANGUAGE"))) + "|" +
               msg("Unable to allocate", "TOOL_216", 1);
    });
    EXPECT_EQ(results, "Unable to allocate|German|Unable to allocate");
}

// The replacement server hands out no translator. Both messages fall back to the English text, and
// the transcript must hold exactly one message box: the translator error, with an exclamation icon
// and an OK button.
TEST_F(Translation, AMissingTranslatorIsReportedOnce) {
    configure("LANGUAGE=German\n", kGermanTable);
    std::string results = inChildProcess([&] {
        ov::os::registerComClass(CLSID_CfgServer, ov::os::createComObject<ServerWithoutTranslator>);
        ov_Global_destroyData();
        std::string texts = msg("Unable to allocate", "TOOL_216", 1) + "|" +
                            msg("Unable to allocate", "TOOL_216", 1) + "|";
        std::string boxes;
        for (const ov::os::TranscriptEntry& entry : ov::os::transcript())
            boxes += toDisk(entry.question.kind) + ";" + toDisk(entry.question.caption) + ";" +
                     toDisk(entry.question.text) + ";" + std::to_string(entry.question.style) +
                     "\n";
        return texts + boxes;
    });
    EXPECT_EQ(results, "Unable to allocate|Unable to allocate|message;Message Translator Error;"
                       "Unable to create an instance of the Message Translator.\nMake sure this "
                       "component (OXApplication2.dll) is installed and registered correctly.;" +
                           std::to_string(MB_ICONEXCLAMATION | MB_OK) + "\n");
}

// With the server gone, the text falls back to English. Once the server returns, the text is
// translated again, and no message box is ever shown.
TEST_F(Translation, ATranslatorGoneLaterGivesDefaultsWithoutABox) {
    configure("LANGUAGE=German\n", kGermanTable);
    std::string results = inChildProcess([&] {
        std::string first = msg("Unable to allocate", "TOOL_216", 1);
        withServer(false);
        std::string gone = msg("Unable to allocate", "TOOL_216", 1);
        withServer(true);
        std::string back = msg("Unable to allocate", "TOOL_216", 1);
        return first + "|" + gone + "|" + back + "|" + std::to_string(ov::os::transcript().size());
    });
    EXPECT_EQ(results, "Speicher nicht zuteilbar|Unable to allocate|Speicher nicht zuteilbar|0");
}

// The one armed failure hits the connection's allocation, yet the file check still returns 1. The
// failure text uses the translated start and the pointer-based size: with 8-byte pointers, 8 * 4 =
// 32 bytes.
TEST_F(Translation, AnAllocationFailingOnTheWayToTheServerIsReportedTranslated) {
    configure("LANGUAGE=German\n", kGermanTable);
    writeFile("a.txt", "x");
    std::string results = inChildProcess([&] {
        /* the connection's own allocation fails; its failure message is the first message,
         * which connects to read the language settings and keeps that connection */
        alloc_fault::failAllocation(1);
        int exists = ov_File_exists(_T("X:\\a.txt"));
        return std::to_string(exists) + "|" + toDisk(ov_Memory_failureText());
    });
    EXPECT_EQ(results, "1|Speicher nicht zuteilbar " + std::to_string(sizeof(void*) * 4) +
                           " bytes of memory");
}

// KW_2 is translated to Ja. A translation that starts with '^' keeps the default "Keep", an empty
// key keeps the text, and an unknown key keeps the default with format 2's space.
TEST_F(Translation, MessageListsPaddedTextsAndColumnCaptions) {
    configure("LANGUAGE=German\n", kGermanTable);
    std::string results = inChildProcess([&] {
        ov_MsgList* list = ov_Msg_mlt(_T("yes"), _T("Yes"), _T("KW_2"), 1,          /* translated */
                                      _T("keep"), _T("Keep"), _T("KEEP_1"), 1,      /* '^' */
                                      _T("plain"), _T("Plain"), _T(""), 1,          /* no key */
                                      _T("new"), _T("Unknown"), _T("NO_SUCH_1"), 2, /* default */
                                      (const TCHAR*)NULL);
        std::string found;
        for (const TCHAR* id : {_T("yes"), _T("keep"), _T("plain"), _T("new")})
            found += toDisk(ov_Msg_find(list, id)) + "|";
        ov_MsgList_destroy(list);

        // A width of 6 pads the translation "Ja" to six characters once ov_Msg_multiple fills the
        // list.
        ov_MsgList* wide = ov_LnkList_create(NULL);
        ov_LnkList_insEnd(wide, ov_MsgNode_create(_T("w"), _T("Yes"), _T("KW_2"), 1, 6));
        ov_Msg_multiple(wide);
        found += toDisk(ov_Msg_find(wide, _T("w"))) + "|";
        ov_MsgList_destroy(wide);

        // pad with width 5 also pads the translation. "Name" is found through the table's DBCols
        // line, where it becomes Bezeichnung, while "Size" is not in the table and keeps the
        // format's space.
        return found + toDisk(ov_Msg_pad(_T("Yes"), _T("KW_2"), 1, 5)) + "|" +
               toDisk(ov_MsgDBCols(_T("Name"), 1)) + "|" + toDisk(ov_MsgDBCols(_T("Size"), 2));
    });
    EXPECT_EQ(results, "Ja|Keep|Plain|Unknown |Ja    |Ja   |Bezeichnung|Size ");
}

/* "word=translation;..." of a keyword list (destroyed), or "NULL". */
static std::string pairs(ov_MsgKeyWordList* list) {
    // A NULL list prints as "NULL", so that case can be told apart from an empty list, which
    // prints as "".
    if (!list)
        return "NULL";
    std::string text;
    for (int more = ov_LnkList_start(list); more; more = ov_LnkList_next(list)) {
        ov_MsgKeyWordNode* node = static_cast<ov_MsgKeyWordNode*>(ov_LnkList_getCurr(list));
        text += toDisk(node->word) + "=" + toDisk(node->translation) + ";";
    }
    ov_MsgKeyWordList_destroy(list);
    return text;
}

// Words are paired with the comma-separated translation only as far as both lists reach. A
// translation without a comma gives an empty list, and ';' separates only when a separator table
// exists for the language.
TEST_F(Translation, KeywordListsPairTheWordsWithTheirTranslation) {
    struct Case {
        const char* keywords;
        const char* key;
        bool separatorTable;
        std::string expected;
    } cases[] = {
        {"Yes, No", "KW_1", false, "Yes=Ja;No=Nein;"},
        {"Yes,No", "KW_3", false, ""}, /* no comma in the translation: an empty list */
        {"Yes", "KW_2", false, "Yes=Ja;"},
        {"Yes,No,Maybe", "KW_1", false, "Yes=Ja;No=Nein;"}, /* pairs as far as both exist */
        {"Yes,No", "NO_SUCH_1", false, "Yes=Yes;No=No;"},   /* untranslated */
        {"Yes,No", "KW_4", false, ""},                      /* ';' is no separator... */
        {"Yes,No", "KW_4", true, "Yes=Ja;No=Nein;"},        /* ...unless the language says so */
        {",", "KW_1", false, "NULL"},                       /* no words */
    };
    for (const Case& c : cases) {
        // OX points at X:\net\. Creating an empty SEP_German.dbf under Language is enough to make
        // ';' the separator for KW_4.
        configure("LANGUAGE=German\nOX=X:\\net\\\n", kGermanTable);
        if (c.separatorTable)
            writeFile("net/Language/SEP_German.dbf", "");
        tstring keywords = ov::os::fromCodePage(c.keywords), key = ov::os::fromCodePage(c.key);
        EXPECT_EQ(inChildProcess(
                      [&] { return pairs(ov_Msg_getKeyWordList(keywords.c_str(), key.c_str())); }),
                  c.expected)
            << c.keywords << " " << c.key;
    }
}

// Expected: collation, monetary values and the monetary decimal point follow the language's
// locale, while LC_NUMERIC stays "C", so both printf and strtod keep '.'. An unknown locale leaves
// everything "C", with an empty monetary decimal point.
TEST_F(Translation, TheLanguageLocaleLeavesTheNumberFormatAlone) {
    /* A German locale built into the scratch folder, where the C library finds it through
     * LOCPATH: its decimal point is ','. */
    std::string locales = scratch + "/locales";
    std::filesystem::create_directories(locales);
    int status = -1;
    const std::string said =
        ovtest::outputOf("localedef", {"-i", "de_DE", "-f", "UTF-8", locales + "/de_DE.UTF-8"},
                         &status, ovtest::Streams::withErrors);
    ASSERT_EQ(status, 0) << "localedef could not build de_DE.UTF-8: " << said;
    struct Case {
        const char* locale;
        std::string expected;
    } cases[] = {
        {"de_DE.UTF-8", "de_DE.UTF-8|de_DE.UTF-8|,|C|.|2.50|2.5"},
        {"Klingon_Empire.1252", "C|C||C|.|2.50|2.5"}, /* no such locale: nothing changes */
    };
    for (const Case& c : cases) {
        configure(std::string("LANGUAGE=German\nLANG_LOCALE=") + c.locale + "\n", kGermanTable);
        std::string results = inChildProcess([&] {
            // LOCPATH is set inside the child before its first message, so the locale built above
            // can be found when the language is applied.
            setenv("LOCPATH", locales.c_str(), 1);
            // Tracing of messages at level 2 goes to X:\diag.log, which the parent reads
            // afterwards as scratch "diag.log".
            ov_Diag_setLevel(2);
            ov_Diag_setCondition(OV_DIAG_MSG);
            ov_Diag_setOutput(2, _T("X:\\diag.log"));
            ov_MsgKeyWordList_destroy(ov_Msg_getKeyWordList(_T("Yes,No"), _T("KW_1")));
            char number[32];
            snprintf(number, sizeof number, "%.2f", 2.5);
            char readBack[32];
            snprintf(readBack, sizeof readBack, "%g", strtod("2.5", NULL));
            return std::string(setlocale(LC_COLLATE, NULL)) + "|" + setlocale(LC_MONETARY, NULL) +
                   "|" + localeconv()->mon_decimal_point + "|" + setlocale(LC_NUMERIC, NULL) + "|" +
                   localeconv()->decimal_point + "|" + number + "|" + readBack;
        });
        EXPECT_EQ(results, c.expected) << c.locale;
        std::string log = readFile("diag.log");
        // The locale line is logged only when the locale was actually set, with LC_NUMERIC shown
        // as C. The keyword count of 2 is logged in both cases.
        EXPECT_EQ(log.find("Current locale set to LC_CTYPE=de_DE.UTF-8;LC_NUMERIC=C;") !=
                      std::string::npos,
                  c.expected[0] == 'd')
            << log;
        EXPECT_NE(log.find("Leaving with key word string count is 2"), std::string::npos) << log;
    }
}
