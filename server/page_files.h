#pragma once

#include <httplib.h>

#include <filesystem>
#include <map>
#include <string>

namespace zef {

// The web page's files, served from the folder they were built into. The folder is listed once, when
// the server starts: a request only picks a file from that list by its exact path, so nothing a sender
// writes ever becomes a path on the disk. Beside FILE, FILE.br and FILE.gz made at build time are sent
// instead to a browser that takes them.
class PageFiles {
 public:
  // The files under `folder`; none when there is no such folder. Names that begin with a dot are left out.
  static PageFiles List(const std::filesystem::path& folder);

  std::size_t Count() const { return m_files.size(); }

  // Answers a GET or HEAD of `request.path` ("/" is "/index.html"); false when no file has that path.
  bool Serve(const httplib::Request& request, httplib::Response& response) const;

 private:
  struct File {
    std::filesystem::path path;
    std::string contentType;
    bool brotli = false;
    bool gzip = false;
  };
  std::map<std::string, File, std::less<>> m_files;
};

}  // namespace zef
