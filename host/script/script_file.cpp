#include "host/script/script_file.h"

#include <fstream>
#include <sstream>

namespace zef {

Result<std::string> ReadScriptFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return Failure{"cannot read the script " + path};
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace zef
