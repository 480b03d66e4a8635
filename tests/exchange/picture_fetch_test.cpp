// Picture downloads against servers that misbehave (a local server on 127.0.0.1 that this test
// starts and stops): the timeout, the size cap when no length is announced, and Cancel. None of
// them leaves a file behind or changes a picture already there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "exchange/picture_fetch.h"
#include "support/stalling_server.h"
#include "support/temp_dir.h"

namespace domicra::testing {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The folder holds only the files named (no temporary left behind).
std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct BadServer {
  const char* what;
  std::string answer;
  bool closeAfter;
  std::uint64_t maxBytes;
  const char* reason;  // part of the reason given
};

TEST(PictureFetch, BadServersFailWithinTheLimitsAndKeepThePictureThere) {
  const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: image/jpeg\r\n";
  const BadServer cases[] = {
      {"answers nothing", "", false, 1 << 20, "timed out"},
      {"stalls after the headers", head + "Content-Length: 100000\r\n\r\n0123456789", false, 1 << 20, "timed out"},
      {"stalls half way through the headers", "HTTP/1.0 200 OK\r\nContent-Ty", false, 1 << 20, "timed out"},
      // No length announced: the cap is met while the bytes arrive.
      {"sends more than the cap", head + "\r\n" + std::string(9000, 'x'), true, 4096, "larger than 4096 bytes"},
      {"announces more than the cap", head + "Content-Length: 9000\r\n\r\n", false, 4096, "larger than 4096 bytes"},
  };
  for (const BadServer& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    StallingServer server(c.answer, c.closeAfter);
    ASSERT_EQ(server.Start(), "");
    WriteBytes(dir / "kept.jpg", "the picture from the last import");
    exchange::FetchLimits limits;
    limits.timeoutSeconds = 2;
    limits.connectSeconds = 2;
    limits.maxBytes = c.maxBytes;
    for (const char* target : {"new.jpg", "kept.jpg"}) {
      std::string reason;
      const auto start = Clock::now();
      EXPECT_EQ(exchange::FetchPicture(server.Url("/a.jpg"), dir / target, limits, &reason),
                exchange::FetchResult::Failed);
      const double seconds = SecondsSince(start);
      EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
      // Stopped by the timeout, not hanging on (generous: the machine is shared).
      EXPECT_LT(seconds, 30.0);
      if (std::string(c.reason) == "timed out") {
        EXPECT_GE(seconds, 1.9);
      }
    }
    EXPECT_EQ(server.Requests(), 2);
    EXPECT_EQ(Names(dir), (std::vector<std::string>{"kept.jpg"}));
    EXPECT_EQ(ReadBytes(dir / "kept.jpg"), "the picture from the last import");
  }
}

TEST(PictureFetch, CancelStopsAStalledDownloadAtOnce) {
  TempDir dir;
  StallingServer server("HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n0123");
  ASSERT_EQ(server.Start(), "");
  WriteBytes(dir / "kept.jpg", "the picture from the last import");
  std::atomic<bool> cancel{false};
  exchange::FetchLimits limits;  // the default timeout is a minute
  limits.cancel = &cancel;
  std::thread canceller([&cancel] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancel = true;
  });
  std::string reason;
  const auto start = Clock::now();
  const auto result = exchange::FetchPicture(server.Url("/a.jpg"), dir / "kept.jpg", limits, &reason);
  const double seconds = SecondsSince(start);
  canceller.join();
  EXPECT_EQ(result, exchange::FetchResult::Cancelled) << reason;
  EXPECT_LT(seconds, 20.0) << "cancelled well before the minute's timeout";
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"kept.jpg"}));
  EXPECT_EQ(ReadBytes(dir / "kept.jpg"), "the picture from the last import");
}

}  // namespace
}  // namespace domicra::testing
