// The spreadsheet driver through unixODBC's driver manager, as the configurators use it; the
// workbooks it writes are read back by an independent reader (xls_dump.py).
#include <fcntl.h>
#include <iconv.h>
#include <gtest/gtest.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "biff8.h"

namespace {

// Drives a spreadsheet ODBC driver through the driver manager and checks both what the calls
// return and what the workbook on disk holds. The suite writes one private driver registration
// into a temporary root, and each test of the fixture gets its own folder there. A Session owns an
// environment, a connection and a statement: Connect has to succeed before Exec, Count or Insert
// can be used. The resulting file is then compared with the output of a separate dump program, or
// with its own bytes from before the call. The last test leaves ODBC out and calls the workbook
// writer and reader directly.
const char* const kDriver = "MICROSOFT EXCEL DRIVER (*.XLS)";
// The same driver library registered a second time, with CP1251 as the charset of its narrow
// texts.
const char* const kCp1251Driver = "Spreadsheet driver for CP1251 programs";
const std::string kSheet = "VKD752_оперативные_параметры";
const std::string kCreate =
    "CREATE TABLE [VKD752_оперативные_параметры] ( Дата char(16), Время char(16), Параметр char(16), "
    "Канал char(16), Значение float )";
const std::string kCount = "SELECT * FROM [VKD752_оперативные_параметры]";
const std::string kInsert =
    "INSERT INTO [VKD752_оперативные_параметры] ( Дата, Время, Параметр, Канал, Значение ) VALUES (?,?,?,?,?)";
const std::string kHeader = "Дата\tВремя\tПараметр\tКанал\tЗначение";

// A file that cannot be opened gives an empty string, not an error.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string Shell(const std::string& command) {
  std::string out;
  FILE* p = popen(command.c_str(), "r");
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  int rc = pclose(p);
  // A failed command is marked, so its output cannot pass for the expected text. The number is the
  // raw wait status of pclose: on Linux an exit code of 1 appears as "exit 256".
  return rc == 0 ? out : "exit " + std::to_string(rc) + ": " + out;
}

// ASCII and Cyrillic only: enough for the paths and names here.
std::u16string Utf16(const std::string& s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char b = s[i];
    if (b < 0x80) {
      out += char16_t(b);
      ++i;
    } else {
      // Joins a two-byte UTF-8 sequence: "я" is D1 8F, so 11 shifted left by six gives 440, and
      // with 0F it becomes 44F. Longer sequences would be misread, and a lead byte must have its
      // second byte behind it.
      out += char16_t(((b & 0x1F) << 6) | (s[i + 1] & 0x3F));
      i += 2;
    }
  }
  return out;
}

