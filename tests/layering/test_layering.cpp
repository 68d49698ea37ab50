// The layers as the build states them: each build writes its targets (zef_write_layers in the top
// CMakeLists.txt), and every include that the build compiles must name a folder that the including
// folder's targets link or compile from.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/read_file.h"

namespace zef {
namespace {

namespace fs = std::filesystem;

// One target of the build: a library or a program.
struct Target {
  std::string name;
  std::string folder;              // the folder that defines it, from the project's root
  std::vector<std::string> links;  // other targets, or libraries from outside
  std::vector<fs::path> sources;
  std::string options;  // its compile options, as CMake lists them
  std::string type;     // CMake's: STATIC_LIBRARY, OBJECT_LIBRARY, EXECUTABLE, ...
};

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

class Graph {
 public:
  // One line a target, its fields apart by tabs: the name, the folder, the links, the sources (relative to
  // the folder or absolute), the compile options and the kind; the lists are CMake's, apart by semicolons.
  Graph(const std::string& text, const fs::path& root) : m_root(root) {
    for (const std::string& line : Split(text, '\n')) {
      std::vector<std::string> fields = Split(line, '\t');
      fields.resize(6);
      const fs::path folder = fields[1];
      Target target{fields[0], folder.lexically_relative(root).generic_string(), Split(fields[2], ';'), {}, fields[4],
                    fields[5]};
      for (const std::string& source : Split(fields[3], ';'))
        target.sources.push_back((folder / source).lexically_normal());
      m_targets.push_back(std::move(target));
    }
  }

  const fs::path& Root() const { return m_root; }
  const std::vector<Target>& Targets() const { return m_targets; }

  // The folder of a target that holds `file` (absolute), or "" for none: generated sources have none.
  std::string FolderOf(const fs::path& file) const {
    const std::string path = file.lexically_relative(m_root).generic_string();
    std::string best;
    for (const Target& target : m_targets)
      if (path.starts_with(target.folder + "/") && target.folder.size() > best.size()) best = target.folder;
    return best;
  }

  // The folders each folder may include from: its own, those its targets compile sources from, and those
  // of every target they link, through those targets' links in turn. Outside libraries are no folder.
  std::map<std::string, std::set<std::string>> AllowedFolders() const {
    std::map<std::string, std::set<std::string>> allowed;
    for (const Target& target : m_targets) {
      std::set<std::string>& folders = allowed[target.folder];
      std::set<std::string> seen;
      std::vector<const Target*> todo{&target};
      while (!todo.empty()) {
        const Target* next = todo.back();
        todo.pop_back();
        if (!seen.insert(next->name).second) continue;
        folders.insert(next->folder);
        for (const fs::path& source : next->sources)
          if (const std::string folder = FolderOf(source); !folder.empty()) folders.insert(folder);
        for (const std::string& link : next->links) {
          const auto linked =
              std::find_if(m_targets.begin(), m_targets.end(), [&](const Target& t) { return t.name == link; });
          if (linked != m_targets.end()) todo.push_back(&*linked);
        }
      }
    }
    return allowed;
  }

 private:
  fs::path m_root;
  std::vector<Target> m_targets;
};

struct Include {
  std::string file;  // the including file, from the project's root
  std::string folder;
  int line = 0;
  std::string target;  // as written, brackets or quotes included
};

// Every include of the files the build compiles: its sources, and the project's headers they reach.
std::vector<Include> CompiledIncludes(const Graph& graph) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"]([^>"]+)[>"]))");
  std::vector<Include> out;
  std::set<fs::path> seen;
  std::vector<fs::path> todo;
  for (const Target& target : graph.Targets())
    for (const fs::path& source : target.sources)
      if (!graph.FolderOf(source).empty()) todo.push_back(source);
  while (!todo.empty()) {
    const fs::path file = todo.back();
    todo.pop_back();
    if (!seen.insert(file).second) continue;
    std::istringstream in(testing::ReadFile(file));
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
      std::smatch match;
      if (!std::regex_search(text, match, kInclude)) continue;
      out.push_back({file.lexically_relative(graph.Root()).generic_string(), graph.FolderOf(file), number, match[1]});
      if (const fs::path named = graph.Root() / match[2].str(); match[1].str().front() == '"' && fs::exists(named))
        todo.push_back(named);
    }
  }
  return out;
}

