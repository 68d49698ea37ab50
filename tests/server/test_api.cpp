// The API of the real zefpilot-server on SQLite: flights sent, checked, entered once and placed; the
// boards and the flight of the day; every refusal with its status and sentence; names as text; the
// rate per address; the page's files; CORS for a page on another site.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/api_client.h"
#include "server/server_under_test.h"
#include "support/read_file.h"

namespace zef {
namespace {

using testing::Answer;
using testing::Get;
using testing::LinkOf;
using testing::Send;
using testing::ServerUnderTest;
using testing::ShortFlight;

std::string Source(const std::string& path) { return testing::ReadFile(std::filesystem::path(ZEF_SOURCE_DIR) / path); }

class Api : public ::testing::Test {
 protected:
  void SetUp() override { m_folder = testing::TestFolder(); }
  // The server starts when a test asks for it, not in SetUp(), so a test can first fill the page
  // folder or choose its options. Both folders lie in the test's own folder, which SetUp() has
  // emptied, so a test begins with no flights.
  ServerUnderTest Server(std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"--data", (m_folder / "data").string(), "--page", (m_folder / "page").string()});
    return ServerUnderTest(m_folder, args);
  }
  std::filesystem::path m_folder;
};

TEST_F(Api, AFlightEntersWithItsPlaceAndTheSameFlightTwiceIsOneEntry) {
  ServerUnderTest server = Server();
  const std::string won = LinkOf(Source("tests/web/scripts/win.zs"));
  const Answer first = Send(server, won);
  ASSERT_EQ(first.status, 201) << first.body;
  EXPECT_EQ(first.json["entry"]["pilot"], "Maverick");
  EXPECT_EQ(first.json["entry"]["callsign"], "Red Five");
  EXPECT_EQ(first.json["entry"]["score"], 2000);
  EXPECT_EQ(first.json["entry"]["rank"], "Praised by the warlord");
  EXPECT_EQ(first.json["entry"]["start"], "12:00:00.00");
  EXPECT_EQ(first.json["entry"]["link"], won);
  EXPECT_EQ(first.json["place"]["all"], 1);
  EXPECT_TRUE(first.json["place"]["day"].is_null());
  EXPECT_EQ(first.Header("Content-Type"), "application/json; charset=utf-8");

  const Answer crashed = Send(server, LinkOf(Source("tests/web/scripts/skip_credits.zs")));
  ASSERT_EQ(crashed.status, 201) << crashed.body;
  EXPECT_EQ(crashed.json["entry"]["score"], 50);
  EXPECT_EQ(crashed.json["entry"]["start"], "12:00:02.96");
  EXPECT_EQ(crashed.json["place"]["all"], 2);

  // The same link comes back inside a whole page address with a line end after it. The server must
  // find the fragment, see that it already holds the flight and answer 201 with the same id and
  // place instead of making a second entry.
  const Answer again = Send(server, "https://zefpilot.example.org/" + won + "\n");
  ASSERT_EQ(again.status, 201) << again.body;
  EXPECT_EQ(again.json, first.json) << "the same flight answers as it did the first time";

  const Answer board = Get(server, "/api/hall?board=all&limit=10");
  ASSERT_EQ(board.status, 200) << board.body;
  ASSERT_EQ(board.json["entries"].size(), 2U) << board.body;
  EXPECT_EQ(board.json["board"], "all");
  EXPECT_EQ(board.json["entries"][0]["place"], 1);
  EXPECT_EQ(board.json["entries"][0]["id"], first.json["entry"]["id"]);
  EXPECT_EQ(board.json["entries"][1]["score"], 50);
  EXPECT_EQ(board.json["entries"][1]["place"], 2);
  EXPECT_EQ(Get(server, "/api/hall?limit=1").json["entries"].size(), 1U);
  // With no board named, the answer still holds both flights, though the first has no place on the
  // day's board: a board left out means the one of all flights.
  EXPECT_EQ(Get(server, "/api/hall").json["entries"].size(), 2U);

  // The log is read after Stop() has waited for the end, so the line written on the way out is in
  // it.
  EXPECT_EQ(server.Stop(), 0) << "SIGTERM stops it as it should\n" << server.Log();
  EXPECT_NE(server.Log().find("zefpilot-server: stopping"), std::string::npos);
}

