/* parser.cpp - the recursive-descent parser of the BASIC language (see parser.h). */
#include "parser.h"

#include <algorithm>

namespace ov::basic {

namespace {

/* Deepest nesting of expressions and of blocks the parser accepts, so that a hostile
 * script cannot exhaust the native stack while it is compiled. */
constexpr int kMaxNesting = 64;
/* Tallest chain of operators and members in one expression ("1 + 1 + 1 ..." builds one
 * without nesting), for the same reason. */
constexpr int kMaxHeight = 256;

// Parses the whole token vector in one pass. The vector is held by reference and must outlive the
// parser. pos is the index of the next token, and depth counts the Nest guards that are active.
class Parser {
public:
    explicit Parser(const std::vector<Token>& t) : tokens(t) {}

    // Reads module-level statements until the end of the text, skipping empty statement ends
    // between them; the first error throws CompileError.
    std::unique_ptr<Program> run() {
        program = std::make_unique<Program>();
        for (;;) {
            skipEnds();
            if (peek().kind == TokenKind::EndOfText)
                break;
            moduleStatement();
        }
        return std::move(program);
    }

private:
    const std::vector<Token>& tokens;
    size_t pos = 0;
    int depth = 0;
    std::unique_ptr<Program> program;
    const Routine* current = nullptr;

    /* ---- tokens ---- */

    const Token& peek(size_t ahead = 0) const {
        // Looking past the end returns the last token, so lookahead never runs off the vector.
        size_t k = pos + ahead;
        return k < tokens.size() ? tokens[k] : tokens.back();
    }
    const Token& next() {
        const Token& t = peek();
        // pos never moves past the last token, so calling next repeatedly at the end keeps
        // returning it.
        if (pos < tokens.size() - 1)
            ++pos;
        return t;
    }
    bool isWord(const wchar_t* key, size_t ahead = 0) const {
        const Token& t = peek(ahead);
        // A name with a type suffix never matches a keyword, so "End$" is a name and not END.
        return t.kind == TokenKind::Name && t.suffix == 0 && t.key == key;
    }
    bool isOp(const wchar_t* op, size_t ahead = 0) const {
        const Token& t = peek(ahead);
        return t.kind == TokenKind::Operator && t.text == op;
    }
    bool atEnd() const {
        TokenKind k = peek().kind;
        return k == TokenKind::EndOfStatement || k == TokenKind::EndOfText;
    }
    bool acceptWord(const wchar_t* key) {
        if (!isWord(key))
            return false;
        next();
        return true;
    }
    bool acceptOp(const wchar_t* op) {
        if (!isOp(op))
            return false;
        next();
        return true;
    }
    [[noreturn]] void fail(const std::wstring& text) const {
        // The error is placed at the token that was not accepted.
        throw CompileError{text, peek().line, peek().column};
    }
    [[noreturn]] void expected(const std::wstring& what) const { fail(L"Expected: " + what); }
    void expectWord(const wchar_t* key, const wchar_t* shown) {
        if (!acceptWord(key))
            expected(shown);
    }
    void expectOp(const wchar_t* op) {
        if (!acceptOp(op))
            expected(op);
    }
    const Token& expectName() {
        if (peek().kind != TokenKind::Name)
            expected(L"identifier");
        return next();
    }
    void endStatement() {
        if (!atEnd())
            expected(L"end of statement");
    }
    void skipEnds() {
        while (peek().kind == TokenKind::EndOfStatement)
            next();
    }

    // Scope guard around each nested block or expression level. Entering adds to depth and throws
    // CompileError beyond kMaxNesting; the destructor restores depth, also while an error unwinds.
    struct Nest {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser) {
            if (++p.depth > kMaxNesting)
                p.fail(L"Nesting too deep");
        }
        ~Nest() { --p.depth; }
    };

    /* ---- module level ---- */

    void moduleStatement() {
        // Public, Private and Static before Sub or Function are skipped; otherwise they begin a
        // module-level variable declaration, like Dim.
        if (isWord(L"PUBLIC") || isWord(L"PRIVATE") || isWord(L"STATIC")) {
            if (isWord(L"SUB", 1) || isWord(L"FUNCTION", 1)) {
                next();
                routine();
                return;
            }
            next();
            program->globals.push_back(dim(StmtKind::Dim));
            return;
        }
        if (isWord(L"SUB") || isWord(L"FUNCTION")) {
            routine();
        } else if (isWord(L"TYPE")) {
            typeBlock();
        } else if (isWord(L"BEGIN")) {
            dialogBlock();
        } else if (acceptWord(L"DIM") || acceptWord(L"GLOBAL")) {
            program->globals.push_back(dim(StmtKind::Dim));
        } else if (isWord(L"CONST")) {
            program->globals.push_back(constant());
        } else {
            fail(L"Statement not allowed outside a procedure");
        }
        endStatement();
    }

