/*
 * Puts the SQLite preferences store through restarts, hand edits, damage, full or read-only disks,
 * locks and a missing folder, then checks what a later load finds. The usual path is to start an
 * engine on the file, set values through the static Prefs calls, step a frame to commit them, and
 * reset the engine, which commits what is pending. A separate backend or a plain SQLite connection
 * then looks at the file. The log is shared by the whole process, and tests read it to check what
 * was reported.
 */
#include "backend/core/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/small_disk.h"
#include "tests/support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A second connection to the file, as a tester's sqlite3 shell would open it.
class Shell {
 public:
  // SQLite creates a missing file on the first write, which is how tests build a store before the
  // game has run.
  explicit Shell(const fs::path& file) { sqlite3_open(file.c_str(), &db_); }
  ~Shell() { sqlite3_close(db_); }
  // A copy would close the same connection a second time.
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  void Run(const std::string& sql) {
    char* error = nullptr;
    // A failed ASSERT returns from Run alone; the test is marked as failed but goes on.
    ASSERT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
        << sql << ": " << (error ? error : "");
  }
  // Gives the first column of the first row. An SQL error, an empty result and a NULL all come
  // back as an empty string.
  std::string Text(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string text;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      // The text belongs to the statement and is gone after sqlite3_finalize, so it is copied into
      // a string first.
      const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      text = row ? row : "";
    }
    // stmt is still null when the prepare failed, which sqlite3_finalize accepts.
    sqlite3_finalize(stmt);
    return text;
  }

 private:
  sqlite3* db_ = nullptr;
};

class SqlitePrefsTest : public ::testing::Test {
 protected:
  // Lines left by an earlier test would upset the checks for an empty log.
  SqlitePrefsTest() {
    Log::SetEcho(false);
    Log::Clear();
  }
  ~SqlitePrefsTest() override { Log::SetEcho(true); }

  // A run of the game: an engine whose store is the file.
  Prefs& Start() {
    // The new engine is built before the assignment destroys an old one, so a test that starts
    // twice on the same file has to reset engine in between.
    engine = std::make_unique<Engine>();
    return engine->Install(
        std::make_unique<Prefs>(*engine, std::make_unique<SqlitePrefsBackend>(file)));
  }
  void Frame() { engine->Step(1.0 / 60.0); }
  // Opens the file with a backend of its own, so it shows what has been committed, not what the
  // running engine holds in memory.
  PrefsValues Reload() { return SqlitePrefsBackend(file).LoadAll(); }
  std::vector<fs::path> DamagedCopies() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(temp.path())) {
      const std::string name = entry.path().filename().string();
      // A write-ahead log moved aside along with its store is left out, so one damaged store
      // counts once.
      if (name.rfind("prefs.sqlite3.damaged-", 0) == 0 && name.find("-wal") == std::string::npos)
        found.push_back(entry.path());
    }
    return found;
  }
  bool Logged(const std::string& start) const {
    for (const auto& line : Log::Lines()) {
      if (line.rfind(start, 0) == 0) return true;
    }
    return false;
  }

  // Members are destroyed in reverse order: the engine closes its store before the folder goes
  // away.
  testing::TempFolder temp;
  const fs::path file = temp / SqlitePrefsBackend::kFileName;
  std::unique_ptr<Engine> engine;
};

