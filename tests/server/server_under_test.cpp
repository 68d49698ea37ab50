/*
 * Starts the server binary as a child process, learns its port from its own log, and gives tests
 * raw sockets and scripted flights to try it with. The constructor returns once the log names the
 * port, so a finished object can take requests; Client() depends on that port. Exchange() works
 * below the HTTP library, for requests a client would not send, and StatusOf() reads its result.
 * ShortFlight() writes a script that LinkOf() turns into the link a test posts.
 */
#include "server/server_under_test.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <regex>
#include <stdexcept>
#include <thread>

#include "replay/replay.h"
#include "replay/replay_link.h"
#include "support/read_file.h"
#include "support/recording.h"

namespace zef::testing {

// The clock count in the log's name keeps servers started in one folder apart, as when a test
// restarts one or runs two.
ServerUnderTest::ServerUnderTest(const std::filesystem::path& folder, const std::vector<std::string>& args)
    : m_log(folder /
            ("server-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".log")) {
  const char* binary = std::getenv("ZEF_SERVER_BINARY");
  if (binary == nullptr) throw std::runtime_error("ZEF_SERVER_BINARY names the zefpilot-server under test");
  // Port 0 lets the system pick a free port; the number is then known from the log alone.
  std::vector<std::string> all{"--listen", "127.0.0.1:0"};
  all.insert(all.end(), args.begin(), args.end());
  m_process = std::make_unique<ChildProcess>(binary, all, m_log);
  // The closing slash must be in the log too, so a line read half written cannot give a port with
  // digits missing.
  static const std::regex kListening(R"(listening on http://127\.0\.0\.1:(\d+)/)");
  for (int i = 0; i < 1000; ++i) {
    std::smatch match;
    const std::string log = Log();
    if (std::regex_search(log, match, kListening)) {
      m_port = std::stoi(match[1]);
      return;
    }
    if (const std::optional<int> ended = m_process->Ended()) {
      throw std::runtime_error("zefpilot-server ended with status " + std::to_string(*ended) + ":\n" + Log());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  throw std::runtime_error("zefpilot-server did not start:\n" + Log());
}

httplib::Client ServerUnderTest::Client() const {
  httplib::Client client("127.0.0.1", m_port);
  client.set_read_timeout(std::chrono::seconds(20));
  return client;
}

std::string ServerUnderTest::Log() const { return ReadFile(m_log); }

std::string ServerUnderTest::LogHolding(std::string_view text) const {
  std::string log = Log();
  for (int i = 0; i < 1000 && log.find(text) == std::string::npos; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    log = Log();
  }
  return log;
}

// Waiting after the signal lets the caller open the database or start another server once this
// process is gone.
void ServerUnderTest::Kill() {
  m_process->Signal(SIGKILL);
  m_process->Wait();
}

int ServerUnderTest::Stop() {
  m_process->Signal(SIGTERM);
  return m_process->Wait();
}

int Connect(int port) {
  // Close-on-exec keeps the socket out of programs started later, which would otherwise hold the
  // connection open after close().
  const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (sock < 0 || ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (sock >= 0) ::close(sock);
    return -1;
  }
  return sock;
}

std::string Exchange(int port, const std::string& request, double seconds) {
  const int sock = Connect(port);
  if (sock < 0) return "";
  (void)!::send(sock, request.data(), request.size(), MSG_NOSIGNAL);
  std::string answer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  char buffer[4096];
  while (std::chrono::steady_clock::now() < until) {
    pollfd fd{sock, POLLIN, 0};
    // The 50 ms poll brings the loop back to the deadline even when nothing arrives.
    if (::poll(&fd, 1, 50) <= 0) continue;
    const ssize_t got = ::recv(sock, buffer, sizeof buffer, 0);
    if (got <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(got));
    // A whole answer is in: its head, and as much body as it says.
    static const std::regex kLength(R"(\r\nContent-Length: (\d+)\r\n)");
    const std::size_t head = answer.find("\r\n\r\n");
    std::smatch length;
    // Two characters past head take in the line end of the last header, which kLength needs when
    // Content-Length comes last. With head at 80 and a length of 20, the answer is whole at 80 + 4
    // + 20 = 104 bytes.
    const std::string headers = answer.substr(0, head == std::string::npos ? 0 : head + 2);
    if (head != std::string::npos && std::regex_search(headers, length, kLength) &&
        answer.size() >= head + 4 + std::stoul(length[1])) {
      break;
    }
  }
  ::close(sock);
  return answer;
}

int StatusOf(const std::string& answer) {
  static const std::regex kStatus(R"(^HTTP/1\.1 (\d{3}) )");
  std::smatch match;
  return std::regex_search(answer, match, kStatus) ? std::stoi(match[1]) : 0;
}

std::filesystem::path TestFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const std::filesystem::path folder = std::filesystem::current_path() / "server-tests" / name;
  // A second call in the same test would delete what the first one's folder holds by then.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

std::string LinkOf(const std::string& scriptText) {
  const std::string recording = RecordingOf(scriptText);
  Result<Replay> replay = ReplayOfRecording(recording, "recording");
  if (!replay) throw std::invalid_argument(replay.Error());
  Result<std::string> link = MakeReplayLink(replay->script, replay->end);
  if (!link) throw std::invalid_argument(link.Error());
  return *link;
}

std::string ShortFlight(const std::string& pilot, const std::string& callsign, const std::string& start) {
  std::string script = "start " + start + "\nidle\ntext 1\nkey Enter\nidle\ntext " + pilot +
                       "\nkey Enter\nidle\ntext " + callsign + "\nkey Enter\n";
  // Fifteen sweeps, starting at 4, 12 and so on to 116. The first holds Left from 4 to 6, Right
  // from 6 to 10 and Left from 10 to 12, so both directions get 4, and the next sweep begins at
  // 12.
  for (int at = 4; at < 124; at += 8) {
    script += "at " + std::to_string(at) + "\ndown Left\nat " + std::to_string(at + 2) + "\nup Left\ndown Right\nat " +
              std::to_string(at + 6) + "\nup Right\ndown Left\nat " + std::to_string(at + 8) + "\nup Left\n";
  }
  return script + "wait 10\nkey Space\nidle\nkey Esc\n";
}

}  // namespace zef::testing
