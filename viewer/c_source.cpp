#include "viewer/c_source.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "platform/file_names.h"
#include "viewer/view_error.h"

namespace {

// The most includes one file may bring in, directly or through others:
// far more than any picture needs, and few enough that includes which
// fan out (each file including the next twice) end quickly.
constexpr int MaxInclusions = 4096;
// The deepest chain of includes, as deep as GCC allows.
constexpr std::size_t MaxDepth = 200;

// Blanks a byte but keeps line ends, so that line numbers stay right.
char Blank(char c) { return c == '\n' ? '\n' : ' '; }

// The source with its comments, preprocessor lines and literals blanked,
// and where each preprocessor line starts (its '#').
struct TCode {
  std::string Text;
  std::vector<std::size_t> Directives;
};

TCode CodeOnly(std::string_view source) {
  TCode code{std::string(source), {}};
  std::string& text = code.Text;
  // A UTF-8 byte order mark, which editors on Windows like to write.
  if (text.starts_with("\xEF\xBB\xBF")) text.replace(0, 3, "   ");
  bool lineStart = true;  // only blanks so far on this line
  bool directive = false;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (c == '/' && next == '*') {
      const std::size_t end = text.find("*/", at + 2);
      const std::size_t stop = end == std::string::npos ? text.size() : end + 2;
      for (; at < stop; ++at) text[at] = Blank(text[at]);
    } else if (c == '/' && next == '/') {
      for (; at < text.size() && text[at] != '\n'; ++at) text[at] = ' ';
    } else if (c == '"' || c == '\'') {
      text[at++] = ' ';
      for (; at < text.size() && text[at] != c && text[at] != '\n'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) text[at++] = ' ';
        text[at] = Blank(text[at]);
      }
      if (at < text.size() && text[at] == c) text[at++] = ' ';
    } else if (c == '\n') {
      // A directive goes on past a line that ends in a backslash.
      const std::size_t end = at > 0 && source[at - 1] == '\r' ? at - 1 : at;
      directive = directive && end > 0 && source[end - 1] == '\\';
      lineStart = true;
      ++at;
    } else {
      if (c == '#' && lineStart) {
        directive = true;
        code.Directives.push_back(at);
      }
      if (c != ' ' && c != '\t' && c != '\r') lineStart = false;
      if (directive) text[at] = ' ';
      ++at;
    }
  }
  return code;
}

int LineOf(std::string_view text, std::size_t at) {
  return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
}

// The file an #include line names: "name" or <name>.
struct TInclude {
  std::string Name;
  bool Quoted;
};

// The include of the directive at `at` (its '#'), or nothing for another
// directive.
std::optional<TInclude> IncludeAt(std::string_view source, std::size_t at, const std::vector<ViewText>& where) {
  std::string_view line = source.substr(at + 1, source.find('\n', at) - at - 1);
  const auto skipBlanks = [&line] {
    while (!line.empty() && (line[0] == ' ' || line[0] == '\t')) line.remove_prefix(1);
  };
  skipBlanks();
  if (!line.starts_with("include")) return std::nullopt;
  line.remove_prefix(7);
  skipBlanks();
  const char close = line.empty() ? '\0' : line[0] == '"' ? '"' : line[0] == '<' ? '>' : '\0';
  const std::size_t end = close == '\0' ? std::string_view::npos : line.find(close, 1);
  if (end == std::string_view::npos || end == 1) throw ViewError(where, ViewError(ViewMessageId::IncludeForm));
  return TInclude{std::string(line.substr(1, end - 1)), close == '"'};
}

struct TExpansion {
  const IncludeFiles& Includes;
  // The files being read, outermost first, as lexically normal paths.
  std::vector<std::string> Chain;
  int Inclusions = 0;
  std::vector<ValuesPiece> Pieces;
};