std::string Cp1251(const std::string& utf8) {
  iconv_t cd = iconv_open("CP1251", "UTF-8");
  // CP1251 uses one byte a character, so the result is never longer than the UTF-8 input; the
  // unused tail is cut off after the conversion.
  std::string out(utf8.size(), '\0');
  char* in = const_cast<char*>(utf8.data());
  char* dst = &out[0];
  size_t inLeft = utf8.size(), outLeft = out.size();
  iconv(cd, &in, &inLeft, &dst, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string Dump(const std::string& path) { return Shell(XLS_DUMP " '" + path + "' 2>&1"); }

// Connection string quoting by the ODBC rules.
std::string Braced(const std::string& value) {
  std::string out = "{";
  // A closing brace inside the value is doubled, or it would end the value early: a}b becomes
  // {a}}b}.
  for (char c : value) out += c == '}' ? "}}" : std::string(1, c);
  return out + "}";
}

struct Diag {
  std::string state, message;
};

class Session {
 public:
  Session() {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    // The version has to be set before a connection handle can be allocated from the environment.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
  }
  ~Session() {
    // Handles go in reverse order of creation, and a connection must be disconnected before its
    // handle can be freed.
    if (stmt_) SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    if (connected_) SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  SQLRETURN Connect(const std::string& path, const char* driver = kDriver, const char* readOnly = "FALSE") {
    std::string cs = std::string("DRIVER={") + driver + "};ReadOnly=" + readOnly + ";DBQ=" + Braced(path);
    // This compares pointers, not text, so a caller has to pass the constant itself to get the
    // whole connection string, path included, converted.
    if (driver == kCp1251Driver) cs = Cp1251(cs);
    SQLRETURN rc = SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                    SQL_DRIVER_COMPLETE);
    connected_ = SQL_SUCCEEDED(rc);
    // A statement can be allocated only on an open connection; after a failed Connect stmt_ stays
    // null.
    if (connected_) SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_);
    return rc;
  }

  SQLRETURN Exec(const std::string& sql) {
    SQLRETURN rc = SQLPrepare(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS);
    // The driver may refuse a statement at either step; the caller gets the result of the first
    // one that failed.
    return SQL_SUCCEEDED(rc) ? SQLExecute(stmt_) : rc;
  }

  // As the registration counts the rows present: fetch until neither success kind.
  long Count() {
    if (Exec(kCount) != SQL_SUCCESS) return -1;
    long n = 0;
    for (SQLRETURN rc; (rc = SQLFetch(stmt_)) == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO;) ++n;
    // An open cursor would make the next SQLPrepare on this shared statement fail.
    SQLCloseCursor(stmt_);
    return n;
  }

  // One sample bound as the registration binds it; a null `value` is a failed reading.
  SQLRETURN Insert(const char* date, const char* time, const char* param, const char* channel,
                   const float* value) {
    SQLRETURN rc = SQLPrepare(stmt_, (SQLCHAR*)kInsert.c_str(), SQL_NTS);
    if (rc != SQL_SUCCESS) return rc;
    const char* texts[4] = {date, time, param, channel};
    for (int i = 0; i < 4; ++i) {
      nts_[i] = SQL_NTS;
      SQLBindParameter(stmt_, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 16, 0,
                       (SQLPOINTER)texts[i], 0, &nts_[i]);
    }
    number_ = value ? *value : 0;
    // The null is carried by the indicator alone; number_ is still bound but its 0 is not used
    // then.
    valueInd_ = value ? 0 : SQL_NULL_DATA;
    SQLBindParameter(stmt_, 5, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_REAL, 7, 0, &number_, 0, &valueInd_);
    return SQLExecute(stmt_);
  }

  Diag LastError(SQLSMALLINT type = SQL_HANDLE_STMT) {
    // A failed Connect leaves no statement, so its error has to be asked for with SQL_HANDLE_DBC.
    SQLHANDLE h = type == SQL_HANDLE_STMT ? stmt_ : dbc_;
    // Five characters of state and the terminator. Both buffers start empty, so a call without a
    // diagnostic record yields empty strings.
    SQLCHAR state[6] = "", text[512] = "";
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &length);
    return {reinterpret_cast<char*>(state), reinterpret_cast<char*>(text)};
  }

  SQLHDBC dbc() { return dbc_; }
  SQLHSTMT stmt() { return stmt_; }

 private:
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  SQLHSTMT stmt_ = nullptr;
  bool connected_ = false;
  // Parameter binding stores addresses that are read at SQLExecute, so the lengths, the number and
  // its indicator live as long as the session.
  SQLLEN nts_[4] = {};
  float number_ = 0;
  SQLLEN valueInd_ = 0;
};

class XlsOdbc : public ::testing::Test {
 protected:
  // The driver manager reads its configuration once per process: one registration for all.
  static void SetUpTestSuite() {
    // mkdtemp writes the final name into this buffer, so it must be a writable array.
    char tmpl[] = "/tmp/xlsodbc-test.XXXXXX";
    root_ = mkdtemp(tmpl);
    // A private driver registration: nothing of the machine's ODBC setup is used.
    WriteFile(root_ + "/odbcinst.ini",
              std::string("[") + kDriver + "]\nDriver = " XLSODBC_PATH "\n\n[" + kCp1251Driver +
                  "]\nDriver = " XLSODBC_PATH "\nAnsiCharset = CP1251\n");
    // These must be set before the first ODBC call of the process. ODBCSYSINI names the folder and
    // ODBCINSTINI the file in it; ODBCINI points to a file that is not created, so no data sources
    // of the user come in.
    setenv("ODBCSYSINI", root_.c_str(), 1);
    setenv("ODBCINSTINI", "odbcinst.ini", 1);
    setenv("ODBCINI", (root_ + "/odbc.ini").c_str(), 1);
  }
  static void TearDownTestSuite() { Shell("rm -rf '" + root_ + "'"); }