    // A qualified name moves the first part into module: "Lib.Rect" gives module Lib and name
    // Rect.
    TypeName typeName() {
        TypeName t;
        t.line = peek().line;
        t.column = peek().column;
        const Token& first = expectName();
        t.name = first.text;
        if (acceptOp(L".")) {
            t.module = t.name;
            t.name = expectName().text;
        }
        return t;
    }

    // A function's name suffix sets its result type unless As replaces it. The duplicate check
    // runs after the header, before the body. block returns with END SUB or END FUNCTION still
    // unread, so the two next calls consume it. The number is the 1-based position in routines,
    // which npb_bindFunction relies on.
    void routine() {
        auto r = std::make_unique<Routine>();
        r->function = next().key == L"FUNCTION";
        r->line = peek().line;
        r->column = peek().column;
        const Token& name = expectName();
        r->name = name.text;
        r->key = name.key;
        r->resultName.suffix = name.suffix;
        if (acceptOp(L"(")) {
            if (!acceptOp(L")")) {
                do
                    r->params.push_back(param());
                while (acceptOp(L","));
                expectOp(L")");
            }
        }
        if (r->function && acceptWord(L"AS"))
            r->resultName = typeName();
        endStatement();
        if (program->routineByKey.count(r->key))
            throw CompileError{L"Duplicate definition", r->line, r->column};
        current = r.get();
        r->body = block({r->function ? L"END FUNCTION" : L"END SUB"});
        current = nullptr;
        next(); /* END */
        next(); /* SUB or FUNCTION */
        r->number = static_cast<int>(program->routines.size()) + 1;
        program->routineByKey[r->key] = r.get();
        program->routines.push_back(std::move(r));
    }

    Param param() {
        Param p;
        // Optional is accepted and discarded. ByRef is accepted too, and only ByVal changes the
        // parameter.
        acceptWord(L"OPTIONAL");
        if (acceptWord(L"BYVAL"))
            p.byVal = true;
        else
            acceptWord(L"BYREF");
        p.line = peek().line;
        p.column = peek().column;
        const Token& name = expectName();
        p.name = name.text;
        p.key = name.key;
        p.typeName.suffix = name.suffix;
        // Empty parentheses after the name mark an array parameter.
        if (acceptOp(L"(")) {
            expectOp(L")");
            p.array = true;
        }
        if (acceptWord(L"AS"))
            p.typeName = typeName();
        return p;
    }

    // Members are read until End Type. Each member's type comes from its suffix unless As replaces
    // it. memberTypes is filled in step with members, so index k of one matches index k of the
    // other. A member name already in the type is refused.
    void typeBlock() {
        next();
        TypeDecl decl;
        decl.line = peek().line;
        decl.column = peek().column;
        decl.type = std::make_unique<RecordType>();
        decl.type->name = expectName().text;
        endStatement();
        for (;;) {
            skipEnds();
            if (peek().kind == TokenKind::EndOfText)
                expected(L"End Type");
            if (isWord(L"END") && isWord(L"TYPE", 1)) {
                next();
                next();
                break;
            }
            const Token& member = expectName();
            if (decl.type->find(member.text) >= 0)
                throw CompileError{L"Duplicate definition", member.line, member.column};
            TypeName t;
            t.suffix = member.suffix;
            if (acceptWord(L"AS"))
                t = typeName();
            decl.type->members.push_back(Member{member.text, TypeRef{}});
            decl.memberTypes.push_back(t);
            endStatement();
        }
        addType(std::move(decl));
    }

    // Records and dialogs share one case-insensitive namespace of type names.
    void addType(TypeDecl decl) {
        std::wstring key = upper(decl.type->name);
        if (program->typeByKey.count(key))
            throw CompileError{L"Duplicate definition", decl.line, decl.column};
        program->typeByKey[key] = decl.type.get();
        program->types.push_back(std::move(decl));
    }

    /* ---- dialog templates ---- */

    struct Item {
        enum { Number, Text, Field, Name } kind;
        double number;
        std::wstring text;
    };

    // Reads a comma-separated list up to the end of the statement. A minus may stand only before a
    // number, and ".name" becomes a Field. Example: 10, -5, "OK", .Ok gives Number 10, Number -5,
    // Text OK, Field Ok.
    std::vector<Item> dialogItems() {
        std::vector<Item> items;
        while (!atEnd()) {
            bool negative = acceptOp(L"-");
            const Token& t = next();
            if (t.kind == TokenKind::Number)
                items.push_back(Item{Item::Number, negative ? -t.number : t.number, L""});
            else if (negative)
                throw CompileError{L"Expected: number", t.line, t.column};
            else if (t.kind == TokenKind::Text)
                items.push_back(Item{Item::Text, 0, t.text});
            else if (t.kind == TokenKind::Operator && t.text == L".")
                items.push_back(Item{Item::Field, 0, expectName().text});
            else if (t.kind == TokenKind::Name)
                items.push_back(Item{Item::Name, 0, t.text});
            else
                throw CompileError{L"Syntax error", t.line, t.column};
            if (!atEnd())
                expectOp(L",");
        }
        return items;
    }

