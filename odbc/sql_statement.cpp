/*
 * Turns one SQL text into a Statement by recursive descent. The Lexer always holds one token read
 * ahead; the parse functions test it and take it only when it fits, so no step ever goes back.
 * ParseStatement picks the parser by the first keyword and requires the text to end after the
 * statement. Every failure leaves as a SqlError, so a caller never gets a half-filled Statement.
 * Whether tables and columns exist is not checked here.
 */
#include "sql_statement.h"

#include <cstdlib>
#include <cstring>

#include "sql_error.h"

namespace xls {
namespace {

// The text is stored without its quotes, so the kind is what tells the name [NULL] from the
// keyword NULL.
struct Token {
  enum Kind { kEnd, kWord, kName, kString, kNumber, kPunct };
  Kind kind = kEnd;
  std::string text;
};

// Bytes from 0x80 up belong to multi-byte UTF-8 characters, so bare names in any script pass
// without being decoded.
bool IsWordByte(unsigned char c) { return c >= 0x80 || isalnum(c) || c == '_'; }

class Lexer {
 public:
  // Keeps only a reference, so the SQL text must outlive the Lexer. The first token is read here,
  // which means that even construction can throw.
  explicit Lexer(const std::string& s) : s_(s) { Advance(); }
  const Token& Peek() const { return tok_; }
  Token Take() { Token t = tok_; Advance(); return t; }

  // Quotes up to 40 bytes from the start of the current token; for an unterminated quote that is
  // the opening quote.
  [[noreturn]] void Fail(const std::string& what) const {
    throw SqlError{"42000", "Syntax error: " + what + " near '" + s_.substr(start_, 40) + "'"};
  }
  // Only bare words match, in any case, so a quoted name is never taken for a keyword. When it
  // returns false nothing has been consumed and the next alternative can be tried.
  bool TakeKeyword(const char* word) {
    if (tok_.kind != Token::kWord || strcasecmp(tok_.text.c_str(), word) != 0) return false;
    Advance();
    return true;
  }
  void Keyword(const char* word) { if (!TakeKeyword(word)) Fail(std::string("expected ") + word); }
  bool TakePunct(char c) {
    if (tok_.kind != Token::kPunct || tok_.text[0] != c) return false;
    Advance();
    return true;
  }
  void Punct(char c) { if (!TakePunct(c)) Fail(std::string("expected '") + c + "'"); }
  // Bare words are accepted even if they are keywords elsewhere; a quoted name must not be empty.
  std::string Name() {
    if (tok_.kind != Token::kName && tok_.kind != Token::kWord) Fail("expected a name");
    if (tok_.text.empty()) Fail("empty name");
    return Take().text;
  }
  void End() {
    // One closing semicolon is optional; anything after it is an error, so a text holds a single
    // statement.
    TakePunct(';');
    if (tok_.kind != Token::kEnd) Fail("unexpected text");
  }

 private:
  // Reads the token at pos_ into tok_ and leaves pos_ just behind it. At the end of the text the
  // token stays kEnd, however often this is called.
  void Advance() {
    while (pos_ < s_.size() && isspace((unsigned char)s_[pos_])) ++pos_;
    start_ = pos_;
    tok_ = Token{};
    if (pos_ >= s_.size()) return;
    unsigned char c = s_[pos_];
    if (c == '[' || c == '"' || c == '`') {
      tok_.kind = Token::kName;
      tok_.text = Quoted(c == '[' ? ']' : char(c));
    } else if (c == '\'') {
      tok_.kind = Token::kString;
      tok_.text = Quoted('\'');
    } else if (isdigit(c) || ((c == '-' || c == '+' || c == '.') && pos_ + 1 < s_.size() &&
                              (isdigit((unsigned char)s_[pos_ + 1]) || s_[pos_ + 1] == '.'))) {
      char* end;
      // strtod decides how far the number reaches, so "-1.5e3," yields "-1.5e3" and leaves the
      // comma. A sign with only a dot behind it gives length 0 and is refused.
      strtod(s_.c_str() + pos_, &end);
      size_t len = size_t(end - (s_.c_str() + pos_));
      if (len == 0) Fail("bad number");
      tok_.kind = Token::kNumber;
      tok_.text = s_.substr(pos_, len);
      pos_ += len;
    } else if (IsWordByte(c)) {
      size_t b = pos_;
      while (pos_ < s_.size() && IsWordByte((unsigned char)s_[pos_])) ++pos_;
      tok_.kind = Token::kWord;
      tok_.text = s_.substr(b, pos_ - b);
    } else if (strchr("(),?*;", c)) {
      tok_.kind = Token::kPunct;
      tok_.text = std::string(1, char(c));
      ++pos_;
    } else {
      Fail("unexpected character");
    }
  }

