// Only one copy of the program runs; a copy that crashed does not block the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/program_main.h"
#include "support/program_environment.h"
#include "support/temp_dir.h"

extern char** environ;

namespace domicra::testing {
namespace {

using namespace std::chrono_literals;

// A copy of the program started offscreen in folder, with its own runtime folder.
class Copy {
 public:
  Copy(const std::string& folder, const std::string& runtime) {
    std::vector<std::string> env = OffscreenProgramEnvironment(runtime);
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = std::string(DOMICRA_STAGE) + "/domicra";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Copy() {
    if (running()) Kill();
  }

  pid_t pid() const { return pid_; }
  bool running() {
    if (pid_ <= 0 || exited_) return false;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return false;
    }
    return true;
  }
  // Waits up to the limit; true when the copy has ended.
  bool WaitForEnd(std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (running() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
    return !running();
  }
  int status() const { return status_; }
  void Kill() {
    ::kill(pid_, SIGKILL);
    int st = 0;
    ::waitpid(pid_, &st, 0);
    exited_ = true;
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

// The pid written into the lock file, 0 while there is none.
long LockOwner(const std::string& lock) {
  std::string text = ReadBytes(lock);
  return text.empty() ? 0 : std::atol(text.c_str());
}

bool WaitForOwner(const std::string& lock, pid_t pid) {
  for (int i = 0; i < 500 && LockOwner(lock) != pid; ++i) std::this_thread::sleep_for(20ms);
  return LockOwner(lock) == pid;
}

TEST(SingleInstance, SecondCopyEndsSilentlyAndACrashedCopyDoesNotBlock) {
  TempDir runtime, first, second, third;
  qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
  const std::string lock = InstanceLockPath().toStdString();
  EXPECT_EQ(std::filesystem::path(lock).parent_path(), std::filesystem::path(runtime.path()));
  EXPECT_EQ(std::filesystem::path(lock).filename(), "QV_inc__QV_Domicra_0ENS748259.lock");

  Copy one(first.path(), runtime.path());
  ASSERT_GT(one.pid(), 0);
  ASSERT_TRUE(WaitForOwner(lock, one.pid())) << "the first copy did not take the lock";

  Copy two(second.path(), runtime.path());
  ASSERT_TRUE(two.WaitForEnd(20s)) << "the second copy kept running";
  EXPECT_EQ(two.status(), 0);
  EXPECT_FALSE(std::filesystem::exists(second / "QV_Domicra.INI"));
  EXPECT_TRUE(one.running());
  EXPECT_EQ(LockOwner(lock), one.pid());

  // A crash leaves the lock file behind; the next copy takes it over and runs.
  one.Kill();
  ASSERT_TRUE(std::filesystem::exists(lock));
  Copy three(third.path(), runtime.path());
  ASSERT_TRUE(WaitForOwner(lock, three.pid())) << "the stale lock blocked the next start";
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(three.running());
}

}  // namespace
}  // namespace domicra::testing