    // Missing or non-number items, and values outside ±1e6, give 0; others are truncated toward
    // zero, so 12.7 gives 12.
    static int number(const std::vector<Item>& items, size_t k) {
        if (k >= items.size() || items[k].kind != Item::Number)
            return 0;
        double d = items[k].number;
        return (d > -1e6 && d < 1e6) ? static_cast<int>(d) : 0;
    }

    void dialogBlock() {
        const Token& begin = next();
        expectWord(L"DIALOG", L"Dialog");
        TypeDecl decl;
        decl.line = peek().line;
        decl.column = peek().column;
        decl.type = std::make_unique<RecordType>();
        decl.type->name = expectName().text;
        auto layout = std::make_shared<DialogLayout>();
        std::vector<Item> head = dialogItems();
        size_t numbers = 0;
        // Counts the leading numbers, which must be 2 or 4; with 3 the dialog is refused.
        while (numbers < head.size() && head[numbers].kind == Item::Number)
            ++numbers;
        if (numbers != 2 && numbers != 4)
            throw CompileError{L"Expected: dialog size", begin.line, begin.column};
        /* The title; the size does not matter without a window, and a dialog function
         * (".name") is not called without events to report. */
        for (size_t k = numbers; k < head.size(); ++k) {
            // The first item after the numbers that is not a field becomes the title; a bare name
            // sets titleIsName.
            if (head[k].kind != Item::Field && layout->title.empty()) {
                layout->title = head[k].text;
                layout->titleIsName = head[k].kind == Item::Name;
            }
        }
        endStatement();
        for (;;) {
            skipEnds();
            if (peek().kind == TokenKind::EndOfText)
                expected(L"End Dialog");
            if (isWord(L"END") && isWord(L"DIALOG", 1)) {
                next();
                next();
                break;
            }
            control(*layout, decl);
        }
        decl.type->dialog = layout;
        addType(std::move(decl));
    }

    // The control word must be in the known list. Every control except OptionGroup needs four
    // leading numbers for its position. A field item sets c.field, and when there are several the
    // last one wins. The first other item is read according to the control.
    void control(DialogLayout& layout, TypeDecl& decl) {
        const Token& type = expectName();
        DialogControl c;
        c.type = type.text;
        c.key = type.key;
        static const wchar_t* known[] = {
            L"TEXT",     L"TEXTBOX",     L"CHECKBOX", L"OPTIONGROUP",  L"OPTIONBUTTON",
            L"GROUPBOX", L"PUSHBUTTON",  L"OKBUTTON", L"CANCELBUTTON", L"LISTBOX",
            L"COMBOBOX", L"DROPLISTBOX", L"PICTURE",  L"HELPBUTTON"};
        bool isKnown = false;
        for (const wchar_t* k : known)
            isKnown = isKnown || c.key == k;
        if (!isKnown)
            throw CompileError{L"Unknown dialog control", type.line, type.column};
        std::vector<Item> items = dialogItems();
        size_t k = 0;
        if (c.key != L"OPTIONGROUP") {
            for (; k < 4; ++k)
                if (k >= items.size() || items[k].kind != Item::Number)
                    throw CompileError{L"Expected: control position", type.line, type.column};
        }
        std::vector<Item> rest;
        for (; k < items.size(); ++k) {
            if (items[k].kind == Item::Field)
                c.field = items[k].text;
            else
                rest.push_back(items[k]);
        }
        if (!rest.empty()) {
            const Item& first = rest[0];
            if (c.key == L"LISTBOX" || c.key == L"COMBOBOX" || c.key == L"DROPLISTBOX") {
                c.listName = first.text;
            } else if (c.key == L"PICTURE") {
                c.picture = first.text;
            } else if (c.key == L"HELPBUTTON") {
                c.helpFile = first.text;
                if (rest.size() > 1)
                    c.helpContext = rest[1].kind == Item::Number ? std::to_wstring(number(rest, 1))
                                                                 : rest[1].text;
            } else {
                c.caption =
                    first.kind == Item::Number ? std::to_wstring(number(rest, 0)) : first.text;
                c.captionIsName = first.kind == Item::Name;
            }
        }
        /* The controls that hold a value are the members of the dialog's record. */
        Kind member = Kind::Empty;
        // TextBox and ComboBox hold a String; CheckBox, OptionGroup, ListBox and DropListBox hold
        // an Integer. Such a control must name a .field, which becomes a member of the dialog's
        // record with that type name.
        if (c.key == L"TEXTBOX" || c.key == L"COMBOBOX")
            member = Kind::String;
        else if (c.key == L"CHECKBOX" || c.key == L"OPTIONGROUP" || c.key == L"LISTBOX" ||
                 c.key == L"DROPLISTBOX")
            member = Kind::Integer;
        if (member != Kind::Empty) {
            if (c.field.empty())
                throw CompileError{L"Expected: .field", type.line, type.column};
            if (decl.type->find(c.field) >= 0)
                throw CompileError{L"Duplicate definition", type.line, type.column};
            decl.type->members.push_back(Member{c.field, TypeRef{member, nullptr, false}});
            TypeName t;
            t.name = member == Kind::String ? L"String" : L"Integer";
            decl.memberTypes.push_back(t);
        }
        layout.controls.push_back(std::move(c));
        endStatement();
    }

