/*
 * Builds the Russian warning and question; an empty site drops its whole phrase, so the sentence
 * still reads correctly.
 */
#include "unsupported_version.h"

std::wstring UnsupportedVersionQuestion(const std::wstring& makerSite) {
  const std::wstring from = makerSite.empty() ? L"" : L" на сайте " + makerSite;
  return L"ВНИМАНИЕ! Данная версия не поддерживается Конфигуратором.\nОбновите Конфигуратор" + from +
         L", возможна некорректная работа с прибором.\nПродолжить работу с прибором?\n";
}
