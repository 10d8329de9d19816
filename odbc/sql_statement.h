// The statements the driver understands:
//   CREATE TABLE [sheet] ( column type[(n)], ... )
//   SELECT * FROM [sheet]
//   INSERT INTO [sheet] [( column, ... )] VALUES ( ?|literal|NULL, ... )
// Names are quoted in [ ], " " or ` `, or bare (letters of any script, digits, _).
#pragma once
#include <string>
#include <vector>

#include "workbook.h"

namespace xls {

struct ValueExpr {
  bool isParameter = false;
  size_t parameter = 0;  // 0-based, in the order of the markers
  Cell literal;          // empty = NULL
};

struct Statement {
  enum Kind { kCreate, kSelect, kInsert };
  Kind kind = kSelect;
  std::string table;
  std::vector<std::string> columns;  // create: the new columns; insert: the named ones (or none)
  std::vector<ValueExpr> values;     // insert
  size_t parameterCount = 0;
};

// SqlError (42000) for anything else.
Statement ParseStatement(const std::string& sql);

}  // namespace xls