    /* ---- statements ---- */

    static bool blockEnd(const std::wstring& word, const std::vector<std::wstring>& stops) {
        for (const std::wstring& s : stops)
            if (s == word)
                return true;
        return false;
    }

    /* The word that ends a block at the current statement start ("END IF", "NEXT"...),
     * empty when the statement ends no block. */
    std::wstring endWord() const {
        // "END x" is built from the key of the name that follows, for example "END SELECT", and
        // ENDIF is normalised to "END IF". A bare END gives "END", which block treats as an
        // ordinary statement.
        if (peek().kind != TokenKind::Name || peek().suffix != 0)
            return L"";
        const std::wstring& k = peek().key;
        if (k == L"END") {
            const Token& t = peek(1);
            if (t.kind == TokenKind::Name)
                return L"END " + t.key;
            return L"END";
        }
        if (k == L"ENDIF")
            return L"END IF";
        if (k == L"NEXT" || k == L"LOOP" || k == L"WEND" || k == L"ELSE" || k == L"ELSEIF" ||
            k == L"CASE")
            return k;
        return L"";
    }

    // Returns at the first stop word and leaves it unread for the caller. Any other block-ending
    // word is refused as "Unexpected ...". At the end of the text the message names the first
    // stop, in mixed case for End Sub and End Function.
    Block block(const std::vector<std::wstring>& stops) {
        Nest nest(*this);
        Block body;
        for (;;) {
            skipEnds();
            if (peek().kind == TokenKind::EndOfText)
                expected(stops[0] == L"END SUB" || stops[0] == L"END FUNCTION"
                             ? (stops[0] == L"END SUB" ? L"End Sub" : L"End Function")
                             : stops[0]);
            std::wstring word = endWord();
            if (!word.empty() && word != L"END") {
                if (blockEnd(word, stops))
                    return body;
                if (word == L"END SUB" || word == L"END FUNCTION" || word == L"NEXT" ||
                    word == L"LOOP" || word == L"WEND" || word == L"ELSE" || word == L"ELSEIF" ||
                    word == L"CASE" || word == L"END IF" || word == L"END SELECT")
                    fail(L"Unexpected " + word);
            }
            body.push_back(statement());
            endStatement();
        }
    }

    std::unique_ptr<Stmt> make(StmtKind kind) {
        auto s = std::make_unique<Stmt>();
        s->kind = kind;
        s->line = peek().line;
        s->column = peek().column;
        return s;
    }

    std::unique_ptr<Stmt> statement() {
        if (peek().kind != TokenKind::Name)
            fail(L"Syntax error");
        // A suffixed name gets an empty key, so it always goes on to assignOrCall.
        const std::wstring key = peek().suffix ? L"" : peek().key;
        if (key == L"DIM" || key == L"STATIC") {
            next();
            return dim(StmtKind::Dim);
        }
        if (key == L"REDIM") {
            next();
            return dim(StmtKind::ReDim);
        }
        if (key == L"CONST")
            return constant();
        if (key == L"IF")
            return ifStatement();
        if (key == L"FOR")
            return forStatement();
        if (key == L"DO")
            return doStatement();
        if (key == L"WHILE")
            return whileStatement();
        if (key == L"SELECT")
            return selectStatement();
        if (key == L"EXIT")
            return exitStatement();
        if (key == L"BEGIN") {
            dialogBlock();
            // A dialog inside a routine only registers its type; the Dim statement returned has no
            // items.
            return make(StmtKind::Dim); /* a type declaration; nothing runs */
        }
        if (key == L"CALL") {
            next();
            auto s = make(StmtKind::Call);
            s->target = postfix();
            // The target must be a name or a call and is forced to Call, so "Call Foo" without
            // parentheses is a call as well.
            if (s->target->kind != ExprKind::Name && s->target->kind != ExprKind::Call)
                fail(L"Syntax error");
            s->target->kind = ExprKind::Call;
            return s;
        }
        if (key == L"LET")
            next();
        return assignOrCall();
    }