// The folder that a quoted include names, or "" for a system header.
std::string TargetFolder(const Graph& graph, const Include& include) {
  if (include.target.front() != '"') return "";
  return graph.FolderOf(graph.Root() / include.target.substr(1, include.target.size() - 2));
}

// A cycle in the graph as a path that returns to its start, or empty when there is none.
std::vector<std::string> FindCycle(const std::map<std::string, std::set<std::string>>& graph) {
  std::map<std::string, int> state;  // 1: on the current path, 2: done
  std::vector<std::string> path;
  std::vector<std::string> cycle;
  auto visit = [&](auto&& self, const std::string& node) -> bool {
    state[node] = 1;
    path.push_back(node);
    if (const auto it = graph.find(node); it != graph.end()) {
      for (const auto& next : it->second) {
        if (state[next] == 1) {
          cycle.assign(std::find(path.begin(), path.end(), next), path.end());
          cycle.push_back(next);
          return true;
        }
        if (state[next] == 0 && self(self, next)) return true;
      }
    }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& [node, edges] : graph)
    if (state[node] == 0 && visit(visit, node)) return cycle;
  return {};
}

std::string Describe(const Include& include) {
  return include.file + ":" + std::to_string(include.line) + " includes " + include.target;
}

// The console and the game: what the forbidden calls header is forced into.
const std::set<std::string> kModelFolders = {"console", "frontend", "flight", "debrief"};
// From outside the project they include the C++ standard library only, whose platform calls the header
// forbids: no POSIX, SDL, emscripten or other library header.
const std::regex kStandardHeader(R"(<[a-z_]+>)");

// A build and the file it writes its targets to, and a source that only it compiles.
struct Build {
  const char* name;
  const char* layers;
  const char* ownSource;  // from the project's root
};

void PrintTo(const Build& build, std::ostream* out) { *out << build.name; }

class Layering : public ::testing::TestWithParam<Build> {
 protected:
  Layering() : m_graph(testing::ReadFile(GetParam().layers), ZEF_SOURCE_DIR) {}
  Graph m_graph;
};

TEST_P(Layering, TheTargetsAndWhatTheyCompileAreFound) {
  ASSERT_FALSE(m_graph.Targets().empty()) << "no targets in " << GetParam().layers;
  const auto includes = CompiledIncludes(m_graph);
  EXPECT_GT(includes.size(), 200u);
  for (const char* file : {"flight/run_flight.cpp", "host/web/web_keys.cpp", GetParam().ownSource})
    EXPECT_TRUE(std::any_of(includes.begin(), includes.end(), [&](const Include& i) { return i.file == file; }))
        << file;
}

TEST_P(Layering, TheConsoleAndTheGameAreCompiledWithTheForbiddenCallsHeader) {
  const std::string forced = "-include " + (fs::path(ZEF_SOURCE_DIR) / "console/forbidden.h").string();
  for (const Target& target : m_graph.Targets()) {
    if (!kModelFolders.contains(target.folder)) continue;
    EXPECT_NE(target.options.find(forced), std::string::npos) << target.name;
  }
}

TEST_P(Layering, TheConsoleAndTheGameIncludeNothingFromOutsideButTheStandardLibrary) {
  for (const auto& include : CompiledIncludes(m_graph)) {
    if (!kModelFolders.contains(include.folder) || include.target.front() != '<') continue;
    EXPECT_TRUE(std::regex_match(include.target, kStandardHeader)) << Describe(include);
  }
}

TEST_P(Layering, EachFolderIncludesOnlyFromTheFoldersItsTargetsLinkOrCompile) {
  const auto allowed = m_graph.AllowedFolders();
  for (const auto& include : CompiledIncludes(m_graph)) {
    const std::string to = TargetFolder(m_graph, include);
    if (to.empty() || to == include.folder) continue;
    EXPECT_TRUE(allowed.contains(include.folder) && allowed.at(include.folder).contains(to)) << Describe(include);
  }
}