  void SetUp() override {
    // Folder names with the characters the connection string must quote.
    dir_ = root_ + "/регистрация }{;= " + std::to_string(++tests_);
    mkdir(dir_.c_str(), 0755);
    path_ = dir_ + "/VKD752.xls";
  }

  // The program's own way to a registration file: the empty workbook, then create and count.
  void Template(const std::string& path) {
    // Empty output stands for success: a failing tool would give its error text, merged in from
    // stderr, or at least the exit mark from Shell.
    ASSERT_EQ("", Shell(XLSTEMPLATE " '" + path + "' " + kSheet + " Дата Время Параметр Канал Значение 2>&1"));
  }

  static inline std::string root_;
  // Counts on through the suite, which keeps the folder names of the tests apart.
  static inline int tests_ = 0;
  std::string dir_, path_;
};

TEST_F(XlsOdbc, RegistrationOnTheEmptyWorkbookCreatesNothingCountsAndInsertsRows) {
  Template(path_);
  EXPECT_EQ("# " + kSheet + "\n" + kHeader + "\n", Dump(path_));
  Session s;
  ASSERT_EQ(SQL_SUCCESS, s.Connect(path_));
  // The sheet is there already: the create fails, as the registration expects, and quietly
  // leaves the workbook as it was.
  std::string before = ReadFile(path_);
  EXPECT_EQ(SQL_ERROR, s.Exec(kCreate));
  EXPECT_EQ("42S01", s.LastError().state);
  EXPECT_EQ(before, ReadFile(path_));
  EXPECT_EQ(0, s.Count());  // the column names are no row

  // 0.1 has no exact single: widened to double it reads 0.10000000149, yet the dump below is
  // expected to show 0.1.
  float pv = 25.5f, small = 0.1f, negative = -1999.9f;
  ASSERT_EQ(SQL_SUCCESS, s.Insert("17.12.2026", "9:5:7", "PV1", "1-ый", &pv));
  ASSERT_EQ(SQL_SUCCESS, s.Insert("17.12.2026", "9:5:8", "PV2", "2-ой", nullptr));  // failed reading
  // A channel of one blank must come back as that blank, distinct from the <empty> of a null.
  ASSERT_EQ(SQL_SUCCESS, s.Insert("17.12.2026", "9:5:9", "LuPV", " ", &small));
  ASSERT_EQ(SQL_SUCCESS, s.Insert("17.12.2026", "9:5:10", "o", "1-ый", &negative));
  EXPECT_EQ(4, s.Count());
  EXPECT_EQ("# " + kSheet + "\n" + kHeader + "\n" +
                "17.12.2026\t9:5:7\tPV1\t1-ый\t25.5\n"
                "17.12.2026\t9:5:8\tPV2\t2-ой\t<empty>\n"
                "17.12.2026\t9:5:9\tLuPV\t \t0.1\n"
                "17.12.2026\t9:5:10\to\t1-ый\t-1999.9\n",
            Dump(path_));
  // Every write swapped in a whole new file: nothing is left beside it.
  EXPECT_EQ("VKD752.xls\n", Shell("ls -A '" + dir_ + "'"));
}

TEST_F(XlsOdbc, CreateMakesTheWorkbookAndTheRowsReadBackThroughTheDriver) {
  Session s;
  ASSERT_EQ(SQL_SUCCESS, s.Connect(path_));  // no file yet
  ASSERT_EQ(SQL_SUCCESS, s.Exec(kCreate));
  EXPECT_EQ("# " + kSheet + "\n" + kHeader + "\n", Dump(path_));
  float v = 3.25f;
  ASSERT_EQ(SQL_SUCCESS, s.Insert("1.1.2027", "0:0:0", "PV1", "1-ый", &v));
  ASSERT_EQ(SQL_SUCCESS, s.Insert("1.1.2027", "0:0:1", "PV1", "1-ый", nullptr));

  ASSERT_EQ(SQL_SUCCESS, s.Exec(kCount));
  SQLSMALLINT columns = 0;
  SQLNumResultCols(s.stmt(), &columns);
  // Fatal, because the reads of columns 4 and 5 below depend on it.
  ASSERT_EQ(5, columns);
  SQLCHAR name[64];
  SQLSMALLINT length;
  // ODBC counts columns from 1, so 4 is the channel.
  SQLDescribeCol(s.stmt(), 4, name, sizeof name, &length, nullptr, nullptr, nullptr, nullptr);
  EXPECT_STREQ("Канал", reinterpret_cast<char*>(name));
  ASSERT_EQ(SQL_SUCCESS, SQLFetch(s.stmt()));
  char text[32];
  SQLLEN ind;
  double value;
  SQLGetData(s.stmt(), 4, SQL_C_CHAR, text, sizeof text, &ind);
  EXPECT_STREQ("1-ый", text);
  SQLGetData(s.stmt(), 5, SQL_C_DOUBLE, &value, 0, &ind);
  // 3.25 is exact in binary, so going from float through the file to double must not change it.
  EXPECT_EQ(3.25, value);
  ASSERT_EQ(SQL_SUCCESS, SQLFetch(s.stmt()));
  SQLGetData(s.stmt(), 5, SQL_C_DOUBLE, &value, 0, &ind);
  // For a null only the indicator tells anything; `value` may still hold the 3.25 of the row
  // before.
  EXPECT_EQ(SQL_NULL_DATA, ind);
  EXPECT_EQ(SQL_NO_DATA, SQLFetch(s.stmt()));
}