    // "a To b" is stored as the pair (a, b), and a single bound as (nullptr, a) with the lower
    // bound left empty. Example: Dim x(1 To 5, 10) gives (1, 5) and (nullptr, 10). ReDim must have
    // bounds. New after As is accepted and discarded.
    std::unique_ptr<Stmt> dim(StmtKind kind) {
        auto s = make(kind);
        if (kind == StmtKind::ReDim)
            s->preserve = acceptWord(L"PRESERVE");
        do {
            DimItem item;
            item.line = peek().line;
            item.column = peek().column;
            const Token& name = expectName();
            item.name = name.text;
            item.key = name.key;
            item.typeName.suffix = name.suffix;
            if (acceptOp(L"(")) {
                item.array = true;
                if (!acceptOp(L")")) {
                    do {
                        ExprPtr a = expression();
                        ExprPtr b;
                        if (acceptWord(L"TO"))
                            b = expression();
                        if (b)
                            item.bounds.emplace_back(std::move(a), std::move(b));
                        else
                            item.bounds.emplace_back(nullptr, std::move(a));
                    } while (acceptOp(L","));
                    expectOp(L")");
                }
            }
            if (kind == StmtKind::ReDim && item.bounds.empty())
                expected(L"array bounds");
            if (acceptWord(L"AS")) {
                acceptWord(L"NEW");
                item.typeName = typeName();
            }
            s->dims.push_back(std::move(item));
        } while (acceptOp(L","));
        return s;
    }

    // Const declares one name per statement, and "=" with a value expression must follow.
    std::unique_ptr<Stmt> constant() {
        next();
        auto s = make(StmtKind::Const);
        DimItem item;
        item.line = peek().line;
        item.column = peek().column;
        const Token& name = expectName();
        item.name = name.text;
        item.key = name.key;
        item.typeName.suffix = name.suffix;
        if (acceptWord(L"AS"))
            item.typeName = typeName();
        expectOp(L"=");
        s->value = expression();
        s->dims.push_back(std::move(item));
        return s;
    }

    // The statement is first read as a postfix expression: "=" makes it an assignment, and a
    // member alone is refused.
    std::unique_ptr<Stmt> assignOrCall() {
        auto s = make(StmtKind::Assign);
        size_t start = pos;
        ExprPtr place = postfix();
        if (acceptOp(L"=")) {
            if (place->kind == ExprKind::Call && !place->hasParens)
                fail(L"Syntax error");
            s->target = std::move(place);
            s->value = expression();
            return s;
        }
        s->kind = StmtKind::Call;
        if (place->kind == ExprKind::Member)
            fail(L"Syntax error");
        if (atEnd()) {
            /* "name (x)" passes x by value, as a parenthesised expression. */
            if (place->hasParens && place->args.size() == 1) {
                ExprPtr inner = std::move(place->args[0]);
                place->args[0] = node(ExprKind::Paren, peek());
                place->args[0]->line = inner->line;
                place->args[0]->column = inner->column;
                place->args[0]->left = std::move(inner);
            }
            place->kind = ExprKind::Call;
            s->target = std::move(place);
            return s;
        }
        /* "name arg, arg": read again from after the name, the arguments without
         * parentheses (a first argument may itself begin with one). */
        pos = start;
        ExprPtr call = std::make_unique<Expr>();
        call->kind = ExprKind::Call;
        call->line = peek().line;
        call->column = peek().column;
        const Token& name = expectName();
        call->name = name.text;
        call->key = name.key;
        do
            call->args.push_back(expression());
        while (acceptOp(L","));
        s->target = std::move(call);
        return s;
    }

    std::unique_ptr<Stmt> ifStatement() {
        auto s = make(StmtKind::If);
        next();
        s->conditions.push_back(expression());
        expectWord(L"THEN", L"Then");
        // The one-line form applies when anything follows Then on the same statement, or when a
        // ":" end follows it: "If x Then: y" is one line.
        if (!atEnd() || peek().text == L":") {
            /* One-line form: statements up to the end of the line, an optional Else. */
            acceptOp(L":");
            s->blocks.push_back(lineStatements());
            if (acceptWord(L"ELSE")) {
                s->blocks.push_back(lineStatements());
                s->hasElse = true;
            }
            return s;
        }
        // After the Else block only End If can stop it. The loop ends by consuming either the
        // single word ENDIF or the two tokens END IF.
        s->blocks.push_back(block({L"ELSEIF", L"ELSE", L"END IF"}));
        for (;;) {
            std::wstring word = endWord();
            if (word == L"ELSEIF") {
                next();
                s->conditions.push_back(expression());
                expectWord(L"THEN", L"Then");
                endStatement();
                s->blocks.push_back(block({L"ELSEIF", L"ELSE", L"END IF"}));
            } else if (word == L"ELSE") {
                next();
                endStatement();
                s->blocks.push_back(block({L"END IF"}));
                s->hasElse = true;
            } else {
                if (acceptWord(L"ENDIF"))
                    return s;
                next();
                next();
                return s;
            }
        }
    }