// Where a compiler would look for the include of `file`, in order.
std::vector<std::string> Candidates(const TInclude& include, const std::string& file, const IncludeFiles& includes) {
  const std::filesystem::path name = FileSystemPath(include.Name);
  if (name.is_absolute()) return {include.Name};
  std::vector<std::string> candidates;
  if (include.Quoted) candidates.push_back(NameOfPath(FileSystemPath(file).parent_path() / name));
  for (const std::string& folder : includes.Folders) candidates.push_back(NameOfPath(FileSystemPath(folder) / name));
  return candidates;
}

void Expand(TExpansion& expansion, const std::string& file, std::string_view source, bool wholeText);

void ExpandInclude(TExpansion& expansion, const TInclude& include, const std::string& file,
                   const std::vector<ViewText>& where) {
  const IncludeFiles& includes = expansion.Includes;
  const std::vector<std::string> candidates = Candidates(include, file, includes);
  if (candidates.empty()) throw ViewError(where, ViewError(ViewMessageId::NoIncludeFolder, {include.Name}));
  const auto found = std::find_if(candidates.begin(), candidates.end(), includes.Exists);
  // Reading the first candidate when none exists gives the usual message.
  const std::string& name = found == candidates.end() ? candidates.front() : *found;
  const std::string normal = NameOfPath(FileSystemPath(name).lexically_normal());
  if (std::find(expansion.Chain.begin(), expansion.Chain.end(), normal) != expansion.Chain.end()) {
    throw ViewError(where, ViewError(ViewMessageId::IncludeCircle, {name}));
  }
  if (expansion.Chain.size() > MaxDepth) {
    throw ViewError(where, ViewError(ViewMessageId::IncludeTooDeep, {std::to_string(MaxDepth)}));
  }
  if (++expansion.Inclusions > MaxInclusions) {
    throw ViewError(where, ViewError(ViewMessageId::TooManyIncludes, {std::to_string(MaxInclusions)}));
  }
  std::string text;
  try {
    text = includes.Read(name);
  } catch (const ViewError& error) {
    throw ViewError(where, error);
  }
  expansion.Chain.push_back(normal);
  Expand(expansion, name, text, true);
  expansion.Chain.pop_back();
}

// Adds the pieces of the values of one file; an included file is values
// throughout.
void Expand(TExpansion& expansion, const std::string& file, std::string_view source, bool wholeText) {
  const TCode code = CodeOnly(source);
  std::size_t begin = 0;
  std::size_t end = code.Text.size();
  if (const std::size_t open = wholeText ? std::string::npos : code.Text.find('{'); open != std::string::npos) {
    const std::size_t close = code.Text.find('}', open);
    if (close == std::string::npos) {
      throw ViewError(PlaceOf(file, LineOf(code.Text, open)), ViewError(ViewMessageId::BraceNotClosed));
    }
    // A header declares the array once for each compiler, under #if, and
    // all the declarations share the values after the last of them.
    begin = code.Text.rfind('{', close) + 1;
    end = close;
  } else if (!wholeText && code.Text.find_first_of(";=") != std::string::npos) {
    // Code without an initializer, such as a header's extern declaration.
    throw ViewError(PlaceOf(file), ViewError(ViewMessageId::NoInitializer));
  }
  for (const std::size_t directive : code.Directives) {
    if (directive < begin || directive >= end) continue;
    const std::vector<ViewText> where = PlaceOf(file, LineOf(code.Text, directive));
    const std::optional<TInclude> include = IncludeAt(source, directive, where);
    if (!include) continue;
    expansion.Pieces.push_back({file, LineOf(code.Text, begin), code.Text.substr(begin, directive - begin)});
    ExpandInclude(expansion, *include, file, where);
    begin = directive;
  }
  expansion.Pieces.push_back({file, LineOf(code.Text, begin), code.Text.substr(begin, end - begin)});
}

}  // namespace

std::vector<ValuesPiece> ValuesPieces(const std::string& file, std::string_view source, const IncludeFiles& includes) {
  TExpansion expansion{includes, {NameOfPath(FileSystemPath(file).lexically_normal())}, 0, {}};
  Expand(expansion, file, source, false);
  return expansion.Pieces;
}
