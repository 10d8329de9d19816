// Parameter texts in the tables and the configuration file are single-byte
// Windows-1251 (Cyrillic) texts: a value field holds at most 15 characters,
// so the Russian texts the link writes into it ("ош. вычисл.") must take one
// byte per character. These conversions cover what the link writes (ASCII
// and the Russian alphabet); other characters become '?'.
//
// Windows-free.
#pragma once

#include <string>

std::string Utf8ToCp1251(const char* utf8);
std::wstring Cp1251ToWide(const char* text);
std::wstring Utf8ToWide(const char* utf8);
std::string WideToCp1251(const std::wstring& text);