  // A quoted name or string; the closing quote doubled stands for itself.
  std::string Quoted(char close) {
    std::string out;
    for (++pos_;; ++pos_) {
      if (pos_ >= s_.size()) Fail("unterminated quote");
      if (s_[pos_] == close) {
        // A doubled quote adds one character and skips both: 'it''s' gives it's.
        if (pos_ + 1 < s_.size() && s_[pos_ + 1] == close) { out += close; ++pos_; continue; }
        ++pos_;
        return out;
      }
      out += s_[pos_];
    }
  }

  const std::string& s_;
  size_t pos_ = 0, start_ = 0;
  Token tok_;
};

std::vector<std::string> NameList(Lexer& lex) {
  std::vector<std::string> names;
  lex.Punct('(');
  do names.push_back(lex.Name()); while (lex.TakePunct(','));
  lex.Punct(')');
  return names;
}

Statement ParseCreate(Lexer& lex) {
  Statement st;
  st.kind = Statement::kCreate;
  lex.Keyword("TABLE");
  st.table = lex.Name();
  lex.Punct('(');
  do {
    st.columns.push_back(lex.Name());
    // The type: one or more words with an optional size; the sheet keeps no types.
    if (lex.Peek().kind != Token::kWord) lex.Fail("expected a column type");
    while (lex.Peek().kind == Token::kWord) lex.Take();
    if (lex.TakePunct('(')) {
      // Sizes are checked for form and then dropped: DECIMAL(10,2) passes and leaves nothing in
      // the Statement.
      do if (lex.Take().kind != Token::kNumber) lex.Fail("expected a size"); while (lex.TakePunct(','));
      lex.Punct(')');
    }
  } while (lex.TakePunct(','));
  lex.Punct(')');
  return st;
}

Statement ParseInsert(Lexer& lex) {
  Statement st;
  st.kind = Statement::kInsert;
  lex.Keyword("INTO");
  st.table = lex.Name();
  // Only looks at the parenthesis, since NameList takes it itself.
  if (lex.Peek().kind == Token::kPunct && lex.Peek().text == "(") st.columns = NameList(lex);
  lex.Keyword("VALUES");
  lex.Punct('(');
  do {
    ValueExpr v;
    if (lex.TakePunct('?')) {
      v.isParameter = true;
      // Markers are numbered from left to right: in VALUES (?, 5, ?) they get 0 and 1, and
      // parameterCount ends at 2.
      v.parameter = st.parameterCount++;
    } else if (lex.TakeKeyword("NULL")) {
    } else if (lex.Peek().kind == Token::kString) {
      v.literal = Cell::Text(lex.Take().text);
    } else if (lex.Peek().kind == Token::kNumber) {
      v.literal = Cell::Number(strtod(lex.Take().text.c_str(), nullptr));
    } else {
      lex.Fail("expected a value");
    }
    st.values.push_back(std::move(v));
  } while (lex.TakePunct(','));
  lex.Punct(')');
  // InsertRow relies on this match when it pairs names with values. Without a column list the
  // count can only be compared with the sheet's header, which is done there.
  if (!st.columns.empty() && st.columns.size() != st.values.size())
    throw SqlError{"21S01", "The number of values does not match the number of columns"};
  return st;
}

}  // namespace

Statement ParseStatement(const std::string& sql) {
  Lexer lex(sql);
  Statement st;
  if (lex.TakeKeyword("CREATE")) {
    st = ParseCreate(lex);
  } else if (lex.TakeKeyword("INSERT")) {
    st = ParseInsert(lex);
  } else if (lex.TakeKeyword("SELECT")) {
    // The kind needs no setting because a new Statement is a SELECT by default.
    lex.Punct('*');
    lex.Keyword("FROM");
    st.table = lex.Name();
  } else {
    lex.Fail("only CREATE TABLE, SELECT * and INSERT are supported");
  }
  lex.End();
  return st;
}

}  // namespace xls