    // Stops at the end of the line or at Else. ":" separators are skipped, which relies on the
    // lexer giving ":" as the text of a same-line statement end.
    Block lineStatements() {
        Nest nest(*this);
        Block body;
        for (;;) {
            while (peek().kind == TokenKind::EndOfStatement && peek().text == L":")
                next();
            if (atEnd() || isWord(L"ELSE"))
                return body;
            body.push_back(statement());
            if (!atEnd() && !isWord(L"ELSE"))
                expected(L"end of statement");
        }
    }

    std::unique_ptr<Stmt> forStatement() {
        auto s = make(StmtKind::For);
        next();
        const Token& var = expectName();
        s->target = std::make_unique<Expr>();
        s->target->kind = ExprKind::Name;
        s->target->name = var.text;
        s->target->key = var.key;
        s->target->line = var.line;
        s->target->column = var.column;
        expectOp(L"=");
        s->value = expression();
        expectWord(L"TO", L"To");
        s->limit = expression();
        if (acceptWord(L"STEP"))
            s->step = expression();
        endStatement();
        s->blocks.push_back(block({L"NEXT"}));
        next();
        // Next may repeat the control variable (the same key) or leave it out; any other name is
        // refused.
        if (peek().kind == TokenKind::Name) {
            if (peek().key != var.key)
                fail(L"Invalid Next control variable reference");
            next();
        }
        return s;
    }

    std::unique_ptr<Stmt> doStatement() {
        auto s = make(StmtKind::Do);
        next();
        if (isWord(L"WHILE") || isWord(L"UNTIL")) {
            s->until = next().key == L"UNTIL";
            s->value = expression();
        }
        endStatement();
        s->blocks.push_back(block({L"LOOP"}));
        next();
        // The condition may stand after Do or after Loop but not after both; at Loop, testFirst is
        // set false. until is true for Until and false for While.
        if (isWord(L"WHILE") || isWord(L"UNTIL")) {
            if (s->value)
                fail(L"Syntax error");
            s->testFirst = false;
            s->until = next().key == L"UNTIL";
            s->value = expression();
        }
        return s;
    }

    std::unique_ptr<Stmt> whileStatement() {
        auto s = make(StmtKind::While);
        next();
        s->value = expression();
        endStatement();
        s->blocks.push_back(block({L"WEND"}));
        next();
        return s;
    }

    std::unique_ptr<Stmt> selectStatement() {
        auto s = make(StmtKind::Select);
        next();
        expectWord(L"CASE", L"Case");
        s->value = expression();
        endStatement();
        skipEnds();
        // Each Case adds one entry to cases and one block, in step with each other. Case Else has
        // an empty item list, may appear once, and must be the last Case. Example: "Case 1, 3 To
        // 5" gives the items 1 and Range 3 to 5.
        while (endWord() == L"CASE") {
            next();
            std::vector<CaseItem> items;
            if (acceptWord(L"ELSE")) {
                if (s->hasElse)
                    fail(L"Syntax error");
                s->hasElse = true;
            } else {
                if (s->hasElse)
                    fail(L"Case without Select");
                do
                    items.push_back(caseItem());
                while (acceptOp(L","));
            }
            s->cases.push_back(std::move(items));
            s->blocks.push_back(block({L"CASE", L"END SELECT"}));
        }
        // Only Case or End Select may follow "Select Case x".
        if (endWord() != L"END SELECT")
            expected(L"Case");
        next();
        next();
        return s;
    }

    CaseItem caseItem() {
        CaseItem item;
        // After "Is", the comparison operator is followed by a concatenation, not a full
        // expression: "Is >= 10".
        if (acceptWord(L"IS")) {
            item.kind = CaseKind::Is;
            item.op = comparison();
            item.a = concatenation();
            return item;
        }
        item.a = expression();
        if (acceptWord(L"TO")) {
            item.kind = CaseKind::Range;
            item.b = expression();
        }
        return item;
    }

    Op comparison() {
        static const struct {
            const wchar_t* text;
            Op op;
        } ops[] = {{L"=", Op::Equal},   {L"<>", Op::NotEqual},  {L"<", Op::Less},
                   {L">", Op::Greater}, {L"<=", Op::LessEqual}, {L">=", Op::GreaterEqual}};
        // Each entry must match a whole operator token, so "<" does not match a "<=" token.
        for (const auto& o : ops)
            if (acceptOp(o.text))
                return o.op;
        expected(L"comparison operator");
    }

