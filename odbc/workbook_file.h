// One workbook file: read when it changed since it was last seen, written whole to a new file
// that then replaces it, so that a reader never meets a half-written workbook.
#pragma once
#include <sys/types.h>

#include <string>

#include "compound_file.h"
#include "workbook.h"

namespace xls {

class WorkbookFile {
 public:
  explicit WorkbookFile(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }

  // The workbook as the file holds it now; a missing or empty file is an empty workbook.
  // SqlError when the file cannot be read or is not a workbook.
  Workbook& Load();
  // Replaces the file by `workbook` (normally the one Load returned, changed). SqlError, with
  // the file untouched, when another program holds a lock on it or it cannot be written.
  void Save(const Workbook& workbook);

 private:
  struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = -1;
    long long mtimeNs = 0;
    bool operator==(const Identity& o) const {
      return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs;
    }
  };
  bool Stat(Identity& id) const;

  std::string path_;
  Workbook cached_;
  Bytes stream_;  // kept: a new buffer per write costs more than the write
  Identity seen_;
  bool loaded_ = false;
};

}  // namespace xls
