/*
 * Lists a folder's files once into a map from URL path to file, then answers requests out of that
 * map. List records each file's content type and, in a second pass, whether a .br or .gz sibling
 * is in the map too. Serve finds the request's path there, lets Accept-Encoding pick the plain or
 * a compressed file, and reads its bytes from the disk anew for each request. The set of paths is
 * thus fixed after List, while the contents are as the disk has them at that moment.
 */
#include "server/page_files.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string_view>

namespace zef {

namespace {

// Goes by the last extension alone and minds its case: ".PNG" gets the fallback type. "app.js.br"
// counts as ".br", which is why Serve takes the type from the plain file's entry when it sends a
// compressed sibling.
std::string ContentTypeOf(const std::filesystem::path& path) {
  static const std::map<std::string, std::string, std::less<>> kTypes = {
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".zip", "application/zip"},
      {".br", "application/octet-stream"},
      {".gz", "application/gzip"},
  };
  const auto found = kTypes.find(path.extension().string());
  return found == kTypes.end() ? "application/octet-stream" : found->second;
}

// Whether the Accept-Encoding list `accepted` takes `coding`, and not at q=0.
bool Accepts(std::string_view accepted, std::string_view coding) {
  while (!accepted.empty()) {
    const std::size_t comma = accepted.find(',');
    std::string_view item = accepted.substr(0, comma);
    // The last item needs its own branch: npos + 1 wraps to 0, so substr would return the whole
    // list again and the loop would not end.
    accepted = comma == std::string_view::npos ? std::string_view{} : accepted.substr(comma + 1);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    const std::size_t semicolon = item.find(';');
    std::string_view name = item.substr(0, semicolon);
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    if (name != coding) continue;
    if (semicolon == std::string_view::npos) return true;
    std::string_view q = item.substr(semicolon + 1);
    while (!q.empty() && q.front() == ' ') q.remove_prefix(1);
    // Text made only of the characters "q=0." is a zero: "q=0" and "q=0.000" refuse the coding,
    // while the 5 in "q=0.5" accepts it.
    return !(q.starts_with("q=0") && q.find_first_not_of("q=0.", 0) == std::string_view::npos);
  }
  return false;
}

// Looks at each part of the path, so "a/.cache/b.js" is hidden as well as ".env". The path must be
// relative to the listed folder, or a dot in the folder's own location would hide everything.
bool Hidden(const std::filesystem::path& relative) {
  for (const auto& part : relative) {
    if (part.string().starts_with(".")) return true;
  }
  return false;
}

}  // namespace

PageFiles PageFiles::List(const std::filesystem::path& folder) {
  PageFiles page;
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) return page;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    const std::filesystem::path relative = it->path().lexically_relative(folder);
    if (Hidden(relative) || !it->is_regular_file(error)) continue;
    page.m_files["/" + relative.generic_string()] = File{it->path(), ContentTypeOf(it->path())};
  }
  // Waits for the complete map, because a directory is walked in no fixed order and "app.js" may
  // come before "app.js.br".
  for (auto& [name, file] : page.m_files) {
    file.brotli = page.m_files.contains(name + ".br");
    file.gzip = page.m_files.contains(name + ".gz");
  }
  return page;
}

bool PageFiles::Serve(const httplib::Request& request, httplib::Response& response) const {
  const auto found =
      m_files.find(request.path == "/" ? std::string_view("/index.html") : std::string_view(request.path));
  if (found == m_files.end()) return false;
  const File& file = found->second;
  std::filesystem::path path = file.path;
  const std::string accepted = request.get_header_value("Accept-Encoding");
  if (file.brotli && Accepts(accepted, "br")) {
    path += ".br";
    response.set_header("Content-Encoding", "br");
  } else if (file.gzip && Accepts(accepted, "gzip")) {
    path += ".gz";
    response.set_header("Content-Encoding", "gzip");
  }
  // Set for the plain file too: a shared cache must not hand one browser's variant to another that
  // asked for a different coding.
  if (file.brotli || file.gzip) response.set_header("Vary", "Accept-Encoding");
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) return false;
  // The service worker keeps the page for offline play; the browser asks again each time it is online.
  response.set_header("Cache-Control", "no-cache");
  // Shared with the provider below, which the library calls after Serve has returned; a local
  // string would be gone by then.
  auto body = std::make_shared<const std::string>(bytes.str());
  // An empty file is answered here, so the provider always has a length above zero.
  if (body->empty()) {
    response.set_content("", file.contentType);
    return true;
  }
  // Handed over as a provider of a known length, which the library sends as it is: a body it holds
  // itself it would compress again for a browser that takes compressed answers.
  response.set_content_provider(body->size(), file.contentType,
                                [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                  return sink.write(body->data() + offset, length);
                                });
  return true;
}

}  // namespace zef