TEST_F(XlsOdbc, AWorkbookLockedByAnotherProgramRefusesTheInsertAndStaysAsItWas) {
  Template(path_);
  Session s;
  ASSERT_EQ(SQL_SUCCESS, s.Connect(path_));
  float v = 1;
  ASSERT_EQ(SQL_SUCCESS, s.Insert("1.1.2027", "0:0:0", "PV1", "1-ый", &v));
  std::string before = ReadFile(path_);

  int fd = open(path_.c_str(), O_RDWR);
  // Zero-initialised: a start and a length of 0 from SEEK_SET cover the whole file, however far it
  // grows.
  struct flock lock {};
  lock.l_type = F_RDLCK;  // a program that only reads it keeps it from being written, too
  lock.l_whence = SEEK_SET;
  // A lock of this kind belongs to the process, and the test and the driver share one. The driver
  // has to notice it by a check that also sees locks of its own process; asking with the same kind
  // of lock would find no conflict.
  ASSERT_EQ(0, fcntl(fd, F_SETLK, &lock));
  // The refused insert must come before ReadFile: closing any descriptor of the file in this
  // process drops its fcntl locks, and ReadFile opens and closes the same file.
  EXPECT_EQ(SQL_ERROR, s.Insert("1.1.2027", "0:0:1", "PV1", "1-ый", &v));
  Diag d = s.LastError();
  EXPECT_EQ("HY000", d.state);
  EXPECT_NE(std::string::npos, d.message.find("locked")) << d.message;
  EXPECT_EQ(before, ReadFile(path_));
  EXPECT_EQ(1, s.Count());

  close(fd);  // the other program lets go: inserting works again, nothing was lost
  ASSERT_EQ(SQL_SUCCESS, s.Insert("1.1.2027", "0:0:2", "PV1", "1-ый", &v));
  // Two, not three: the refused row was not kept back and written later.
  EXPECT_EQ(2, s.Count());
}

TEST_F(XlsOdbc, ReadOnlyConnectionsAndWrongStatementsGetErrors) {
  Template(path_);
  // Each state names one cause: 42S02 a sheet that is not there, 42S22 an unknown column, 21S01
  // two columns with one value.
  struct Case {
    const char* readOnly;
    std::string sql;
    const char* state;
  } cases[] = {
      {"TRUE", kInsert, "HY000"},  // the default as well: changes need ReadOnly=FALSE
      {"FALSE", "DELETE FROM [" + kSheet + "]", "42000"},
      {"FALSE", "SELECT * FROM [другой]", "42S02"},
      {"FALSE", "INSERT INTO [" + kSheet + "] ( Дата, Нет ) VALUES (?,?)", "42S22"},
      {"FALSE", "INSERT INTO [" + kSheet + "] ( Дата, Время ) VALUES (?)", "21S01"},
      {"FALSE", "CREATE TABLE [a:b] ( x char(16) )", "42000"},
  };
  for (const Case& c : cases) {
    // ReadOnly is part of the connection string, so each case needs a connection of its own.
    Session s;
    ASSERT_EQ(SQL_SUCCESS, s.Connect(path_, kDriver, c.readOnly));
    SQLRETURN rc = s.Exec(c.sql);
    if (rc == SQL_SUCCESS && c.sql == kInsert) rc = SQLExecute(s.stmt());
    EXPECT_EQ(SQL_ERROR, rc) << c.sql;
    EXPECT_EQ(c.state, s.LastError().state) << c.sql << ": " << s.LastError().message;
  }
  // Checked once after all cases: none of them may have left a trace in the workbook.
  EXPECT_EQ("# " + kSheet + "\n" + kHeader + "\n", Dump(path_));
}

