// A failure reported to the application as one diagnostic record.
#pragma once
#include <string>

namespace xls {

struct SqlError {
  std::string state;  // SQLSTATE, five characters
  std::string message;
};

}  // namespace xls
