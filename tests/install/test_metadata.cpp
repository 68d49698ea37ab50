// What a distribution and a software centre read of the installed files: the metadata passes the
// validators that Debian's tools run, and the copyright, the changelog and the metadata agree with the
// build on the version and the licences.
#include <regex>

#include "tests/install/installed.h"
#include "tests/support/read_file.h"

namespace zef {
namespace {

using Result = testing::ShellResult;
using testing::Shell;

// The tools come with scripts/install-deps; a missing one fails the test with the shell's word for it.
TEST_F(Installed, MetainfoPassesAppstreamValidation) {
  ASSERT_TRUE(fs::is_regular_file(Metainfo())) << Metainfo();
  const Result r = Shell("appstreamcli validate --no-net --pedantic --explain " + Quoted(Metainfo()));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.find("\nW:"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("\nE:"), std::string::npos) << r.output;
}

TEST_F(Installed, DesktopEntryPassesDesktopFileValidate) {
  const Result r = Shell("desktop-file-validate " + Quoted(DesktopEntry()));
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, "") << "hints count too";
}

// mandoc's style hints (lines over 80 bytes) are allowed; warnings and errors are not.
TEST_F(Installed, ManPagesPassMandocLint) {
  for (const fs::path& page : {ManPage(), ManPage().parent_path() / "zefpilot-server.6.gz"}) {
    if (page != ManPage() && !fs::exists(page)) continue;  // a build without the server
    const Result r = Shell("mandoc -T lint -W warning " + Quoted(page));
    EXPECT_EQ(r.status, 0) << page << ": " << r.output;
    EXPECT_EQ(r.output, "") << page;
  }
}

TEST_F(Installed, MetainfoNamesTheDesktopEntryTheLicencesAndThisRelease) {
  const std::string xml = testing::ReadFile(Metainfo());
  const std::string id = s_env["ZEF_APP_ID"];
  EXPECT_NE(xml.find("<id>" + id + "</id>"), std::string::npos);
  EXPECT_NE(xml.find("<launchable type=\"desktop-id\">" + id + ".desktop</launchable>"), std::string::npos);
  EXPECT_NE(xml.find("<project_license>MIT AND CC-BY-SA-4.0</project_license>"), std::string::npos);
  EXPECT_NE(xml.find("<content_rating type=\"oars-1.1\">"), std::string::npos);
  // The newest release comes first, and it is the version being built.
  std::smatch release;
  ASSERT_TRUE(std::regex_search(xml, release, std::regex(R"re(<release version="([^"]+)" date="([0-9-]+)")re")));
  EXPECT_EQ(release[1], s_env["ZEF_VERSION"]);

  // Each screenshot is one of the README's pictures, under the project's address.
  const std::regex image(R"(<image>https://example\.org/zefpilot/screenshots/([a-z]+\.png)</image>)");
  int images = 0;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), image); it != std::sregex_iterator(); ++it, ++images)
    EXPECT_TRUE(fs::is_regular_file(fs::path(ZEF_SOURCE_DIR) / "docs" / "screenshots" / (*it)[1].str())) << it->str();
  EXPECT_GE(images, 1);
  std::size_t tags = 0;
  for (std::size_t at = xml.find("<image>"); at != std::string::npos; at = xml.find("<image>", at + 1)) ++tags;
  EXPECT_EQ(static_cast<std::size_t>(images), tags) << "every screenshot is one of docs/screenshots";
}

TEST_F(Installed, ChangelogTellsThisVersionAndTheMetainfoItsDate) {
  const std::string changelog = ReadGzipped(Doc() / "changelog.gz");
  ASSERT_FALSE(changelog.empty()) << "no changelog at " << Doc() / "changelog.gz";
  EXPECT_EQ(changelog.substr(0, changelog.find('\n')), "zefpilot (" + s_env["ZEF_VERSION"] + ") unstable; urgency=medium");

  // The trailer's date, as dpkg writes it, is the metainfo's release date.
  std::smatch trailer;
  ASSERT_TRUE(std::regex_search(changelog, trailer,
                                std::regex(R"(\n -- [^<]+<[^>@]+@[^>]+>  [A-Z][a-z]{2}, (\d{2}) ([A-Z][a-z]{2}) (\d{4}) )")));
  const std::string months = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::size_t month = months.find(trailer[2].str()) / 3 + 1;
  const std::string date = trailer[3].str() + "-" + (month < 10 ? "0" : "") + std::to_string(month) + "-" + trailer[1].str();
  EXPECT_NE(testing::ReadFile(Metainfo()).find("<release version=\"" + s_env["ZEF_VERSION"] + "\" date=\"" + date + "\""),
            std::string::npos)
      << date;
}

// Debian's machine-readable format: the project's code under Expat (SPDX's MIT), the program with the
// font data under CC BY-SA 4.0 besides, the metadata under FSFAP, each licence with its full text.
TEST_F(Installed, CopyrightIsMachineReadableWithEveryLicenceInFull) {
  const std::string copyright = testing::ReadFile(Doc() / "copyright");
  ASSERT_FALSE(copyright.empty()) << "no copyright at " << Doc() / "copyright";
  EXPECT_EQ(copyright.rfind("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n", 0), 0u);
  EXPECT_NE(copyright.find("\nFiles: *\nCopyright: 2026 The ZEF Pilot developers\nLicense: Expat\n"), std::string::npos);
  const std::string binary = "usr/" + s_env["ZEF_BINDIR"] + "/zefpilot";
  EXPECT_NE(copyright.find("\nFiles: " + binary + "\n"), std::string::npos) << binary;
  EXPECT_NE(copyright.find("2015-2016 VileR\nLicense: Expat and CC-BY-SA-4.0\n"), std::string::npos);
  EXPECT_NE(copyright.find("\nFiles: usr/share/metainfo/" + s_env["ZEF_APP_ID"] + ".metainfo.xml\n"), std::string::npos);
  EXPECT_NE(testing::ReadFile(Metainfo()).find("<metadata_license>FSFAP</metadata_license>"), std::string::npos);

  // The licence texts: MIT's as LICENSE has it, CC BY-SA 4.0's to its last section.
  std::string mit = testing::ReadFile(fs::path(ZEF_SOURCE_DIR) / "LICENSE");
  mit = mit.substr(mit.find("Permission is hereby granted"));
  mit = std::regex_replace(mit, std::regex("\n\n"), "\n.\n");
  mit = std::regex_replace(mit, std::regex("\n(.)"), "\n $1");
  EXPECT_NE(copyright.find("\nLicense: Expat\n " + mit), std::string::npos);
  EXPECT_NE(copyright.find("\nLicense: FSFAP\n Copying and distribution of this file"), std::string::npos);
  EXPECT_NE(copyright.find("\nLicense: CC-BY-SA-4.0\n Attribution-ShareAlike 4.0 International\n"), std::string::npos);
  EXPECT_NE(copyright.find(" Section 8 -- Interpretation."), std::string::npos);
}

}  // namespace
}  // namespace zef
