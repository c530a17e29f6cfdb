#include "platform/resources.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/file_io.h"

namespace eng {

namespace fs = std::filesystem;

DataError::DataError(const std::string& f, int l, const std::string& w)
    : std::runtime_error(f + (l > 0 ? ":" + std::to_string(l) : std::string()) + ": " + w),
      file(f),
      line(l),
      reason(w) {}

int JsonDocument::lineOf(const nlohmann::json::json_pointer& where) const { return jsonLineOf(text, where); }

void JsonDocument::fail(const nlohmann::json::json_pointer& where, const std::string& what) const {
  std::string at = where.to_string();
  throw DataError(file, lineOf(where), (at.empty() ? std::string() : "at " + at + ": ") + what);
}

Resources::Resources(std::string root) : root_(std::move(root)) {}

namespace {
// The key of a path and extension in the paths found: made in one allocation, as every
// picture, sound and template a level names is asked for at each of its loads.
std::string foundKey(std::string_view resourcePath, std::string_view extension) {
  std::string key;
  key.reserve(resourcePath.size() + 1 + extension.size());
  key.append(resourcePath).append(1, '\n').append(extension);
  return key;
}
}  // namespace

std::string Resources::filePath(std::string_view resourcePath, std::string_view extension) const {
  std::string key = foundKey(resourcePath, extension);
  if (auto it = found_.find(key); it != found_.end()) return it->second;
  std::string p(resourcePath);
  auto refuse = [&](const std::string& why) {
    throw DataError(p.empty() ? std::string("(empty resource path)") : p, 0, "refused resource path: " + why);
  };
  if (p.empty()) refuse("it is empty");
  if (p.size() > 512) refuse("it is too long");
  if (p.front() == '/' || p.find('\\') != std::string::npos || p.find(':') != std::string::npos)
    refuse("it must be relative to the asset folder");
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string part = p.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == "..") refuse("it tries to leave the asset folder");
    for (char ch : part)
      if (static_cast<unsigned char>(ch) < 0x20) refuse("it holds a control character");
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  std::string file = root_ + "/" + p + std::string(extension);
  // Only a file that is there can be reached through a link: one not there (a sound looked
  // for as a picture, asked at every load) costs a look, not the resolving of every link.
  std::error_code ec;
  if (!fs::exists(file, ec)) return file;
  refuseLinksOut(file, p);
  if (fs::is_regular_file(file, ec)) found_.emplace(std::move(key), file);
  return file;
}

void Resources::refuseLinksOut(const std::string& file, const std::string& resourcePath) const {
  std::error_code ec;
  if (realRoot_.empty()) realRoot_ = fs::weakly_canonical(root_, ec).string();
  // A folder's real place is resolved once (the asset folders do not change while the game
  // runs); then only a file that is itself a link needs resolving.
  fs::path f(file);
  std::string folder = f.parent_path().string();
  auto known = realFolders_.find(folder);
  if (known == realFolders_.end()) {
    // Only a place found is remembered: an empty one would make every later file there a
    // bare name, which reads as a link out of the asset folder.
    fs::path real = fs::weakly_canonical(folder, ec);
    if (ec) return;  // nothing known; opening it will tell
    known = realFolders_.emplace(folder, real.string()).first;
  }
  fs::path real = fs::is_symlink(f, ec) ? fs::weakly_canonical(f, ec) : fs::path(known->second) / f.filename();
  if (ec || realRoot_.empty()) return;  // nothing there to follow; opening it will tell
  fs::path inside = real.lexically_relative(realRoot_);
  if (inside.empty() || *inside.begin() == "..")
    throw DataError(resourcePath, 0, "refused resource path: a link takes it out of the asset folder, to " + real.string());
}

bool Resources::exists(std::string_view resourcePath, std::string_view extension) const {
  std::string key = foundKey(resourcePath, extension);
  if (found_.count(key)) return true;
  filePath(resourcePath, extension);  // remembers it when it is there
  return found_.count(key) > 0;
}

bool Resources::foundAsAnother(std::string_view resourcePath, std::string_view extension) const {
  std::string prefix = foundKey(resourcePath, {});
  for (auto it = found_.lower_bound(prefix); it != found_.end() && it->first.starts_with(prefix); ++it)
    if (std::string_view(it->first).substr(prefix.size()) != extension) return true;
  return false;
}

std::string Resources::readText(const std::string& path, const std::string& nameForMessages) {
  try {
    std::vector<std::uint8_t> bytes = readFileBounded(path, kMaxFileBytes);
    return std::string(bytes.begin(), bytes.end());
  } catch (const FileError& e) {
    throw DataError(nameForMessages, 0,
                    e.kind == FileError::Kind::NotFound ? std::string("cannot open the file") : e.what());
  }
}

namespace {
int lineAtOffset(std::string_view text, size_t offset) {
  int line = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i)
    if (text[i] == '\n') ++line;
  return line;
}

// Where JSON text nests too deeply or holds a number no double can, before the parser
// builds it. Malformed text is left to the parser, which names its place itself.
void checkJsonText(std::string_view text, const std::string& file) {
  int depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
    } else if (c == '{' || c == '[') {
      if (++depth > kMaxJsonDepth)
        throw DataError(file, lineAtOffset(text, i),
                        "the data nests more than " + std::to_string(kMaxJsonDepth) + " levels deep");
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      size_t end = text.find_first_not_of("0123456789+-.eE", i);
      std::string number(text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i));
      if (std::isinf(std::strtod(number.c_str(), nullptr)))
        throw DataError(file, lineAtOffset(text, i), "the number " + number + " is beyond the range of numbers");
      i += number.size() - 1;
    }
  }
}
}  // namespace

