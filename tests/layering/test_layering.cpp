#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace zef {
namespace {

namespace fs = std::filesystem;

// The folders that build one library each, and the folders each may include from: the layers below it.
// This mirrors the libraries' links in the CMake files.
const std::map<std::string, std::set<std::string>> kLayers = {
    {"console", {}},
    {"debrief", {"console"}},
    {"flight", {"debrief", "console"}},
    {"frontend", {"flight", "console"}},
    {"host/render", {"console"}},
    {"host/script", {"console"}},
    {"host/headless", {"host/render", "host/script", "console"}},
    {"host/live", {"console"}},
    {"host/sdl", {"host/render", "host/live", "host/script", "console"}},
    {"host/web", {"host/render", "host/headless", "host/live", "console"}},
    {"app", {"frontend", "host/headless", "host/script", "host/sdl", "host/web", "host/render", "console"}},
    {"tools", {"console"}},
};

// The console and the game run in machine time on any host: nothing of the real world reaches them.
const std::set<std::string> kModelFolders = {"console", "frontend", "flight", "debrief"};
const std::regex kPlatformHeader(
    R"(<(chrono|ctime|time\.h|thread|mutex|condition_variable|future|atomic|random|filesystem|fstream|iostream|)"
    R"(csignal|signal\.h|unistd\.h|sys/.*|SDL.*|emscripten.*|X11/.*|windows\.h)>|"(host|app|tools)/.*")");

struct Include {
  std::string file;  // the including file, from the project's root
  int line = 0;
  std::string target;  // as written, brackets or quotes included
};

std::vector<Include> IncludesOf(const fs::path& root, const fs::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"][^>"]+[>"]))");
  std::vector<Include> out;
  std::ifstream in(file);
  std::string text;
  for (int number = 1; std::getline(in, text); ++number) {
    std::smatch match;
    if (std::regex_search(text, match, kInclude))
      out.push_back({fs::relative(file, root).generic_string(), number, match[1].str()});
  }
  return out;
}

// The folder of kLayers that holds `path` (from the project's root), or "" for none.
std::string FolderOf(const std::string& path) {
  std::string best;
  for (const auto& [folder, below] : kLayers)
    if (path.rfind(folder + "/", 0) == 0 && folder.size() > best.size()) best = folder;
  return best;
}

std::vector<Include> AllIncludes() {
  const fs::path root = ZEF_SOURCE_DIR;
  std::vector<Include> out;
  for (const auto& [folder, below] : kLayers) {
    if (!fs::exists(root / folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
      const auto extension = entry.path().extension();
      if (extension != ".cpp" && extension != ".h") continue;
      if (FolderOf(fs::relative(entry.path(), root).generic_string()) != folder) continue;
      for (auto& include : IncludesOf(root, entry.path())) out.push_back(std::move(include));
    }
  }
  return out;
}

// The folder that a quoted include names, or "" for a system header.
std::string TargetFolder(const Include& include) {
  if (include.target.front() != '"') return "";
  return FolderOf(include.target.substr(1, include.target.size() - 2));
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

TEST(Layering, TheSourcesAreFound) {
  const auto includes = AllIncludes();
  EXPECT_GT(includes.size(), 200u);
  EXPECT_TRUE(std::any_of(includes.begin(), includes.end(),
                          [](const Include& i) { return i.file == "flight/run_flight.cpp"; }));
}

TEST(Layering, TheConsoleAndTheGameIncludeNoPlatformOrHostHeader) {
  for (const auto& include : AllIncludes()) {
    if (!kModelFolders.contains(FolderOf(include.file))) continue;
    EXPECT_FALSE(std::regex_match(include.target, kPlatformHeader)) << Describe(include);
  }
}

TEST(Layering, EachFolderIncludesOnlyItselfAndTheLayersBelowIt) {
  for (const auto& include : AllIncludes()) {
    const std::string from = FolderOf(include.file);
    const std::string to = TargetFolder(include);
    if (to.empty() || to == from) continue;
    EXPECT_TRUE(kLayers.at(from).contains(to)) << Describe(include);
  }
}

TEST(Layering, TheFolderGraphHasNoCycle) {
  std::map<std::string, std::set<std::string>> graph;
  for (const auto& include : AllIncludes()) {
    const std::string to = TargetFolder(include);
    if (!to.empty() && to != FolderOf(include.file)) graph[FolderOf(include.file)].insert(to);
  }
  const auto cycle = FindCycle(graph);
  std::string shown;
  for (const auto& folder : cycle) shown += (shown.empty() ? "" : " -> ") + folder;
  EXPECT_TRUE(cycle.empty()) << shown;
}

TEST(Layering, TheCheckerSeesACycleAndAPlatformHeader) {
  EXPECT_EQ(FindCycle({{"frontend", {"flight"}}, {"flight", {"debrief", "frontend"}}}),
            (std::vector<std::string>{"flight", "frontend", "flight"}));
  EXPECT_TRUE(FindCycle({{"frontend", {"flight"}}, {"flight", {"debrief"}}}).empty());
  for (const char* header : {"<chrono>", "<thread>", "<SDL2/SDL.h>", "<sys/time.h>", "\"host/sdl/video.h\""})
    EXPECT_TRUE(std::regex_match(std::string(header), kPlatformHeader)) << header;
  for (const char* header : {"<string>", "<cmath>", "\"console/console.h\""})
    EXPECT_FALSE(std::regex_match(std::string(header), kPlatformHeader)) << header;
}

}  // namespace
}  // namespace zef
