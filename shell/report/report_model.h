// The HTML report of a configuration as a table of the model: its groups and rows in document
// order, each row with its record, its value rule and the conditions under which it appears.
// The shell builds the document from it (html_report.h); a model only lists its rows.
#pragma once

#include <cstdint>

#include "shell/pages/page_form.h"

// Labels of a list value: the label of value `firstValue + i` is items[i]. A value no label
// covers is shown as it is stored.
struct ReportLabels {
  TableRef<const wchar_t*> items;
  int firstValue = 0;
};

enum class ReportRowKind : uint8_t {
  Group,     // a group heading: `text`
  Single,    // one value: the record's
  Channels,  // one value per channel: record and record + secondChannelOffset
  Points,    // the graph-point rows: one per point in use, X and Y of the point
};

// The graph points of a Points row: point i (1...) has X record firstX + i - 1 and Y record
// firstY + i - 1; the points in use are 1 ... the number in countRecord's text, none when that
// number is outside 1 ... maxPoints.
struct ReportPoints {
  int countRecord;
  int firstX;
  int firstY;
  int maxPoints;
  const wchar_t* firstText;  // description of point 1
  const wchar_t* otherText;  // description of the others
};

struct ReportRow {
  ReportRowKind kind;
  const wchar_t* name;  // the mnemonic as shown
  const wchar_t* text;  // the description, or the group heading (the report's own markup)
  int record = 0;
  const ReportLabels* labels = nullptr;        // null: the value text as stored
  bool (*present)() = nullptr;                 // null: always
  bool (*blank)(int channel) = nullptr;        // Channels: the channel's cell holds a blank
  const ReportPoints* points = nullptr;        // Points rows only
};

struct ReportModel {
  TableRef<ReportRow> rows;
  int secondChannelOffset = 0;
  // The value column's heading (markup of the report's own).
  const wchar_t* valueHeading = L"";
  // Channels rows as two cells; false: one cell of channel 1 (null: always two).
  bool (*channelsPaired)() = nullptr;
};