nlohmann::json parseJsonText(std::string_view text, const std::string& file) {
  checkJsonText(text, file);
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    throw DataError(file, lineAtOffset(text, e.byte > 0 ? e.byte - 1 : 0), std::string("malformed JSON: ") + e.what());
  } catch (const nlohmann::json::exception& e) {
    throw DataError(file, 0, std::string("malformed JSON: ") + e.what());
  }
}

const JsonDocument& Resources::json(std::string_view resourcePath) {
  auto it = cache_.find(resourcePath);
  if (it != cache_.end()) return *it->second;
  std::string path = filePath(resourcePath, ".json");
  auto doc = std::make_unique<JsonDocument>();
  doc->file = path;
  doc->text = readText(path, path);
  doc->root = parseJsonText(doc->text, path);
  auto& ref = *doc;
  cache_.emplace(std::string(resourcePath), std::move(doc));
  return ref;
}

const JsonDocument& Resources::addGenerated(std::string resourcePath, std::string file, nlohmann::json root) {
  auto doc = std::make_unique<JsonDocument>();
  doc->file = std::move(file);
  doc->root = std::move(root);
  auto& ref = *doc;
  cache_[std::move(resourcePath)] = std::move(doc);
  return ref;
}

// --- finding the line of a JSON pointer ----------------------------------------------

namespace {
class JsonCursor {
 public:
  explicit JsonCursor(std::string_view t) : text(t) {}
  std::string_view text;
  size_t pos = 0;
  void ws() {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\n' || text[pos] == '\r' || text[pos] == '\t'))
      ++pos;
  }
  bool eat(char c) {
    ws();
    if (pos < text.size() && text[pos] == c) { ++pos; return true; }
    return false;
  }
  std::string str() {  // at an opening quote; simple escapes are enough for keys
    std::string out;
    ++pos;
    while (pos < text.size() && text[pos] != '"') {
      if (text[pos] == '\\' && pos + 1 < text.size()) { out += text[pos + 1]; pos += 2; continue; }
      out += text[pos++];
    }
    ++pos;
    return out;
  }
  bool skipValue(int depth = 0) {
    ws();
    if (pos >= text.size() || depth > 512) return false;
    char c = text[pos];
    if (c == '"') { str(); return true; }
    if (c == '{' || c == '[') {
      char close = c == '{' ? '}' : ']';
      ++pos;
      if (eat(close)) return true;
      do {
        ws();
        if (c == '{') { if (pos >= text.size() || text[pos] != '"') return false; str(); if (!eat(':')) return false; }
        if (!skipValue(depth + 1)) return false;
      } while (eat(','));
      return eat(close);
    }
    while (pos < text.size() && text[pos] != ',' && text[pos] != '}' && text[pos] != ']' && text[pos] != ' ' &&
           text[pos] != '\n' && text[pos] != '\r' && text[pos] != '\t')
      ++pos;
    return true;
  }
  bool enter(const std::string& token) {
    ws();
    if (pos >= text.size()) return false;
    if (text[pos] == '{') {
      ++pos;
      if (eat('}')) return false;
      do {
        ws();
        if (pos >= text.size() || text[pos] != '"') return false;
        std::string key = str();
        if (!eat(':')) return false;
        if (key == token) { ws(); return true; }
        if (!skipValue()) return false;
      } while (eat(','));
      return false;
    }
    if (text[pos] == '[') {
      ++pos;
      size_t index = 0;
      try { index = std::stoul(token); } catch (...) { return false; }
      if (eat(']')) return false;
      for (size_t i = 0; i < index; ++i) {
        if (!skipValue() || !eat(',')) return false;
      }
      ws();
      return true;
    }
    return false;
  }
};
}  // namespace

namespace {
std::vector<std::string> pointerTokens(const nlohmann::json::json_pointer& where) {
  std::string p = where.to_string();
  std::vector<std::string> tokens;
  size_t i = 1;
  while (i <= p.size() && !p.empty()) {
    size_t slash = p.find('/', i);
    std::string tok = p.substr(i, slash == std::string::npos ? std::string::npos : slash - i);
    for (size_t k; (k = tok.find("~1")) != std::string::npos;) tok.replace(k, 2, "/");
    for (size_t k; (k = tok.find("~0")) != std::string::npos;) tok.replace(k, 2, "~");
    tokens.push_back(tok);
    if (slash == std::string::npos) break;
    i = slash + 1;
  }
  return tokens;
}
}  // namespace

int jsonLineOf(std::string_view text, const nlohmann::json::json_pointer& where) {
  if (text.empty()) return 0;
  JsonCursor cur(text);
  std::vector<std::string> tokens = pointerTokens(where);
  int lastGood = lineAtOffset(text, 0);
  cur.ws();
  for (auto& t : tokens) {
    if (!cur.enter(t)) return lastGood;
    lastGood = lineAtOffset(text, cur.pos);
  }
  return lineAtOffset(text, cur.pos);
}

std::vector<int> jsonElementLines(std::string_view text, const nlohmann::json::json_pointer& where) {
  std::vector<int> lines;
  JsonCursor cur(text);
  cur.ws();
  for (auto& t : pointerTokens(where))
    if (!cur.enter(t)) return lines;
  if (!cur.eat('[') || cur.eat(']')) return lines;
  // Lines counted on from one element to the next, so the pass stays linear.
  int line = lineAtOffset(text, cur.pos);
  size_t counted = cur.pos;
  do {
    cur.ws();
    for (; counted < cur.pos; ++counted)
      if (text[counted] == '\n') ++line;
    lines.push_back(line);
    if (!cur.skipValue()) break;
  } while (cur.eat(','));
  return lines;
}

}  // namespace eng
