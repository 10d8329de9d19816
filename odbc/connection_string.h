// Connection strings by the ODBC rules: KEY=value pairs separated by ';', a value in braces
// may hold ';' and '=' and stands for '}' by "}}".
#pragma once
#include <map>
#include <string>

namespace xls {

// Keys upper-cased (ASCII); SqlError (08001) for an unterminated brace.
std::map<std::string, std::string> ParseConnectionString(const std::string& s);

// A path as a Windows program under the emulator names it ("C:\dir\file.xls") made a host
// path through the prefix's drive links; other paths keep their form with '/' separators.
std::string HostPath(const std::string& path);

}  // namespace xls
