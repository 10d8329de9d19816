// Times the driver as the registration uses it: one insert, and 32 000 inserts into one
// workbook, beside what writing a file of the same size costs alone.
//   xlsodbc_bench DRIVER.so TEMPLATE_TOOL WORKDIR [rows]
#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// A duration counted in double keeps the fraction, so an insert of 0.25 ms does not become 0.
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The five markers are bound as parameters 1 to 5 in this order. The sheet and column names have
// to match those main gives the template tool.
const char* const kInsert =
    "INSERT INTO [VKD752_оперативные_параметры] ( Дата, Время, Параметр, Канал, Значение ) VALUES (?,?,?,?,?)";

// Writing `bytes` to a new file and swapping it in, as the driver does, without the driver.
double WriteAloneMs(const std::string& dir, size_t bytes) {
  // The buffer is filled before the clock starts, so its cost stays out of the result. There is no
  // fsync: what is timed is handing the bytes to the system, not their arrival on the disk.
  std::vector<char> data(bytes, 'x');
  std::string path = dir + "/alone.bin", temp = dir + "/.alone.tmp";
  auto start = Clock::now();
  const int repeats = 20;
  for (int i = 0; i < repeats; ++i) {
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (write(fd, data.data(), data.size()) != ssize_t(data.size())) perror("write");
    close(fd);
    // The temporary file lies in the same directory, so the rename stays within one file system
    // and replaces the result of the previous round. Afterwards just the final name is left to
    // delete.
    rename(temp.c_str(), path.c_str());
  }
  double ms = Ms(Clock::now() - start) / repeats;
  unlink(path.c_str());
  return ms;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    fprintf(stderr, "usage: %s DRIVER.so TEMPLATE_TOOL WORKDIR [rows]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[3];
  const long rows = argc > 4 ? atol(argv[4]) : 32000;
  // Registers the driver under test for this process alone: the driver manager finds odbcinst.ini
  // through the two variables, so they are set before connecting. The section name has to equal
  // the DRIVER name in the connection string.
  FILE* ini = fopen((dir + "/odbcinst.ini").c_str(), "w");
  fprintf(ini, "[MICROSOFT EXCEL DRIVER (*.XLS)]\nDriver = %s\n", argv[1]);
  fclose(ini);
  setenv("ODBCSYSINI", dir.c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  const std::string path = dir + "/VKD752.xls";
  std::string make = std::string(argv[2]) + " '" + path +
                     "' VKD752_оперативные_параметры Дата Время Параметр Канал Значение";
  if (system(make.c_str()) != 0) return 1;

  SQLHENV env;
  SQLHDBC dbc;
  SQLHSTMT stmt;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env);
  // ODBC wants the version declared before a connection handle is allocated from the environment.
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
  SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc);
  std::string cs = "DRIVER={MICROSOFT EXCEL DRIVER (*.XLS)};ReadOnly=FALSE;DBQ={" + path + "}";
  if (!SQL_SUCCEEDED(SQLDriverConnect(dbc, nullptr, (SQLCHAR*)cs.c_str(), SQL_NTS, nullptr, 0, nullptr,
                                      SQL_DRIVER_COMPLETE))) {
    fprintf(stderr, "connect failed\n");
    return 1;
  }
  SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt);

  char date[16] = "17.12.2026", time[16], param[16] = "PV1", channel[16] = "1-ый";
  float value = 0;
  // The bindings keep addresses, and the driver reads texts, value and lengths at SQLExecute, so
  // these variables have to live through the loop. SQL_NTS marks a text as ending at its null
  // character.
  SQLLEN nts = SQL_NTS, zero = 0;
  std::vector<double> perInsert;
  // Reserved up front so that regrowth of the vector does not count towards the total.
  perInsert.reserve(size_t(rows));
  auto all = Clock::now();
  for (long i = 0; i < rows; ++i) {
    auto start = Clock::now();
    // Prepared and bound per row, as the registration does.
    SQLPrepare(stmt, (SQLCHAR*)kInsert, SQL_NTS);
    // One second per row, without leading zeros: row 3661 gives "1:1:1". The hours start again at
    // 0 after 86400 rows.
    snprintf(time, sizeof time, "%ld:%ld:%ld", i / 3600 % 24, i / 60 % 60, i % 60);
    value = float(i) / 10;
    char* texts[4] = {date, time, param, channel};
    for (int k = 0; k < 4; ++k)
      SQLBindParameter(stmt, SQLUSMALLINT(k + 1), SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, 16, 0, texts[k], 0, &nts);
    SQLBindParameter(stmt, 5, SQL_PARAM_INPUT, SQL_C_FLOAT, SQL_REAL, 7, 0, &value, 0, &zero);
    // Stricter than SQL_SUCCEEDED: a success with a warning also ends the run.
    if (SQLExecute(stmt) != SQL_SUCCESS) {
      fprintf(stderr, "insert %ld failed\n", i + 1);
      return 1;
    }
    perInsert.push_back(Ms(Clock::now() - start));
  }
  double total = Ms(Clock::now() - all) / 1000;
  // The total was taken before this, so work the driver does while disconnecting is not in it.
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  SQLDisconnect(dbc);
  SQLFreeHandle(SQL_HANDLE_DBC, dbc);
  SQLFreeHandle(SQL_HANDLE_ENV, env);

  struct stat st;
  stat(path.c_str(), &st);
  // Averages the rows from 50 before to 49 after, cut off at the ends. With 32000 rows, row 8000
  // uses 100 values, while the last, 31999, has just 51.
  auto near = [&](long row) {
    long from = std::max(0L, row - 50), to = std::min(rows, row + 50);
    double sum = 0;
    for (long i = from; i < to; ++i) sum += perInsert[size_t(i)];
    return sum / double(to - from);
  };
  printf("one insert into the empty workbook:        %8.3f ms\n", perInsert.empty() ? 0 : perInsert[0]);
  for (long at : {rows / 4, rows / 2, rows - 1}) {
    if (at <= 0) continue;
    stat(path.c_str(), &st);
    printf("one insert at row %6ld (mean of 100):     %8.3f ms\n", at, near(at));
  }
  printf("%ld inserts into one workbook:           %8.2f s (%.3f ms per row)\n", rows, total,
         1000 * total / double(rows));
  printf("final workbook:                            %8.2f MB\n", double(st.st_size) / 1e6);
  printf("writing and swapping in a file that size:  %8.3f ms (the floor of a complete rewrite)\n",
         WriteAloneMs(dir, size_t(st.st_size)));
  return 0;
}
