/* bench_xbase_index.cpp - the xBase engine against SQLite at 10,000 and 1,000,000 records:
 * appending records with a memo to a new table (SQLite: committing each insert, and inserting
 * them in one transaction), making 1,000 new tables of one record each (SQLite: 1,000 new
 * databases, each insert committed),
 * seeking a name through an index tag on NAME (SQLite: an index on the same column), and at
 * 1,000,000 records a query through the tag and opening the index. SQLite's lookups run inside one
 * read transaction (BEGIN ... COMMIT around them, as its users run many lookups), not each in a
 * transaction of its own; the engine's run with the table locked against writers (Table::lock)
 * alike. At the end the ratio of the engine's time to SQLite's is printed for each pair, with the
 * ratio allowed. Run from a scratch folder: the tables, the index files and the SQLite databases
 * are written there. */
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_report.h"
#include "xbase.h"

using namespace ov::xbase;

namespace {

const uint32_t kRecords = 1000000;
const uint32_t kFewRecords = 10000;

/* The same names in both stores: 2 to 10 letters of an alphabet of 10. */
std::vector<std::string> makeNames() {
    std::vector<std::string> names;
    uint64_t state = 42;
    auto next = [&](uint32_t limit) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return uint32_t(state >> 33) % limit;
    };
    for (uint32_t n = 0; n < kRecords; n++) {
        std::string name;
        for (uint32_t i = 0, length = 2 + next(9); i < length; i++)
            name += "ABCDEFGHIJ"[next(10)];
        names.push_back(name);
    }
    return names;
}

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = makeNames();
    return all;
}

/* The five-letter prefixes the queries ask for. */
std::vector<std::string> prefixes() {
    std::vector<std::string> result;
    for (size_t i = 0; result.size() < 1000; i += 997) {
        if (names()[i % kRecords].size() >= 5)
            result.push_back(names()[i % kRecords].substr(0, 5));
    }
    return result;
}

/* The memo of record n: a line of text of 20 to 83 bytes. */
std::string memoText(uint32_t n) {
    return "memo of record " + std::to_string(n) + std::string(n % 64, 'm');
}

/* A new table of NAME, QTY and the memo NOTE holding the first count names, closed (so that
 * everything reached the files) when close is set; null when it cannot be made. */
Table* makeXbaseTable(Context& context, const std::string& path, uint32_t count, bool close) {
    context.settings().replaceOnCreate = true;
    Table* table =
        context.create(path, {{"NAME", 'C', 12, 0}, {"QTY", 'N', 10, 2}, {"NOTE", 'M', 0, 0}});
    if (!table)
        return nullptr;
    Field* name = table->field("NAME");
    Field* qty = table->field("QTY");
    Field* note = table->field("NOTE");
    for (uint32_t n = 0; n < count; n++) {
        std::string memo = memoText(n);
        if (table->appendStart(false) != kOk || name->assign(names()[n].c_str()) != kOk ||
            qty->assignDouble(n * 0.25) != kOk || note->assign(memo.data(), memo.size()) != kOk ||
            table->append() != kOk)
            return nullptr;
    }
    if (close)
        return context.close(table) == kOk ? table : nullptr;
    return table;
}

/* How SQLite takes the inserts: all in one transaction without a journal (a process killed
 * meanwhile loses all of them), or each committed on its own through its write-ahead log, as
 * the engine answers each append once it is in the file (a process killed loses none that
 * were answered). Neither syncs to the disk, as the engine does not. */
enum class Inserts { kOneTransaction, kEachCommitted };

