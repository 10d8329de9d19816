/*
 * Keeps a parsed workbook in memory in step with its file on disk. Load compares the file's
 * device, inode, size and modification time with those last seen, and parses the file again when
 * they differ. Save writes the new contents to a temporary file in the same directory and renames
 * it over the old one, then records the identity of the result so that the next Load can use the
 * cached copy.
 */
#include "workbook_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "biff8.h"
#include "sql_error.h"

namespace xls {
namespace {

// Reads errno, so call it straight after the failed call, before anything else can change it.
std::string SystemText(const char* what, const std::string& path) {
  return std::string(what) + " '" + path + "': " + strerror(errno);
}

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { int f = fd_; fd_ = -1; return f; }

 private:
  int fd_;
};

// write may take fewer bytes than asked, so the loop goes on from where it stopped; a return of
// zero counts as failure and keeps it from spinning.
bool WriteAll(int fd, const Bytes& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

bool WriteAll(int fd, std::initializer_list<const Bytes*> parts) {
  for (const Bytes* part : parts)
    if (!WriteAll(fd, *part)) return false;
  return true;
}

}  // namespace

bool WorkbookFile::Stat(Identity& id) const {
  struct stat st;
  if (stat(path_.c_str(), &st) != 0) return false;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
  return true;
}

Workbook& WorkbookFile::Load() {
  Identity now;
  if (!Stat(now)) {
    if (errno != ENOENT) throw SqlError{"HY000", SystemText("Cannot open the workbook", path_)};
    cached_ = Workbook{};
    seen_ = Identity{};
    loaded_ = true;
    return cached_;
  }
  if (loaded_ && now == seen_) return cached_;
  Fd fd(open(path_.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) throw SqlError{"HY000", SystemText("Cannot open the workbook", path_)};
  // The size was taken before the open. A file that has shrunk since ends the loop at n == 0, and
  // one that changed later shows another identity at the next Load.
  Bytes data(size_t(now.size));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = read(fd.get(), data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SqlError{"HY000", SystemText("Cannot read the workbook", path_)};
    if (n == 0) break;
    done += size_t(n);
  }
  data.resize(done);
  loaded_ = false;
  try {
    cached_ = data.empty() ? Workbook{} : ReadWorkbookFile(data);
  } catch (const FormatError& e) {
    throw SqlError{"HY000", "The file '" + path_ + "' is not a workbook of the expected format (" +
                                e.what() + ")"};
  }
  seen_ = now;
  loaded_ = true;
  return cached_;
}

void WorkbookFile::Save(const Workbook& workbook) {
  // A program that has the workbook open holds a lock on it: never replace it under that
  // program. Our own lock (on the open file description, so it meets locks of this process
  // too) also keeps two writers apart.
  mode_t mode = 0666;
  // A write lock needs a descriptor open for writing. It stays open until Save returns, so the
  // lock is held across the rename.
  Fd current(open(path_.c_str(), O_RDWR | O_CLOEXEC));
  if (current.get() >= 0) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fcntl(current.get(), F_OFD_SETLK, &lock) != 0) {
      throw SqlError{"HY000", "The workbook '" + path_ +
                                  "' is open in another program (locked); it was not changed"};
    }
    struct stat st;
    if (fstat(current.get(), &st) == 0) mode = st.st_mode & 07777;
  } else if (errno != ENOENT) {
    throw SqlError{"HY000", SystemText("Cannot open the workbook for writing", path_)};
  } else {
    // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives a
    // new file mode 0644.
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }

  WriteWorkbookStream(workbook, stream_);
  CompoundFrame frame = CompoundFileFrame(u"Workbook", stream_.size());
  // The temporary file must share the directory, since rename cannot cross file systems:
  // "data/a.xls" gives "data/.a.xls.XXXXXX", and a bare name uses ".".
  size_t slash = path_.rfind('/');
  std::string dir = slash == std::string::npos ? "." : path_.substr(0, slash == 0 ? 1 : slash);
  std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string temp = dir + "/." + base + ".XXXXXX";
  Fd out(mkostemp(&temp[0], O_CLOEXEC));
  if (out.get() < 0) throw SqlError{"HY000", SystemText("Cannot create a file beside", path_)};
  bool ok = WriteAll(out.get(), {&frame.head, &stream_, &frame.tail}) && fchmod(out.get(), mode) == 0;
  // close stands before ok so that it runs after a failed write too; release keeps the destructor
  // from closing the descriptor twice.
  ok = close(out.release()) == 0 && ok;
  if (!ok || rename(temp.c_str(), path_.c_str()) != 0) {
    // The text is built before unlink, which may change errno.
    std::string text = SystemText("Cannot write the workbook", path_);
    unlink(temp.c_str());
    throw SqlError{"HY000", text};
  }
  if (&workbook != &cached_) cached_ = workbook;
  loaded_ = Stat(seen_);
}

}  // namespace xls