TEST_F(XlsOdbc, DamagedAndForeignFilesGetAnErrorNeverACrash) {
  Template(path_);
  {
    // The inner scope ends the session, so the bytes are read after the driver has let go of the
    // file.
    Session s;
    ASSERT_EQ(SQL_SUCCESS, s.Connect(path_));
    float v = 7;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(SQL_SUCCESS, s.Insert("1.1.2027", "0:0:0", "PV1", "1-ый", &v));
  }
  const std::string good = ReadFile(path_);
  const std::string bad = dir_ + "/bad.xls";
  // The cuts fall at different depths: 512 bytes leave just the header, 600 leave it with 88 bytes
  // of what follows.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a text file", "Дата;Время;Параметр\n1;2;3\n"},
      {"the first half", good.substr(0, good.size() / 2)},
      {"the header only", good.substr(0, 512)},
      {"a compound file without its sectors", good.substr(0, 600)},
  };
  for (const Case& c : cases) {
    WriteFile(bad, c.bytes);
    Session s;
    // The file is already read at connect time, so the refusal comes there and its error sits on
    // the connection handle.
    EXPECT_EQ(SQL_ERROR, s.Connect(bad)) << c.what;
    EXPECT_EQ("HY000", s.LastError(SQL_HANDLE_DBC).state) << c.what;
    EXPECT_EQ(c.bytes, ReadFile(bad)) << c.what;
  }
  // Damage anywhere: every byte pattern either reads or is refused.
  std::mt19937 random(752);
  int refused = 0;
  for (int i = 0; i < 1500; ++i) {
    std::string bytes = good;
    // One to four bytes are overwritten in turn: one in round 0, four in round 3, one again in
    // round 4. The choice is random, so a byte may also get its old value.
    for (int k = 0; k < 1 + i % 4; ++k) bytes[random() % bytes.size()] = char(random());
    WriteFile(bad, bytes);
    Session s;
    if (s.Connect(bad) != SQL_SUCCESS) { ++refused; continue; }
    long count = s.Count();
    // -1 is Count's answer to a failed query, so both outcomes pass; the point is that the process
    // survives.
    EXPECT_GE(count, -1);
  }
  // Guards the loop itself: if no damaged file were refused, the rounds would prove nothing about
  // detection.
  EXPECT_GT(refused, 0);
}