    std::unique_ptr<Stmt> exitStatement() {
        auto s = make(StmtKind::Exit);
        next();
        if (acceptWord(L"SUB") || acceptWord(L"FUNCTION"))
            s->exit = ExitKind::Routine;
        else if (acceptWord(L"FOR"))
            s->exit = ExitKind::For;
        else if (acceptWord(L"DO"))
            s->exit = ExitKind::Do;
        else
            expected(L"Sub, Function, For or Do");
        return s;
    }

    /* ---- expressions ---- */

    ExprPtr node(ExprKind kind, const Token& at) {
        auto e = std::make_unique<Expr>();
        e->kind = kind;
        e->line = at.line;
        e->column = at.column;
        return e;
    }

    /* Sets the height of a node over its children; refuses one that is too tall. */
    ExprPtr measured(ExprPtr e) {
        // The height is one more than the taller child. Each step of a left-leaning chain such as
        // "1 + 1 + 1" adds one, so a chain of more than about kMaxHeight operators is refused.
        // Paren nodes are not measured; the Nest in expression limits them instead.
        int below = 0;
        if (e->left)
            below = e->left->height;
        if (e->right)
            below = std::max(below, e->right->height);
        e->height = below + 1;
        if (e->height > kMaxHeight)
            throw CompileError{L"Expression too complex", e->line, e->column};
        return e;
    }

    ExprPtr binary(Op op, ExprPtr l, ExprPtr r, const Token& at) {
        ExprPtr e = node(ExprKind::Binary, at);
        e->op = op;
        e->left = std::move(l);
        e->right = std::move(r);
        return measured(std::move(e));
    }

    // Binding grows from loosest to tightest: Xor, Or, And, Not, comparisons, &, + and -, Mod, \,
    // * and /, unary sign, ^, member. Each binary level loops to the left, so "a - b - c" gives (a
    // - b) - c and "2 ^ 3 ^ 2" gives (2 ^ 3) ^ 2.
    ExprPtr expression() {
        Nest nest(*this);
        ExprPtr e = orExpr();
        while (isWord(L"XOR")) {
            const Token& t = next();
            e = binary(Op::Xor, std::move(e), orExpr(), t);
        }
        return e;
    }

    ExprPtr orExpr() {
        ExprPtr e = andExpr();
        while (isWord(L"OR")) {
            const Token& t = next();
            e = binary(Op::Or, std::move(e), andExpr(), t);
        }
        return e;
    }

    ExprPtr andExpr() {
        ExprPtr e = notExpr();
        while (isWord(L"AND")) {
            const Token& t = next();
            e = binary(Op::And, std::move(e), notExpr(), t);
        }
        return e;
    }

    ExprPtr notExpr() {
        // Not is a prefix that recurses, with each level under its own Nest, so "Not Not x" nests
        // twice.
        if (isWord(L"NOT")) {
            Nest nest(*this);
            const Token& t = next();
            ExprPtr e = node(ExprKind::Unary, t);
            e->op = Op::Not;
            e->left = notExpr();
            return measured(std::move(e));
        }
        return compareExpr();
    }

    ExprPtr compareExpr() {
        // Comparisons chain to the left: "a < b = c" gives (a < b) = c.
        ExprPtr e = concatenation();
        for (;;) {
            const Token& t = peek();
            if (t.kind != TokenKind::Operator)
                return e;
            Op op;
            if (t.text == L"=")
                op = Op::Equal;
            else if (t.text == L"<>")
                op = Op::NotEqual;
            else if (t.text == L"<")
                op = Op::Less;
            else if (t.text == L">")
                op = Op::Greater;
            else if (t.text == L"<=")
                op = Op::LessEqual;
            else if (t.text == L">=")
                op = Op::GreaterEqual;
            else
                return e;
            next();
            e = binary(op, std::move(e), concatenation(), t);
        }
    }

    ExprPtr concatenation() {
        ExprPtr e = additive();
        while (isOp(L"&")) {
            const Token& t = next();
            e = binary(Op::Concat, std::move(e), additive(), t);
        }
        return e;
    }

    ExprPtr additive() {
        ExprPtr e = modulo();
        while (isOp(L"+") || isOp(L"-")) {
            const Token& t = next();
            e = binary(t.text == L"+" ? Op::Add : Op::Subtract, std::move(e), modulo(), t);
        }
        return e;
    }

    ExprPtr modulo() {
        ExprPtr e = intDivision();
        while (isWord(L"MOD")) {
            const Token& t = next();
            e = binary(Op::Mod, std::move(e), intDivision(), t);
        }
        return e;
    }