TEST_F(Api, TheFlightOfTheDayRanksOnTheDaysBoard) {
  const ServerUnderTest server = Server();
  Answer challenge;
  Answer sent;
  // Sent across midnight, a flight is of another day than the start time it was flown at: once more.
  for (int tries = 0; tries < 2; ++tries) {
    // The start is asked for right before the flight is made, as it belongs to the server's
    // current day. When midnight falls between the two requests the days differ and the loop takes
    // the new day's start; otherwise it leaves after one round.
    challenge = Get(server, "/api/challenge");
    ASSERT_EQ(challenge.status, 200) << challenge.body;
    sent = Send(server, LinkOf(ShortFlight("Iceman", "Ice", challenge.json["start"])));
    ASSERT_EQ(sent.status, 201) << sent.body;
    if (sent.json["entry"]["day"] == challenge.json["day"]) break;
  }
  const std::string day = challenge.json["day"];
  // The start comes as a number of hundredths and as text, and both must name one moment. They are
  // compared in microseconds: 12:57:11.84 is 46,631 seconds and 84 hundredths, so the text gives
  // 46,631,840,000, and 4,663,184 hundredths times 10,000 gives the same.
  EXPECT_EQ(
      challenge.json["startHundredths"].get<long long>() * 10'000, 0LL + [&] {
        const std::string start = challenge.json["start"];
        return ((std::stoll(start.substr(0, 2)) * 60 + std::stoll(start.substr(3, 2))) * 60 +
                std::stoll(start.substr(6, 2))) *
                   1'000'000 +
               std::stoll(start.substr(9, 2)) * 10'000;
      }());
  EXPECT_EQ(sent.json["entry"]["day"], day);
  EXPECT_EQ(sent.json["place"]["day"], 1);
  // Goose flies from midnight, not from the day's start, so this flight counts on the board of all
  // flights and must be missing from the day's board.
  ASSERT_EQ(Send(server, LinkOf(ShortFlight("Goose", "Blue One", "00:00:00.00"))).status, 201);

  for (const std::string& board : {std::string("today"), day}) {
    const Answer today = Get(server, "/api/hall?board=" + board);
    ASSERT_EQ(today.status, 200) << today.body;
    EXPECT_EQ(today.json["day"], day);
    ASSERT_EQ(today.json["entries"].size(), 1U) << today.body;
    EXPECT_EQ(today.json["entries"][0]["pilot"], "Iceman");
  }
  EXPECT_EQ(Get(server, "/api/hall?board=all").json["entries"].size(), 2U);
  EXPECT_TRUE(Get(server, "/api/hall?board=1999-12-31").json["entries"].empty());
  // The start of a fixed date is written out here, so a change in how starts follow from days
  // fails this check.
  const Answer other = Get(server, "/api/challenge?day=2026-03-04");
  EXPECT_EQ(other.json["day"], "2026-03-04");
  EXPECT_EQ(other.json["start"], "12:57:11.84");
}