/* A new SQLite database at path with table t holding the first count names and memos. */
sqlite3* makeSqliteTable(const std::string& path, uint32_t count,
                         Inserts inserts = Inserts::kOneTransaction) {
    std::remove(path.c_str());
    std::remove((path + "-wal").c_str());
    std::remove((path + "-shm").c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return db;
    const bool one = inserts == Inserts::kOneTransaction;
    sqlite3_exec(db, one ? "PRAGMA journal_mode=OFF;" : "PRAGMA journal_mode=WAL;", nullptr,
                 nullptr, nullptr);
    sqlite3_exec(db,
                 "PRAGMA synchronous=OFF;"
                 "CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, qty REAL, note TEXT);",
                 nullptr, nullptr, nullptr);
    if (one)
        sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t(name, qty, note) VALUES(?, ?, ?)", -1, &insert, nullptr);
    for (uint32_t n = 0; n < count; n++) {
        std::string memo = memoText(n);
        sqlite3_bind_text(insert, 1, names()[n].c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_double(insert, 2, n * 0.25);
        sqlite3_bind_text(insert, 3, memo.data(), int(memo.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    if (one)
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    return db;
}

/* The table of count records with its index tag on NAME selected. */
struct XbaseStore {
    Context context;
    Table* table = nullptr;
    explicit XbaseStore(uint32_t count) {
        table =
            makeXbaseTable(context, "bench_index" + std::to_string(count) + ".dbf", count, false);
        if (table && !table->createIndex("bench_index" + std::to_string(count),
                                         {{"NAME", "NAME", "", false, false}}))
            table = nullptr;
        if (table && table->flush() != kOk)
            table = nullptr;
        if (table)
            table->selectTag(table->tag("NAME"));
    }
};

struct SqliteStore {
    sqlite3* db;
    explicit SqliteStore(uint32_t count)
        : db(makeSqliteTable("bench_index" + std::to_string(count) + ".sqlite", count)) {
        sqlite3_exec(db, "CREATE INDEX t_name ON t(name);", nullptr, nullptr, nullptr);
    }
    ~SqliteStore() { sqlite3_close(db); }
};

/* The stores of each size, made at their first use. */
template <class Store> Store& store(uint32_t count) {
    static std::map<uint32_t, std::unique_ptr<Store>> stores;
    std::unique_ptr<Store>& made = stores[count];
    if (!made)
        made.reset(new Store(count));
    return *made;
}

/* Appending state.range(0) records with memos to a new table, each run from nothing. */
void xbaseAppend(benchmark::State& state) {
    for (auto _ : state) {
        Context context;
        if (!makeXbaseTable(context, "bench_append.dbf", uint32_t(state.range(0)), true)) {
            state.SkipWithError("cannot make the table");
            return;
        }
    }
}

void sqliteAppend(benchmark::State& state) {
    for (auto _ : state)
        sqlite3_close(makeSqliteTable("bench_append.sqlite", uint32_t(state.range(0))));
}

void sqliteAppendEach(benchmark::State& state) {
    for (auto _ : state)
        sqlite3_close(makeSqliteTable("bench_append.sqlite", uint32_t(state.range(0)),
                                      Inserts::kEachCommitted));
}

/* How many tables the making of tables makes in one run. */
const uint32_t kTables = 1000;

/* The path of the n-th of the tables made one by one; ext names the kind of file. */
std::string madeTablePath(uint32_t n, const char* ext) {
    return "bench_made" + std::to_string(n) + ext;
}

/* Makes kTables new tables of one record each, as a script making tables does: each a new
 * file (those of the run before are removed untimed), its one record appended, and closed.
 * SQLite: a new database of one table each, its one insert committed. */
template <class Make> void makeTables(benchmark::State& state, const char* ext, Make make) {
    for (auto _ : state) {
        state.PauseTiming();
        for (uint32_t n = 0; n < kTables; n++) {
            std::remove(madeTablePath(n, ext).c_str());
            std::remove(madeTablePath(n, ".fpt").c_str());
        }
        state.ResumeTiming();
        for (uint32_t n = 0; n < kTables; n++) {
            if (!make(madeTablePath(n, ext))) {
                state.SkipWithError("cannot make a table");
                return;
            }
        }
    }
}

void xbaseMakeTables(benchmark::State& state) {
    makeTables(state, ".dbf", [](const std::string& path) {
        Context context;
        return makeXbaseTable(context, path, 1, true) != nullptr;
    });
}

void sqliteMakeTables(benchmark::State& state) {
    makeTables(state, ".sqlite", [](const std::string& path) {
        sqlite3* db = makeSqliteTable(path, 1, Inserts::kEachCommitted);
        return sqlite3_close(db) == SQLITE_OK;
    });
}

/* Opening the index of the 1,000,000-record store's table through a second opening, its tag's
 * keys all read into use (SQLite: opening the database and reading its index in key order). */
void xbaseIndexOpen(benchmark::State& state) {
    const std::string path = "bench_index" + std::to_string(kRecords);
    if (!store<XbaseStore>(kRecords).table) {
        state.SkipWithError("cannot make the table");
        return;
    }
    for (auto _ : state) {
        Context context;
        Table* table = context.open(path + ".dbf", true);
        if (!table || !table->openIndex(path)) {
            state.SkipWithError("cannot open the index");
            return;
        }
        context.close(table);
    }
}

void sqliteIndexOpen(benchmark::State& state) {
    const std::string path = "bench_index" + std::to_string(kRecords) + ".sqlite";
    store<SqliteStore>(kRecords);
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_stmt* select = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_prepare_v2(db, "SELECT name FROM t INDEXED BY t_name ORDER BY name", -1, &select,
                           nullptr);
        while (sqlite3_step(select) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(select, 0));
        sqlite3_finalize(select);
        sqlite3_close(db);
    }
}

void xbaseSeek(benchmark::State& state) {
    uint32_t count = uint32_t(state.range(0));
    Table* table = store<XbaseStore>(count).table;
    if (!table) {
        state.SkipWithError("cannot make the table");
        return;
    }
    // The table locked against writers, as SQLite's lookups run in a read transaction.
    if (table->lock() != kOk) {
        state.SkipWithError("cannot lock the table");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        i = (i + 7919) % count;
        benchmark::DoNotOptimize(table->seek(names()[i].c_str()));
    }
    table->unlock();
}

void sqliteSeek(benchmark::State& state) {
    uint32_t count = uint32_t(state.range(0));
    sqlite3* db = store<SqliteStore>(count).db;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT id FROM t WHERE name = ? ORDER BY name LIMIT 1", -1, &select,
                       nullptr);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    size_t i = 0;
    for (auto _ : state) {
        i = (i + 7919) % count;
        sqlite3_bind_text(select, 1, names()[i].c_str(), -1, SQLITE_STATIC);
        benchmark::DoNotOptimize(sqlite3_step(select));
        sqlite3_reset(select);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_finalize(select);
}

/* Every record whose name starts with a prefix: the engine's query through the tag. */
void xbaseQuery(benchmark::State& state) {
    Table* table = store<XbaseStore>(kRecords).table;
    if (!table) {
        state.SkipWithError("cannot make the table");
        return;
    }
    std::vector<std::string> asked = prefixes();
    size_t i = 0, found = 0;
    if (table->lock() != kOk) {
        state.SkipWithError("cannot lock the table");
        return;
    }
    for (auto _ : state) {
        Relation relation(*table);
        relation.setQuery("NAME = '" + asked[i++ % asked.size()] + "'");
        for (int status = relation.top(); status == kOk; status = relation.skip())
            found++;
    }
    table->unlock();
    state.counters["rows"] = double(found) / double(state.iterations());
}

void sqliteQuery(benchmark::State& state) {
    sqlite3* db = store<SqliteStore>(kRecords).db;
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT id, name, qty FROM t WHERE name >= ? AND name < ?", -1, &select,
                       nullptr);
    sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr);
    std::vector<std::string> asked = prefixes();
    size_t i = 0, found = 0;
    for (auto _ : state) {
        std::string low = asked[i++ % asked.size()], high = low + "\x7f";
        sqlite3_bind_text(select, 1, low.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(select, 2, high.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(select) == SQLITE_ROW)
            found++;
        sqlite3_reset(select);
    }
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_finalize(select);
    state.counters["rows"] = double(found) / double(state.iterations());
}

/* Prints the runs as usual, then the engine-to-SQLite ratio of each pair. */
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            times_[run.benchmark_name()] =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        /* The engine's run, SQLite's, the row and its ratio allowed. The appends are judged
         * against SQLite committing each insert (the same work: each answered row kept
         * through a kill); the one-transaction figure is printed beside them. */
        const struct {
            const char* what;
            const char* theirWhat;
            const char* path;
            double allowed;
        } pairs[] = {
            {"Append/10000", "AppendEach/10000",
             "table append (10,000 records, memos; SQLite committing each)", 1.0},
            {"Append/10000", "Append/10000",
             "table append (10,000 records, memos; SQLite in one transaction)", 0.0},
            {"Append/1000000", "Append/1000000",
             "table append (1,000,000 records, memos; SQLite in one transaction)", 0.0},
            /* Allowed: 1.5 times the ratio at 4329a0ed (2.0 s CPU against SQLite's 5.7 s). */
            {"MakeTables", "MakeTables", "make 1,000 tables (one record each, memos)", 0.5},
            {"Seek/10000", "Seek/10000", "table seek (indexed, 10,000 records)", 0.5},
            {"Seek/1000000", "Seek/1000000", "table seek (indexed, 1,000,000 records)", 0.5},
            {"Query", "Query", "table query (indexed, 1,000,000 records)", 0.0},
            {"IndexOpen", "IndexOpen", "index open (1,000,000 records)", 0.0},
        };
        for (const auto& [what, theirWhat, path, allowed] : pairs) {
            auto ours = times_.find(std::string("xbase") + what);
            auto theirs = times_.find(std::string("sqlite") + theirWhat);
            if (ours != times_.end() && theirs != times_.end() && theirs->second > 0) {
                std::printf("ratio %s: xbase / sqlite = %.2f\n", what,
                            ours->second / theirs->second);
                bench::reportRow(path, ours->second, "SQLite", theirs->second, allowed);
            }
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

BENCHMARK(xbaseAppend)->Arg(kFewRecords)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteAppend)->Arg(kFewRecords)->Arg(kRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteAppendEach)->Arg(kFewRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(xbaseMakeTables)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteMakeTables)->Unit(benchmark::kMillisecond);
BENCHMARK(xbaseSeek)->Arg(kFewRecords)->Arg(kRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(sqliteSeek)->Arg(kFewRecords)->Arg(kRecords)->Unit(benchmark::kMicrosecond);
BENCHMARK(xbaseQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(sqliteQuery)->Unit(benchmark::kMicrosecond);
BENCHMARK(xbaseIndexOpen)->Unit(benchmark::kMillisecond);
BENCHMARK(sqliteIndexOpen)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    names(); /* made before any run, so that no run's time holds making them */
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