    ExprPtr intDivision() {
        ExprPtr e = multiplicative();
        while (isOp(L"\\")) {
            const Token& t = next();
            e = binary(Op::IntDivide, std::move(e), multiplicative(), t);
        }
        return e;
    }

    ExprPtr multiplicative() {
        ExprPtr e = unary();
        while (isOp(L"*") || isOp(L"/")) {
            const Token& t = next();
            e = binary(t.text == L"*" ? Op::Multiply : Op::Divide, std::move(e), unary(), t);
        }
        return e;
    }

    // A sign binds looser than ^, so "-2 ^ 2" gives Negate(2 ^ 2). A plus sign is dropped and
    // leaves only its operand.
    ExprPtr unary() {
        if (isOp(L"-") || isOp(L"+")) {
            Nest nest(*this);
            const Token& t = next();
            ExprPtr operand = unary();
            if (t.text == L"+")
                return operand;
            ExprPtr e = node(ExprKind::Unary, t);
            e->op = Op::Negate;
            e->left = std::move(operand);
            return measured(std::move(e));
        }
        return power();
    }

    ExprPtr power() {
        ExprPtr e = postfix();
        while (isOp(L"^")) {
            const Token& t = next();
            ExprPtr r;
            // A minus right after ^ negates only the next postfix operand: "2 ^ -3" gives Power(2,
            // Negate(3)).
            if (isOp(L"-")) {
                Nest nest(*this);
                const Token& m = next();
                r = node(ExprKind::Unary, m);
                r->op = Op::Negate;
                r->left = postfix();
                r = measured(std::move(r));
            } else {
                r = postfix();
            }
            e = binary(Op::Power, std::move(e), std::move(r), t);
        }
        return e;
    }

    ExprPtr postfix() {
        ExprPtr e = primary();
        // "a.b.c" gives Member(Member(a, b), c); each step counts toward the height.
        while (isOp(L".")) {
            const Token& dot = next();
            const Token& name = expectName();
            ExprPtr m = node(ExprKind::Member, dot);
            m->name = name.text;
            m->key = name.key;
            m->left = std::move(e);
            e = measured(std::move(m));
        }
        return e;
    }

    ExprPtr primary() {
        const Token& t = peek();
        if (t.kind == TokenKind::Number) {
            next();
            ExprPtr e = node(ExprKind::Literal, t);
            // Whole numbers within 16 bits become Integer, those within 32 bits Long, and all
            // others Double: 40000 gives Long, while 1.5 and 3e9 give Double.
            if (t.whole && t.number >= -32768 && t.number <= 32767)
                e->literal = Value::integer(static_cast<int32_t>(t.number));
            else if (t.whole && t.number >= -2147483648.0 && t.number <= 2147483647.0)
                e->literal = Value::longValue(static_cast<int32_t>(t.number));
            else
                e->literal = Value::real(t.number);
            return e;
        }
        if (t.kind == TokenKind::Text) {
            next();
            ExprPtr e = node(ExprKind::Literal, t);
            e->literal = Value::text(t.text);
            return e;
        }
        if (isOp(L"(")) {
            next();
            ExprPtr e = node(ExprKind::Paren, t);
            e->left = expression();
            expectOp(L")");
            return e;
        }
        if (t.kind == TokenKind::Name && !isReserved(t)) {
            next();
            ExprPtr e = node(ExprKind::Name, t);
            e->name = t.text;
            e->key = t.key;
            // A name followed by "(" becomes a Call with hasParens, also for an empty list "f()".
            if (isOp(L"(")) {
                next();
                e->kind = ExprKind::Call;
                e->hasParens = true;
                if (!acceptOp(L")")) {
                    do
                        e->args.push_back(expression());
                    while (acceptOp(L","));
                    expectOp(L")");
                }
            }
            return e;
        }
        // At a statement end the message asks for an expression; any other token here is a syntax
        // error.
        if (atEnd())
            expected(L"expression");
        fail(L"Syntax error");
    }

    static bool isReserved(const Token& t) {
        static const wchar_t* words[] = {L"AND",  L"OR",  L"XOR",  L"NOT",  L"MOD",  L"THEN",
                                         L"ELSE", L"TO",  L"STEP", L"IS",   L"END",  L"DIM",
                                         L"IF",   L"FOR", L"NEXT", L"LOOP", L"WEND", L"AS"};
        // A suffixed name is never reserved, so "End$" can be used as a name.
        if (t.suffix)
            return false;
        for (const wchar_t* w : words)
            if (t.key == w)
                return true;
        return false;
    }
};

} // namespace

// The parser lives only for this call; the first error throws CompileError, and no partly built
// program is returned.
std::unique_ptr<Program> parseProgram(const std::vector<Token>& tokens) {
    return Parser(tokens).run();
}

} // namespace ov::basic