TEST_F(Api, RefusesWhatItCannotTakeWithAStatusAndASentence) {
  const ServerUnderTest server = Server();
  const std::string won = LinkOf(Source("tests/web/scripts/win.zs"));
  // The head has no blank line at its end, so a case can add its own length or encoding fields
  // before closing it. The requests are raw text because a client library would not send some of
  // them as they stand.
  const std::string head = "POST /api/flights HTTP/1.1\r\nHost: test\r\nContent-Type: text/plain\r\n";
  const std::string large(16 * 1024 + 1, 'A');
  std::string chunked = head + "Transfer-Encoding: chunked\r\n\r\n";
  // A chunk size is written in hex, so 1000 means 4096 bytes. Four chunks make 16,384, just the
  // limit; the fifth passes it, with no Content-Length to tell of it beforehand.
  for (int i = 0; i < 5; ++i) chunked += "1000\r\n" + std::string(4096, 'A') + "\r\n";
  chunked += "0\r\n\r\n";
  // The length of 100,000,000 comes with no body, so the refusal has to follow from the head
  // alone. On /api/flights a GET is answered 405 with the right method named, while a DELETE
  // counts as an unknown address and gets 404.
  const struct {
    std::string request;
    int status;
    std::string sentence;
  } cases[] = {
      {head + "Content-Length: " + std::to_string(large.size()) + "\r\n\r\n" + large, 413, "at most 16 KB"},
      {head + "Content-Length: 100000000\r\n\r\n", 413, "at most 16 KB"},
      {chunked, 413, "at most 16 KB"},
      {head + "Content-Length: 8\r\n\r\n#r1.!!!!", 422, "The flight is refused: the replay link"},
      {head + "Content-Length: 8\r\n\r\n#r2.AAAA", 422, "is of version 2"},
      {head + "Content-Length: " + std::to_string(won.size() - 9) + "\r\n\r\n" + won.substr(0, won.size() - 9), 422,
       "the replay link"},
      {head + "Content-Length: 3\r\nContent-Encoding: gzip\r\n\r\nabc", 415, "not compressed"},
      {"POST /api/flights HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}", 415,
       "text/plain"},
      {head + "\r\n", 411, "Content-Length"},
      {head + "Content-Length: 2\r\nContent-Length: 3\r\n\r\nab", 400, "not one number"},
      {head + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\nabc", 400, "not one number"},
      {head + "Transfer-Encoding: gzip\r\n\r\nabc", 501, "chunked"},
      {"GET /api/flights HTTP/1.1\r\nHost: t\r\n\r\n", 405, "POST"},
      {"GET /api/hall?board=yesterday HTTP/1.1\r\nHost: t\r\n\r\n", 400, "all, today, or a day"},
      {"GET /api/hall?limit=101 HTTP/1.1\r\nHost: t\r\n\r\n", 400, "from 1 to 100"},
      {"GET /api/hall?limit=0 HTTP/1.1\r\nHost: t\r\n\r\n", 400, "from 1 to 100"},
      {"GET /api/hall?limit=ten HTTP/1.1\r\nHost: t\r\n\r\n", 400, "from 1 to 100"},
      {"GET /api/challenge?day=2026-02-30 HTTP/1.1\r\nHost: t\r\n\r\n", 400, "YYYY-MM-DD"},
      {"GET /api/nothing HTTP/1.1\r\nHost: t\r\n\r\n", 404, "nothing at this address"},
      {"DELETE /api/flights HTTP/1.1\r\nHost: t\r\n\r\n", 404, "nothing at this address"},
      {"GET /" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: t\r\n\r\n", 414, "too long"},
      {"BREW /pot HTTP/1.1\r\nHost: t\r\n\r\n", 400, "not one this server reads"},
  };
  for (const auto& c : cases) {
    const std::string answer = testing::Exchange(server.Port(), c.request);
    EXPECT_EQ(testing::StatusOf(answer), c.status) << c.request.substr(0, 120) << "\n" << answer.substr(0, 400);
    const std::size_t body = answer.find("\r\n\r\n");
    ASSERT_NE(body, std::string::npos) << answer;
    const nlohmann::json json = nlohmann::json::parse(answer.substr(body + 4), nullptr, false);
    ASSERT_TRUE(json.contains("error")) << answer;
    EXPECT_NE(json["error"].get<std::string>().find(c.sentence), std::string::npos) << json["error"];
  }
  EXPECT_EQ(Get(server, "/api/hall").json["entries"].size(), 0U) << "nothing refused entered";
}

TEST_F(Api, NamesAreTextInJsonNeverHtml) {
  const ServerUnderTest server = Server();
  // Ctrl+A, Ctrl+Z: control keys, which the sign-in's line editor takes as no character.
  const Answer sent =
      Send(server, LinkOf(ShortFlight("<b>Zo&amp;</b>\nkey Ctrl+A\nkey Ctrl+Z\ntext !", "'Red' <i>5</i>")));
  ASSERT_EQ(sent.status, 201) << sent.body;
  // The pilot's name passed above holds line breaks, so ShortFlight() turns it into more script
  // lines: a text, two control keys and a second text. The name must come out as the two texts
  // joined, its markup left as typed.
  EXPECT_EQ(sent.json["entry"]["pilot"], "<b>Zo&amp;</b>!");
  EXPECT_EQ(sent.json["entry"]["callsign"], "'Red' <i>5</i>");
  EXPECT_EQ(sent.Header("X-Content-Type-Options"), "nosniff");
  const Answer board = Get(server, "/api/hall");
  EXPECT_EQ(board.Header("Content-Type"), "application/json; charset=utf-8");
  EXPECT_EQ(board.json["entries"][0]["pilot"], "<b>Zo&amp;</b>!");

  // A link of control bytes and markup is refused, and its log line holds no control byte.
  const Answer refused = Send(server, "#r1.\x1b[31m<script>alert(1)</script>\x07");
  EXPECT_EQ(refused.status, 422);
  EXPECT_TRUE(refused.json.is_object()) << refused.body;
  // The request's line is written after the answer has gone, so it is waited for. The two searches
  // for control bytes would also pass on a log without that line, which is why its presence is
  // checked as well.
  const std::string log = server.LogHolding("\"POST /api/flights\" 422");
  EXPECT_EQ(log.find('\x1b'), std::string::npos);
  EXPECT_EQ(log.find('\x07'), std::string::npos);
  EXPECT_NE(log.find("\"POST /api/flights\" 422"), std::string::npos) << log;
}

TEST_F(Api, AnAddressSendsAtMostItsRate) {
  const ServerUnderTest server = Server({"--rate", "3"});
  // A link refused with 422 still counts as a send, so three bad ones use up the rate and the
  // fourth gets 429.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Send(server, "#r1.AAAA").status, 422) << i;
  const Answer limited = Send(server, "#r1.AAAA");
  EXPECT_EQ(limited.status, 429) << limited.body;
  EXPECT_EQ(limited.Header("Retry-After"), "20");
  EXPECT_NE(limited.json["error"].get<std::string>().find("Too many flights"), std::string::npos);
  EXPECT_EQ(Get(server, "/api/hall").status, 200) << "the boards are not sends";
}

TEST_F(Api, APageOnAnotherSiteMayCallTheApiWithoutCredentials) {
  const ServerUnderTest server = Server();
  // A 204 has no body and no Content-Length, so Exchange() cannot tell when it is whole.
  // Connection: close makes the server end the connection instead of leaving the read to run its
  // 10 s.
  const std::string preflight =
      testing::Exchange(server.Port(),
                        "OPTIONS /api/flights HTTP/1.1\r\nHost: t\r\nOrigin: https://elsewhere.example\r\n"
                        "Access-Control-Request-Method: POST\r\nAccess-Control-Request-Headers: "
                        "content-type\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(testing::StatusOf(preflight), 204) << preflight;
  EXPECT_NE(preflight.find("Access-Control-Allow-Origin: *"), std::string::npos);
  EXPECT_NE(preflight.find("Access-Control-Allow-Methods: GET, POST"), std::string::npos);
  EXPECT_NE(preflight.find("Access-Control-Allow-Headers: Content-Type"), std::string::npos);
  // Without this header a browser keeps the answer to a call made with cookies from the other
  // site's page.
  EXPECT_EQ(preflight.find("Access-Control-Allow-Credentials"), std::string::npos);
  const Answer board = Get(server, "/api/hall", {{"Origin", "https://elsewhere.example"}});
  EXPECT_EQ(board.Header("Access-Control-Allow-Origin"), "*");
  EXPECT_EQ(board.Header("Cache-Control"), "no-store");
  const Answer health = Get(server, "/healthz");
  EXPECT_EQ(health.status, 200);
  EXPECT_EQ(health.json["status"], "ok");
}

TEST_F(Api, ServesThePageAndItsPrecompressedFilesAndNothingElse) {
  const std::filesystem::path page = m_folder / "page";
  std::filesystem::create_directories(page / "icons");
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // the server starts. It makes no folders, hence create_directories() first.
  const auto write = [&](const std::string& name, const std::string& text) { std::ofstream(page / name) << text; };
  write("index.html", "<!doctype html>page");
  // The three variants hold different plain text, not compressed data, so the body alone shows
  // which file was sent. The client below must therefore not try to decode them.
  write("page.js", "plain js");
  write("page.js.br", "brotli js");
  write("page.js.gz", "gzip js");
  write("icons/zefpilot.png", "png");
  write(".secret", "hidden");
  // A real file beside the page folder gives the climbing paths below something to reach; without
  // it their 404 would prove nothing.
  std::ofstream(m_folder / "outside.txt") << "outside";
  const ServerUnderTest server = Server();

  const Answer index = Get(server, "/");
  EXPECT_EQ(index.status, 200);
  EXPECT_EQ(index.body, "<!doctype html>page");
  EXPECT_EQ(index.Header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(index.Header("Access-Control-Allow-Origin"), "") << "the page is for its own site";
  EXPECT_EQ(index.Header("Zefpilot-Hall"), ".") << "the page's files say that their site keeps the boards";
  // Brotli wins over gzip even when listed last, a q of 0 rules it out, and an empty field gets
  // the plain file.
  const struct {
    std::string accept;
    std::string body;
    std::string encoding;
  } encodings[] = {
      {"gzip, deflate, br", "brotli js", "br"},
      {"gzip", "gzip js", "gzip"},
      {"br;q=0, gzip", "gzip js", "gzip"},
      {"", "plain js", ""},
  };
  for (const auto& e : encodings) {
    httplib::Client client = server.Client();
    client.set_decompress(false);
    const Answer js = testing::AnswerOf(client.Get("/page.js", {{"Accept-Encoding", e.accept}}));
    EXPECT_EQ(js.body, e.body) << e.accept;
    EXPECT_EQ(js.Header("Content-Encoding"), e.encoding) << e.accept;
    // Expected for the plain answer too, as a cache has to know that the choice hangs on the
    // request's field.
    EXPECT_EQ(js.Header("Vary"), "Accept-Encoding");
    EXPECT_EQ(js.Header("Content-Type"), "text/javascript; charset=utf-8");
  }
  EXPECT_EQ(Get(server, "/icons/zefpilot.png").body, "png");
  // Sent as raw text so that no client tidies the dots or the escapes. The %00 path would name
  // index.html if cut at the zero byte, and that file exists.
  for (const std::string path : {"/.secret", "/../outside.txt", "/%2e%2e/outside.txt", "/icons/../../outside.txt",
                                 "/index.html%00.png", "//etc/passwd", "/missing.js"}) {
    const std::string answer =
        testing::Exchange(server.Port(), "GET " + path + " HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(testing::StatusOf(answer), 404) << path << "\n" << answer;
    // Three of the paths hold this word themselves, so the answer must also not repeat the path it
    // refuses.
    EXPECT_EQ(answer.find("outside"), std::string::npos) << path;
  }
}

}  // namespace
}  // namespace zef