// One library a folder, so that the folders' layers are the libraries' and a wrong include between two
// parts of the program cannot hide inside one folder.
TEST_P(Layering, EachFolderIsOneLibrary) {
  std::map<std::string, std::vector<std::string>> libraries;
  for (const Target& target : m_graph.Targets())
    if (target.type.ends_with("_LIBRARY")) libraries[target.folder].push_back(target.name);
  EXPECT_GT(libraries.size(), 10u);
  for (const auto& [folder, names] : libraries) {
    std::string shown;
    for (const std::string& name : names) shown += " " + name;
    EXPECT_EQ(names.size(), 1u) << folder << " holds" << shown;
  }
}

TEST_P(Layering, TheFolderGraphHasNoCycle) {
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& include : CompiledIncludes(m_graph)) {
    const std::string to = TargetFolder(m_graph, include);
    if (!to.empty() && to != include.folder) graph[include.folder].insert(to);
  }
  const auto cycle = FindCycle(graph);
  std::string shown;
  for (const auto& folder : cycle) shown += (shown.empty() ? "" : " -> ") + folder;
  EXPECT_TRUE(cycle.empty()) << shown;
}

// The native build, and the web build when emscripten is there: only it compiles the page's host and the
// page's and node's programs.
const Build kBuilds[] = {
    {"Native", ZEF_NATIVE_LAYERS, "host/live/window_host.cpp"},
#ifdef ZEF_WEB_LAYERS
    {"Web", ZEF_WEB_LAYERS, "host/web/web_host.cpp"},
#endif
};
INSTANTIATE_TEST_SUITE_P(Builds, Layering, ::testing::ValuesIn(kBuilds),
                         [](const ::testing::TestParamInfo<Build>& info) { return std::string(info.param.name); });

TEST(LayeringChecker, TakesTheLayersFromTheTargetsLinksAndSources) {
  // The game links the model and a library from outside; the model also compiles a table of the
  // font folder's and a generated file, which lies in no folder.
  const Graph graph(
      "zef_game\t/p/game\tzef_model;Outside::Library\tgame.cpp\t\n"
      "zef_model\t/p/model\tzef_base\tmodel.cpp;/p/font/table.cpp;/p/build/generated.cpp\t\n"
      "zef_base\t/p/base\t\tbase.cpp\t\n"
      "zef_font\t/p/font\t\ttable.cpp\t\n"
      "fontgen\t/p/tools\tzef_base\tfontgen.cpp\t\n"
      "iconcrop\t/p/tools\t\ticoncrop.cpp\t\n",
      "/p");
  EXPECT_EQ(graph.FolderOf("/p/font/table.cpp"), "font");
  EXPECT_EQ(graph.FolderOf("/p/build/generated.cpp"), "");
  const std::map<std::string, std::set<std::string>> expected = {
      {"game", {"game", "model", "font", "base"}},
      {"model", {"model", "font", "base"}},
      {"base", {"base"}},
      {"font", {"font"}},
      {"tools", {"tools", "base"}},
  };
  EXPECT_EQ(graph.AllowedFolders(), expected);
}

TEST(LayeringChecker, SeesACycleAndAHeaderFromOutsideTheStandardLibrary) {
  EXPECT_EQ(FindCycle({{"frontend", {"flight"}}, {"flight", {"debrief", "frontend"}}}),
            (std::vector<std::string>{"flight", "frontend", "flight"}));
  EXPECT_TRUE(FindCycle({{"frontend", {"flight"}}, {"flight", {"debrief"}}}).empty());
  for (const char* header : {"<SDL2/SDL.h>", "<sys/time.h>", "<unistd.h>", "<emscripten.h>", "<gtest/gtest.h>"})
    EXPECT_FALSE(std::regex_match(std::string(header), kStandardHeader)) << header;
  for (const char* header : {"<string>", "<cstdio>", "<string_view>"})
    EXPECT_TRUE(std::regex_match(std::string(header), kStandardHeader)) << header;
}

}  // namespace
}  // namespace zef