TEST_F(XlsOdbc, NarrowTextsOfACp1251ProgramAndWideCallsReachTheSameNames) {
  // A program of a Russian Windows passes its narrow texts in code page 1251.
  Session s;
  ASSERT_EQ(SQL_SUCCESS, s.Connect(path_, kCp1251Driver)) << s.LastError(SQL_HANDLE_DBC).message;
  std::string create = Cp1251(kCreate);
  ASSERT_EQ(SQL_SUCCESS, s.Exec(create)) << s.LastError().message;
  float v = 2;
  // Kept in variables because the bound pointer to the channel is read only at SQLExecute; a
  // temporary would be gone by then.
  std::string channel = Cp1251("1-ый"), insert = Cp1251(kInsert);
  ASSERT_EQ(SQL_SUCCESS, SQLPrepare(s.stmt(), (SQLCHAR*)insert.c_str(), SQL_NTS));
  const char* texts[4] = {"1.1.2027", "0:0:0", "PV1", channel.c_str()};
  // One length variable serves all four texts, as input bindings only read it. For the number an
  // indicator of 0 means "not null".
  SQLLEN nts = SQL_NTS, zero = 0;
  for (int i = 0; i < 4; ++i)
    SQLBindParameter(s.stmt(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 16, 0,
                     (SQLPOINTER)texts[i], 0, &nts);
  SQLBindParameter(s.stmt(), 5, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_REAL, 7, 0, &v, 0, &zero);
  ASSERT_EQ(SQL_SUCCESS, SQLExecute(s.stmt()));

  // The wide entry points, as a Windows program under the emulator calls them.
  Session w;
  std::u16string cs = u"DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};ReadOnly=FALSE;DBQ=" + Utf16(Braced(path_));
  std::vector<SQLWCHAR> csw(cs.begin(), cs.end());
  // SQL_NTS makes the driver manager look for a terminator, which the copied range does not
  // include.
  csw.push_back(0);
  ASSERT_EQ(SQL_SUCCESS, SQLDriverConnectW(w.dbc(), nullptr, csw.data(), SQL_NTS, nullptr, 0, nullptr,
                                           SQL_DRIVER_COMPLETE));
  SQLHSTMT st;
  ASSERT_EQ(SQL_SUCCESS, SQLAllocHandle(SQL_HANDLE_STMT, w.dbc(), &st));
  std::u16string count = u"SELECT * FROM [VKD752_оперативные_параметры]";
  std::vector<SQLWCHAR> countw(count.begin(), count.end());
  countw.push_back(0);
  ASSERT_EQ(SQL_SUCCESS, SQLExecDirectW(st, countw.data(), SQL_NTS));
  ASSERT_EQ(SQL_SUCCESS, SQLFetch(st));
  SQLWCHAR text[16];
  SQLLEN ind;
  ASSERT_EQ(SQL_SUCCESS, SQLGetData(st, 4, SQL_C_WCHAR, text, sizeof text, &ind));
  // The length comes back in bytes: four characters give 8, hence the division.
  EXPECT_EQ(std::u16string(u"1-ый"), std::u16string(text, text + ind / sizeof(SQLWCHAR)));
  EXPECT_EQ(SQL_NO_DATA, SQLFetch(st));
  // This connection was opened past Session::Connect, so the destructor knows neither of it nor of
  // this statement and would skip both steps.
  SQLFreeHandle(SQL_HANDLE_STMT, st);
  SQLDisconnect(w.dbc());

  EXPECT_EQ("# " + kSheet + "\n" + kHeader + "\n1.1.2027\t0:0:0\tPV1\t1-ый\t2.0\n", Dump(path_));
}

}  // namespace

namespace {

// A workbook beyond 7 MB needs more allocation-table sectors than the container's header
// lists: the writer chains them through extension sectors, and both readers follow them.
TEST(XlsWorkbook, ALargeWorkbookReadsBackWhole) {
  xls::Sheet sheet;
  sheet.name = "большой";
  std::string wide;
  for (int i = 0; i < 255; ++i) wide += "я";
  // At two bytes a character the texts alone come to 16000 * 510 = 8,160,000 bytes, enough to pass
  // the limit asserted below.
  const size_t rows = 16000;
  for (size_t r = 0; r < rows; ++r) sheet.rows.push_back({xls::Cell::Text(wide), xls::Cell::Number(double(r))});
  xls::Workbook wb;
  wb.sheets.push_back(sheet);
  xls::Bytes bytes = xls::WriteWorkbookFile(wb);
  // The header lists 109 table sectors, each with 128 entries for sectors of 512 bytes: 7,143,424
  // bytes. A smaller file would leave the extension sectors untested, so the test stops here.
  ASSERT_GT(bytes.size(), 109u * 128 * 512);

  xls::Workbook back = xls::ReadWorkbookFile(bytes);
  ASSERT_EQ(1u, back.sheets.size());
  ASSERT_EQ(rows, back.sheets[0].rows.size());
  // The last row is compared because it lies farthest into the data, where a broken chain would
  // show.
  EXPECT_EQ(wide, back.sheets[0].rows[rows - 1][0].text);
  EXPECT_EQ(double(rows - 1), back.sheets[0].rows[rows - 1][1].number);

  char tmpl[] = "/tmp/xlsodbc-large.XXXXXX";
  int fd = mkstemp(tmpl);
  ASSERT_EQ(ssize_t(bytes.size()), write(fd, bytes.data(), bytes.size()));
  close(fd);
  // Only the last line is compared, which spares the test 16,000 wide ones.
  std::string dump = Shell(std::string(XLS_DUMP " '") + tmpl + "' | tail -n 1");
  unlink(tmpl);
  EXPECT_EQ(wide + "\t" + std::to_string(rows - 1) + ".0\n", dump);
}

}  // namespace