TEST_F(SqlitePrefsTest, SurvivesARestartInTheDocumentedTable) {
  Start();
  Prefs::SetInt("Money", 250);
  Prefs::SetInt("Tutorial", -1);
  Frame();
  Prefs::SetInt("Money", 240);
  Prefs::DeleteKey("Tutorial");
  Prefs::SetInt("CurLvl", 3);  // left pending: shutdown commits it
  engine.reset();

  // The second write of Money must replace the first, and the deleted key must be gone although an
  // earlier frame had stored it.
  EXPECT_EQ(Reload(), (PrefsValues{{"CurLvl", 3}, {"Money", 240}}));
  Shell shell(file);
  // WAL mode is recorded in the database file, so a new connection sees it too.
  EXPECT_EQ(shell.Text("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(shell.Text("SELECT sql FROM sqlite_master WHERE name = 'prefs'"),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  EXPECT_EQ(shell.Text("SELECT value FROM prefs WHERE key = 'Money'"), "240");
  EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(SqlitePrefsTest, KeysAreDataNotSql) {
  // The length is spelled out because a literal alone would end at the zero byte: 3 + 1 + 6 = 10
  // characters.
  const std::string keys[] = {"it's", "x\"); DROP TABLE prefs; --", "Kiosk Serviced Time Lvl",
                              std::string("nul\0inside", 10), ""};
  Start();
  for (std::size_t i = 0; i < std::size(keys); ++i)
    Prefs::SetInt(keys[i], static_cast<int>(i));
  engine.reset();
  const PrefsValues stored = Reload();
  // Two keys cut down to the same text would share a row and lower this count.
  ASSERT_EQ(stored.size(), std::size(keys));
  for (std::size_t i = 0; i < std::size(keys); ++i)
    EXPECT_EQ(stored.at(keys[i]), int(i));
}

TEST_F(SqlitePrefsTest, DeleteAllIsStored) {
  Start();
  Prefs::SetInt("Money", 5);
  Frame();
  // The clear and the write after it fall into one frame, so their order must hold: Money goes,
  // Tutorial stays.
  Prefs::DeleteAll();
  Prefs::SetInt("Tutorial", 1);
  Frame();
  engine.reset();
  EXPECT_EQ(Reload(), (PrefsValues{{"Tutorial", 1}}));
}

TEST_F(SqlitePrefsTest, ValuesEditedByHandAreClampedOrSkipped) {
  {
    Shell shell(file);
    shell.Run("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    // A TEXT primary key in SQLite admits NULL, which makes the keyless row possible. The column's
    // integer affinity turns '42' into a number on insert, so that row is good, while 'abc' stays
    // text.
    shell.Run(
        "INSERT INTO prefs VALUES ('big', 5000000000), ('small', -5000000000), "
        "('fraction', 2.75), ('text', 'abc'), ('typed', '42'), ('Money', 7), "
        "(NULL, 1)");
  }
  // 5000000000 is clamped to the largest 32-bit value and its negative to the smallest, 2.75 loses
  // its fraction, and the text and keyless rows are skipped.
  EXPECT_EQ(Reload(), (PrefsValues{{"Money", 7},
                                   {"big", 2147483647},
                                   {"fraction", 2},
                                   {"small", -2147483647 - 1},
                                   {"typed", 42}}));
  int errors = 0;
  for (const auto& line : Log::Lines())
    errors += line.rfind("Preferences store ", 0) == 0;
  EXPECT_EQ(errors, 5) << "big, small, fraction, text and the keyless row";
  EXPECT_TRUE(DamagedCopies().empty());
}

// What a damaged file looks like, and whether some of it can still be read.
struct DamageCase {
  // Ends up in the test's name, so it must consist of letters, digits and underscores.
  const char* what;
  void (*make)(const fs::path& file);
  bool rowsReadable;
};

void Garbage(const fs::path& file) {
  std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
}
// A sound SQLite file whose table lacks the key and value columns.
void WrongTable(const fs::path& file) {
  Shell(file).Run("CREATE TABLE prefs(name TEXT, amount INTEGER)");
}
// A real store whose middle pages were overwritten: the header is fine, the data is not.
void DamagedPages(const fs::path& file) {
  {
    Shell shell(file);
    // Without a write-ahead log the rows are in the main file, where the overwriting below can
    // reach them.
    shell.Run("PRAGMA journal_mode=DELETE");
    shell.Run("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
    shell.Run(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
        "INSERT INTO prefs SELECT 'key number ' || i, i FROM n");
  }
  // Opening for reading as well keeps the existing content; output alone would truncate the file.
  std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
  // Skips 12288 bytes, three pages of 4096, and overwrites the next four, so the header and part
  // of the rows survive.
  f.seekp(4096 * 3);
  f << std::string(4096 * 4, '\x5a');
}
void Folder(const fs::path& file) {
  // The folder is not empty, so a plain remove could not clear it out of the way.
  fs::create_directories(file / "inside");
}

class DamagedStoreTest : public SqlitePrefsTest,
                         public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedStoreTest, IsMovedAsideAndAFreshStoreCarriesOnWithWhatWasReadable) {
  GetParam().make(file);
  Start();
  // Taken before anything new is written, so it holds just what was rescued from the damaged file.
  const PrefsValues salvaged = Prefs::All();
  ASSERT_EQ(DamagedCopies().size(), 1u);
  EXPECT_TRUE(Logged("Preferences store " + file.string() + " is damaged ("));
  // SQLite's own reason must not break a message over several lines.
  for (const auto& line : Log::Lines())
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  if (GetParam().rowsReadable) {
    // Of the 2000 rows some must be rescued and some must be lost; a full count would mean the
    // damage missed the table.
    EXPECT_GT(salvaged.size(), 100u);
    EXPECT_LT(salvaged.size(), 2000u);
    // Each key contains its own value, so a row put together from damaged bytes would show.
    for (const auto& [key, value] : salvaged)
      EXPECT_EQ(key, "key number " + std::to_string(value));
    EXPECT_TRUE(Logged("Preferences store " + file.string() + " is damaged (") &&
                Log::Lines().back().find("kept the " + std::to_string(salvaged.size()) +
                                         " values still readable") != std::string::npos)
        << Log::Lines().back();
  } else {
    EXPECT_TRUE(salvaged.empty());
  }

  Prefs::SetInt("Money", 3);
  Frame();
  engine.reset();
  PrefsValues expected = salvaged;
  expected["Money"] = 3;
  EXPECT_EQ(Reload(), expected) << "the readable rows are in the fresh store";
  EXPECT_FALSE(Logged("Can't save preferences"));
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedStoreTest,
                         ::testing::Values(DamageCase{"garbage", Garbage, false},
                                           DamageCase{"wrong_table", WrongTable, false},
                                           DamageCase{"damaged_pages", DamagedPages, true},
                                           DamageCase{"folder", Folder, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// A store on a disk of its own, which the test can make read-only or fill up.
class SmallDiskPrefsTest : public SqlitePrefsTest {
 protected:
  testing::SmallDisk disk{temp / "disk", 2 * 1024 * 1024};
  // Hides the base fixture's file. Start and Reload are repeated below because the base versions
  // are not virtual and would use the store outside the small disk.
  const fs::path file = disk / SqlitePrefsBackend::kFileName;

  Prefs& Start() {
    engine = std::make_unique<Engine>();
    return engine->Install(
        std::make_unique<Prefs>(*engine, std::make_unique<SqlitePrefsBackend>(file)));
  }
  PrefsValues Reload() { return SqlitePrefsBackend(file).LoadAll(); }
  bool NothingMovedAside() const {
    // DamagedCopies searches the temp folder itself, whereas a copy of this store would lie on the
    // disk.
    for (const auto& entry : fs::directory_iterator(disk.path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) return false;
    return true;
  }
  void RunOnDisk(const std::function<void()>& body) {
    // GTEST_SKIP returns from this function alone, so a test has to keep all its steps inside
    // body.
    if (!disk.Run(body)) GTEST_SKIP() << "this machine does not let the test mount a small disk";
  }
};

// Why a store cannot be written at start, and how that ends.
struct UnwritableCase {
  const char* what;
  void (*impose)(const testing::SmallDisk& disk);
  void (*lift)(const testing::SmallDisk& disk);
};

class UnwritableStoreTest : public SmallDiskPrefsTest,
                            public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(UnwritableStoreTest, IsLoadedAndTheSessionLandsOnceItCanBeWritten) {
  RunOnDisk([&] {
    const PrefsValues saved{{"CurLvl", 3}, {"Money", 5000}};
    Start();
    for (const auto& [key, value] : saved)
      Prefs::SetInt(key, value);
    engine.reset();

    // Comes after the first engine has closed, so the saved values are already on the disk when
    // writing becomes impossible.
    GetParam().impose(disk);
    Log::Clear();
    Start();
    EXPECT_EQ(Prefs::All(), saved);
    // Loading succeeds without a word; the trouble is reported at the first commit that fails.
    EXPECT_TRUE(Log::Lines().empty()) << Log::Lines().front();
    Prefs::SetInt("Money", 5100);
    Frame();
    Frame();
    // Both frames count as failures, though the log gets a single line for them.
    EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 2);
    ASSERT_EQ(Log::Lines().size(), 1u) << "one line says progress is not being saved";
    EXPECT_TRUE(Logged("Can't save preferences (kept in memory, retrying every frame): " +
                       file.string() + " cannot be written: "))
        << Log::Lines().front();
    EXPECT_TRUE(NothingMovedAside());

    GetParam().lift(disk);
    // Nothing is set again here: this frame retries the 5100 kept in memory, and success brings
    // the failure count back to 0.
    Frame();
    EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 0);
    engine.reset();
    EXPECT_EQ(Reload(), (PrefsValues{{"CurLvl", 3}, {"Money", 5100}}));
    EXPECT_TRUE(NothingMovedAside());
  });
}

// The full disk gets its space back by removing the file named filler.
INSTANTIATE_TEST_SUITE_P(
    Unwritable, UnwritableStoreTest,
    ::testing::Values(
        UnwritableCase{"read_only_disk",
                       [](const testing::SmallDisk& disk) { disk.SetReadOnly(true); },
                       [](const testing::SmallDisk& disk) { disk.SetReadOnly(false); }},
        UnwritableCase{"full_disk", [](const testing::SmallDisk& disk) { disk.Fill(); },
                       [](const testing::SmallDisk& disk) { fs::remove(disk / "filler"); }}),
    [](const auto& info) { return std::string(info.param.what); });

// Every frame commits; with little room left the log would fill the disk long before it is
// folded back into the file.
TEST_F(SmallDiskPrefsTest, NearlyFullDiskKeepsEveryCommit) {
  RunOnDisk([&] {
    Start();
    disk.Fill(160 * 1024);
    for (int frame = 1; frame <= 3000; ++frame) {
      Prefs::SetInt("Money", frame);
      // With Money this makes 41 keys in all, rewritten again and again, so the data stays small
      // while the log would grow.
      Prefs::SetInt("Stand " + std::to_string(frame % 40), frame);
      Frame();
      // Checked in every frame because a later success resets the count and would hide a failure.
      ASSERT_EQ(engine->Get<Prefs>().failedCommits(), 0) << "frame " << frame;
    }
    // Read from the running store, so it has to come before the engine is gone.
    const PrefsValues state = Prefs::All();
    engine.reset();
    EXPECT_EQ(Reload(), state);
  });
}

TEST_F(SqlitePrefsTest, EmptyFileIsAFreshStoreNotDamage) {
  // SQLite takes a file of zero bytes for an empty database.
  std::ofstream(file).close();
  Start();
  Prefs::SetInt("Money", 1);
  engine.reset();
  EXPECT_EQ(Reload(), (PrefsValues{{"Money", 1}}));
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SqlitePrefsTest, FullDiskKeepsValuesAndCommitsWhenSpaceReturns) {
  Start();
  Prefs::SetInt("Money", 1);
  Frame();
  const std::string padding(300, 'k');  // long keys: the batch needs many new pages
  {
    // 500 keys of more than 300 characters need over 150000 bytes against a limit of 65536, so the
    // batch cannot fit.
    testing::FileSizeLimit full(64 * 1024);
    for (int i = 0; i < 500; ++i)
      Prefs::SetInt(padding + std::to_string(i), i);
    Prefs::SetInt("Money", 2);
    Frame();
    Frame();
    EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 2);
    EXPECT_EQ(Prefs::GetInt("Money"), 2) << "reads still see the write";
  }
  // The limit has ended with its scope but no frame has run since, so the file still shows the
  // last good commit.
  EXPECT_EQ(Reload().at("Money"), 1) << "a failed batch leaves nothing half-applied";
  EXPECT_TRUE(Logged("Can't save preferences"));

  Frame();
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 0);
  engine.reset();
  const PrefsValues stored = Reload();
  // The 500 long keys and Money.
  EXPECT_EQ(stored.size(), 501u);
  EXPECT_EQ(stored.at("Money"), 2);
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SqlitePrefsTest, StoreHeldByAnotherProgramIsLeftAlone) {
  Shell other(file);
  other.Run("CREATE TABLE prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
  other.Run("INSERT INTO prefs VALUES ('Money', 99)");
  other.Run("BEGIN EXCLUSIVE");  // rollback-journal mode: nobody else may even read
  Start();
  EXPECT_TRUE(Logged("Preferences store " + file.string() + " is in use"));
  Prefs::SetInt("Money", 1);
  Frame();
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 1);
  // The lock is gone before shutdown makes its last attempt, so the old 99 must survive because
  // the load failed, not because the file is still locked.
  other.Run("COMMIT");
  engine.reset();
  EXPECT_EQ(Reload(), (PrefsValues{{"Money", 99}})) << "never overwrite what could not be read";
  EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(SqlitePrefsTest, MissingFolderIsRetriedAtCommit) {
  const fs::path nested = temp / "later" / SqlitePrefsBackend::kFileName;
  engine = std::make_unique<Engine>();
  // Installed by hand because Start uses the fixture's own path.
  engine->Install(std::make_unique<Prefs>(*engine, std::make_unique<SqlitePrefsBackend>(nested)));
  EXPECT_TRUE(Logged("Can't open preferences store "));
  Prefs::SetInt("Money", 4);
  Frame();
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 1);
  // With the folder in place, the next frame must store the value that was set while there was
  // nowhere to write it.
  ASSERT_TRUE(DataFolder::Use(nested.parent_path()).ok());
  Frame();
  EXPECT_EQ(engine->Get<Prefs>().failedCommits(), 0);
  engine.reset();
  EXPECT_EQ(SqlitePrefsBackend(nested).LoadAll(), (PrefsValues{{"Money", 4}}));
}

}  // namespace
}  // namespace platform
