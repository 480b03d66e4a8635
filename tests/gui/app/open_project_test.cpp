// A project named when the program starts: the command line, the queue that opens it in the main
// window, and the handoff from a later start to the copy that runs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QMessageBox>
#include <QPushButton>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/help_links.h"
#include "app/program_main.h"
#include "app/project_handoff.h"
#include "app/resources.h"
#include "project/project_file.h"
#include "support/app_fixture.h"
#include "support/program_environment.h"
#include "support/sample_listing.h"

extern char** environ;

namespace domicra::testing {
namespace {

using namespace std::chrono_literals;

// ---- the command line ----

TEST(DesktopCommandLine, Cases) {
  using K = CommandLine::Kind;
  // Each row gives the arguments and the expected kind, project name and error text; an empty
  // project or error means none is expected.
  struct Case {
    QStringList arguments;
    K kind;
    QString project;
    QString error;
  };
  // From these rows: "--" ends the options, so "-odd.qvt" and even "--help" after it are project
  // names. Help wins over version in either order. An unknown option before "-h" still gives Help,
  // but alone it is a usage error. "-style fusion" is not reported as unknown, so "--version"
  // after it still applies. A second name, or an empty one, is a usage error with its own text.
  const Case cases[] = {
      {{}, K::Run, {}, {}},
      {{"house.qvt"}, K::Run, "house.qvt", {}},
      {{"/abs/house.qvt"}, K::Run, "/abs/house.qvt", {}},
      {{"--", "-odd.qvt"}, K::Run, "-odd.qvt", {}},
      {{"--", "--"}, K::Run, "--", {}},
      {{"-"}, K::Run, "-", {}},
      {{"--version"}, K::Version, {}, {}},
      {{"--help"}, K::Help, {}, {}},
      {{"-h"}, K::Help, {}, {}},
      {{"--version", "--help"}, K::Help, {}, {}},
      {{"-style", "fusion", "--version"}, K::Version, {}, {}},
      {{"--bogus", "-h"}, K::Help, {}, {}},
      {{"--", "--help"}, K::Run, "--help", {}},
      {{"--bogus"}, K::UsageError, {}, "unknown option --bogus"},
      {{"a.qvt", "-x"}, K::UsageError, {}, "unknown option -x"},
      {{"a.qvt", "b.qvt"}, K::UsageError, {}, "one project at a time"},
      {{""}, K::UsageError, {}, "the project's name is empty"},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.arguments);
    // Joining the arguments makes a failed row show which input it was.
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.project, c.project);
    EXPECT_EQ(line.error, c.error);
  }
  // The help names every option the parser knows.
  for (const char* option : {"--help", "--version"}) EXPECT_TRUE(CommandLineHelp().contains(option)) << option;
}

// ---- the handoff socket ----

// Connects to path as a later start would and sends bytes; closes its sending side when told.
// Returns what the server answered.
std::string Exchange(const std::string& path, const std::string& bytes, bool closeSending) {
  // SOCK_CLOEXEC keeps the descriptor out of any process started while it is open.
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The address is value-initialised and at most size-1 bytes are copied, so sun_path stays
  // zero-terminated even when the path is cut.
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    // A failed connect returns a marker that matches no expected reply, so the case fails with a
    // readable value.
    return "<no connection>";
  }
  // The five-second receive timeout bounds the read loop below if the server neither answers nor
  // closes.
  timeval wait{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  size_t sent = 0;
  // send may take only part of the bytes, so it is repeated from the offset reached; an error
  // stops sending, and the reply is read anyway.
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL turns a write to a server that already closed into an error instead of a
    // SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // Half-closing tells the server no more bytes will come while the reply can still be read; the
  // "closed before the zero byte" case relies on it.
  if (closeSending) ::shutdown(fd, SHUT_WR);
  std::string reply;
  // The reply is gathered in small reads until the server closes (0) or an error or the timeout
  // ends the loop (-1).
  char buffer[16];
  ssize_t n;
  while ((n = ::recv(fd, buffer, sizeof buffer, 0)) > 0) reply.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return reply;
}

// Runs work on a thread while this thread runs the event loop (the server lives on it).
template <typename Work>
void WhileServing(Work&& work) {
  // The flag is atomic because the worker writes it while this thread reads it between event-loop
  // turns.
  std::atomic<bool> finished{false};
  // Capturing by reference is sound only because join below waits for the worker before work and
  // finished go out of scope.
  std::thread worker([&] {
    work();
    finished = true;
  });
  // After the 20-second limit the failure is recorded, but join still waits; Exchange's own
  // receive timeout keeps that wait short.
  EXPECT_TRUE(SpinUntil([&] { return finished.load(); }, 20s));
  worker.join();
}

// A fresh server per row answers "ok\n" only for the greeting, an absolute path and one zero byte,
// with nothing after, and only when the taker accepts. Every other row gets "no\n".
TEST(Handoff, RequestsAreReadBoundedAndAnswered) {
  TempDir dir;
  const std::string socket = dir / "domicra.socket";
  const std::string greeting = kHandoffGreeting;
  struct Case {
    const char* name;
    std::string bytes;
    bool closeSending;
    bool takerAnswer;
    std::string reply;
    // Besides the answer, the rows check whether the taker was called at all.
    QString taken;  // what the taker was given; empty: not called
  };
  // With the leading slash this name is kMaxHandoffPathBytes + 1 bytes long, one past the limit.
  const std::string longPath = "/" + std::string(kMaxHandoffPathBytes, 'x');
  // Only "the queue is full" reaches the taker and is refused by it, so its path is recorded but
  // the reply is "no\n". The malformed rows must be rejected before the taker. "silent until the
  // limit" sends the greeting and then waits without closing, so only the request limit ends it.
  const Case cases[] = {
      {"a project", greeting + "/home/u/house.qvt" + '\0', false, true, "ok\n", "/home/u/house.qvt"},
      {"a name with blanks and UTF-8", greeting + "/home/u/Maison \xC3\xA9t\xC3\xA9.qvt" + '\0', false, true, "ok\n",
       QString::fromUtf8("/home/u/Maison \xC3\xA9t\xC3\xA9.qvt")},
      {"the queue is full", greeting + "/home/u/house.qvt" + '\0', false, false, "no\n", "/home/u/house.qvt"},
      {"a relative name", greeting + "house.qvt" + '\0', false, true, "no\n", {}},
      {"an empty name", greeting + '\0', false, true, "no\n", {}},
      {"another greeting", std::string("domicra-open 2\n/home/u/house.qvt") + '\0', false, true, "no\n", {}},
      {"not a greeting at all", "GET / HTTP/1.0\r\n\r\n", false, true, "no\n", {}},
      {"bytes after the name", greeting + "/home/u/house.qvt" + '\0' + "more", false, true, "no\n", {}},
      {"a name longer than any path", greeting + longPath + '\0', false, true, "no\n", {}},
      {"closed before the zero byte", greeting + "/home/u/house.qvt", true, true, "no\n", {}},
      {"silent until the limit", greeting, false, true, "no\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QStringList given;
    // The taker records each path it is given and answers with the row's choice.
    HandoffServer server([&](const QString& path) {
      given << path;
      return c.takerAnswer;
    });
    // 300 ms keeps the silent row well inside Exchange's five-second receive timeout, so the
    // server's "no" arrives first.
    server.SetRequestLimit(300ms);
    // The server of each pass is destroyed at the end of the loop body, before the next pass
    // listens on the same path.
    ASSERT_TRUE(server.Listen(QString::fromStdString(socket)));
    std::string reply;
    WhileServing([&] { reply = Exchange(socket, c.bytes, c.closeSending); });
    EXPECT_EQ(reply, c.reply);
    // An empty expected name means the taker must not have been called.
    EXPECT_EQ(given, c.taken.isEmpty() ? QStringList() : QStringList{c.taken});
  }
}

TEST(Handoff, LaterStartHandsOverAndHearsTheAnswer) {
  TempDir dir;
  const QString socket = QString::fromStdString(dir / "domicra.socket");
  // The taker reads take at each call, so setting it to false between handoffs turns the next
  // answer into a refusal.
  bool take = true;
  QStringList given;
  {
    HandoffServer server([&](const QString& path) {
      given << path;
      return take;
    });
    ASSERT_TRUE(server.Listen(socket));
    struct stat st {};
    // lstat looks at the socket entry itself, so a link in its place could not pass as a socket.
    ASSERT_EQ(::lstat(socket.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    // Only the owner may read or write the socket, which is what lets a connection on it hand over
    // a project.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "others could hand projects over";

    HandoffResult result{};
    // HandOffProject blocks until it is answered, so it runs on the worker while this thread runs
    // the loop that serves it.
    WhileServing([&] { result = HandOffProject(socket, "/srv/a.qvt", 5s); });
    EXPECT_EQ(result, HandoffResult::Taken);
    take = false;
    WhileServing([&] { result = HandOffProject(socket, "/srv/b.qvt", 5s); });
    EXPECT_EQ(result, HandoffResult::Refused);
    EXPECT_EQ(given, (QStringList{"/srv/a.qvt", "/srv/b.qvt"}));
    // Names the running copy could not use are not sent.
    EXPECT_EQ(HandOffProject(socket, "relative.qvt", 5s), HandoffResult::Refused);
    // One byte over kMaxHandoffPathBytes, the same bound the server enforces.
    EXPECT_EQ(HandOffProject(socket, "/" + QString(kMaxHandoffPathBytes, QLatin1Char('x')), 5s),
              HandoffResult::Refused);
    EXPECT_EQ(given.size(), 2);
  }
  // The server's end removes its socket; nothing answers then.
  EXPECT_FALSE(std::filesystem::exists(socket.toStdString()));
  // With the socket gone, the handoff must report NoAnswer within its 400 ms wait rather than
  // hang; three seconds leaves room for a slow machine.
  auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(HandOffProject(socket, "/srv/c.qvt", 400ms), HandoffResult::NoAnswer);
  EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);
}

TEST(Handoff, ListenReplacesALeftSocketButNoOtherFile) {
  TempDir dir;
  // A socket that a copy which crashed left behind.
  const std::string left = dir / "left.socket";
  // Binding and closing without unlinking leaves a socket file with no listener behind it.
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, left.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(std::filesystem::exists(left));
  {
    HandoffServer server([](const QString&) { return true; });
    // Listen must take over the stale socket, and the handoff that follows shows it really serves.
    EXPECT_TRUE(server.Listen(QString::fromStdString(left)));
    HandoffResult result{};
    WhileServing([&] { result = HandOffProject(QString::fromStdString(left), "/x.qvt", 5s); });
    EXPECT_EQ(result, HandoffResult::Taken);
  }
  // A regular file or a link in its place is not removed, and nothing listens.
  const std::string file = dir / "file.socket";
  // A regular file and a symbolic link to it stand where the socket would go.
  WriteBytes(file, "keep");
  const std::string link = dir / "link.socket";
  std::filesystem::create_symlink(file, link);
  // For each, Listen must fail rather than delete and bind; the checks after the loop confirm the
  // file's bytes and the link are untouched.
  for (const std::string& path : {file, link}) {
    HandoffServer server([](const QString&) { return true; });
    EXPECT_FALSE(server.Listen(QString::fromStdString(path))) << path;
  }
  EXPECT_EQ(ReadBytes(file), "keep");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // A name too long for a socket address.
  HandoffServer server([](const QString&) { return true; });
  // Two hundred characters after the folder exceed what sun_path can hold, so Listen must fail
  // rather than bind a shortened path.
  EXPECT_FALSE(server.Listen(QString::fromStdString(dir / std::string(200, 'n'))));
}

// ---- the queue that opens projects in the main window ----

class Queue : public AppTest {
 protected:
  // Reads the window's company box; each test project has its own company, so a change here shows
  // which project is open.
  std::string Company() { return window->BoxText(ControlId::Company); }
};

// Adding a path to the queue must give the same window state as opening it: the title is the path,
// and the session remembers the path and its folder with a trailing slash.
TEST_F(Queue, OpensAProjectInTheWindowAsOpenProjectDoes) {
  const std::string path = WriteProject(dir / "house.qvt", "Cedar Realty");
  ProjectQueue queue(shell);
  // The project opens later on the event loop, so Add returning true only means it was queued;
  // SpinUntil waits for the window.
  ASSERT_TRUE(queue.Add(QString::fromStdString(path)));
  ASSERT_TRUE(SpinUntil([&] { return Company() == "Cedar Realty"; }));
  EXPECT_EQ(window->windowTitle().toStdString(), path);
  EXPECT_EQ(program().session.projectPath, path);
  EXPECT_EQ(program().session.openFolder, dir.path() + "/");
  EXPECT_EQ(queue.Waiting(), 0u);
  EXPECT_TRUE(fake.messages.empty());
  EXPECT_TRUE(fake.fileDialogs.empty()) << "no chooser for a named project";
}

// A good project is opened first so each failure can be checked against a listing that must
// survive it.
TEST_F(Queue, RefusedFilesAreReportedAndTheWindowKeepsItsListing) {
  const std::string kept = WriteProject(dir / "kept.qvt", "Kept Realty");
  ProjectQueue queue(shell);
  queue.Add(QString::fromStdString(kept));
  ASSERT_TRUE(SpinUntil([&] { return Company() == "Kept Realty"; }));
  // Three kinds of bad input: a missing file, 300 bytes that are not a project, and a folder with
  // a project's extension.
  WriteBytes(dir / "notes.qvt", std::string(300, 'x'));
  std::filesystem::create_directory(dir / "folder.qvt");
  struct Case {
    std::string path;
    std::string firstLine;
  };
  // All three report the same first line and must name the path that failed.
  const Case cases[] = {
      {dir / "missing.qvt", "Bad file mode"},
      {dir / "notes.qvt", "Bad file mode"},
      {dir / "folder.qvt", "Bad file mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Clearing the messages makes the wait below see only this row's report.
    fake.messages.clear();
    queue.Add(QString::fromStdString(c.path));
    ASSERT_TRUE(SpinUntil([&] { return !fake.messages.empty(); }));
    EXPECT_EQ(fake.messages[0].text.substr(0, c.firstLine.size()), c.firstLine);
    EXPECT_NE(fake.messages[0].text.find(c.path), std::string::npos);
    EXPECT_EQ(Company(), "Kept Realty");
    // The session still names the kept project, so a failure leaves no half-opened state.
    EXPECT_EQ(program().session.projectPath, kept);
  }
}

// A change typed into the window makes the queue ask before replacing the listing, and a modal
// dialog of the program holds the queue back.
TEST_F(Queue, AsksBeforeDroppingChangesAndWaitsForDialogs) {
  const std::string first = WriteProject(dir / "first.qvt", "First Realty");
  const std::string second = WriteProject(dir / "second.qvt", "Second Realty");
  ProjectQueue queue(shell);
  queue.Add(QString::fromStdString(first));
  ASSERT_TRUE(SpinUntil([&] { return Company() == "First Realty"; }));

  // A change in the window: OK keeps it (the project waits for a save), Cancel drops it.
  window->SetBoxText(ControlId::Company, "Typed");
  // fake.answers supplies the answers to the next questions in order.
  fake.answers = {MessageAnswer::Ok};
  queue.Add(QString::fromStdString(second));
  // With OK the company must not change, so the wait is for the queue to empty rather than for a
  // new company.
  ASSERT_TRUE(SpinUntil([&] { return queue.Waiting() == 0; }));
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kChangeQuestion}));
  EXPECT_EQ(Company(), "Typed");
  // Cancel discards the typed change; the same project is added again and this time opens.
  fake.answers = {MessageAnswer::Cancel};
  queue.Add(QString::fromStdString(second));
  ASSERT_TRUE(SpinUntil([&] { return Company() == "Second Realty"; }));
  // Each attempt asks exactly once.
  EXPECT_EQ(MessageTexts(), (std::vector<std::string>{kChangeQuestion, kChangeQuestion}));

  // Under a dialog of the program nothing opens; when it closes, the project does.
  QDialog dialog(window.get());
  // Application modality is what makes activeModalWidget report the dialog, which the queue must
  // respect.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.show();
  ASSERT_TRUE(SpinUntil([&] { return QApplication::activeModalWidget() == &dialog; }));
  queue.Add(QString::fromStdString(first));
  // A condition that is never true just runs the event loop for 400 ms, giving the queue time to
  // open the project if it wrongly would.
  SpinUntil([] { return false; }, 400ms);
  EXPECT_EQ(Company(), "Second Realty");
  // The project stays queued, not dropped, while the dialog is open.
  EXPECT_EQ(queue.Waiting(), 1u);
  dialog.close();
  ASSERT_TRUE(SpinUntil([&] { return Company() == "First Realty"; }));
}

TEST_F(Queue, WaitsForTheMainWindowAndHoldsABoundedNumber) {
  // With no main window the queue can open nothing and only holds projects.
  shell.program.form = nullptr;  // as while the start window shows
  ProjectQueue queue(shell);
  const std::string path = WriteProject(dir / "house.qvt", "Cedar Realty");
  // Exactly kMaxWaiting adds are accepted; the next is refused and the count stays at the limit.
  for (size_t i = 0; i < ProjectQueue::kMaxWaiting; ++i) EXPECT_TRUE(queue.Add(QString::fromStdString(path)));
  EXPECT_FALSE(queue.Add(QString::fromStdString(path)));
  // Running the loop for a while shows nothing opens while the form is missing.
  SpinUntil([] { return false; }, 300ms);
  EXPECT_EQ(queue.Waiting(), ProjectQueue::kMaxWaiting);
  EXPECT_NE(Company(), "Cedar Realty");
  // Once the form is back, every waiting copy is opened in turn until none is left; they all name
  // one project, so its company ends up shown.
  shell.program.form = window.get();
  ASSERT_TRUE(SpinUntil([&] { return queue.Waiting() == 0; }));
  EXPECT_EQ(Company(), "Cedar Realty");
}

// A project's path is the file system's, in any letters: the window opens it, names it in its
// title and remembers its folder.
TEST_F(Queue, ANameInAnyLettersOpens) {
  // One name has non-ASCII letters in the file name only, the other in both its folder and file
  // name.
  for (const std::string relative : {"Łódź.qvt", "東京/Дом.qvt"}) {
    SCOPED_TRACE(relative);
    std::filesystem::create_directories(std::filesystem::path(dir / relative).parent_path());
    // The company includes the name's length in UTF-8 bytes, which differs between the two names,
    // so each pass waits for its own project and not for the previous one.
    const std::string path = WriteProject(dir / relative, "Far Realty " + std::to_string(relative.size()));
    // A fresh queue per pass keeps the waiting count from one name out of the next.
    ProjectQueue queue(shell);
    // The path holds UTF-8 bytes, so it is decoded as UTF-8 before it reaches the queue.
    ASSERT_TRUE(queue.Add(QString::fromUtf8(path.c_str())));
    ASSERT_TRUE(SpinUntil([&] { return Company() == "Far Realty " + std::to_string(relative.size()); }));
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(path.c_str()));
    EXPECT_EQ(program().session.projectPath, path);
    // The remembered folder is the file's parent plus one trailing slash.
    EXPECT_EQ(program().session.openFolder, std::filesystem::path(path).parent_path().string() + "/");
    EXPECT_TRUE(fake.messages.empty());
  }
}

// ---- the whole program, with a later start as a real process ----

// A later start: the program itself, in folder, with the runtime folder given.
class LaterStart {
 public:
  // Spawns the program binary found under DOMICRA_STAGE, with the given arguments, in folder, and
  // with standard error written to the errors file.
  LaterStart(const std::string& folder, const std::string& runtime, const std::vector<std::string>& arguments,
             const std::string& errors) {
    // The child's environment is built from the runtime folder, the same folder this fixture sets
    // for itself.
    std::vector<std::string> env = OffscreenProgramEnvironment(runtime);
    // envp and argv point into env and args, which stay alive until posix_spawn has returned.
    std::vector<char*> envp;
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = std::string(DOMICRA_STAGE) + "/domicra";
    std::vector<std::string> args{program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Starting the child in folder makes a relative project name resolve there, not in the test's
    // folder.
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Descriptor 2 in the child is opened on the errors file, truncated, so each run's messages
    // start empty.
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // If the spawn fails, pid_ stays -1, so Running reports false and status stays -1.
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  // A child still running at scope exit is killed and reaped, so none outlives its test.
  ~LaterStart() {
    if (Running()) {
      ::kill(pid_, SIGKILL);
      int st = 0;
      ::waitpid(pid_, &st, 0);
    }
  }
  // Polls without blocking; once the child is reaped, status_ holds its code and later calls
  // return false without calling waitpid again.
  bool Running() {
    if (pid_ <= 0 || status_ >= 0) return false;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) == pid_) {
      // A normal exit gives its code; a death by signal gives 128 plus the signal number, e.g. 137
      // for SIGKILL (9).
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return false;
    }
    return true;
  }
  // -1 until Running has seen the child end.
  int status() const { return status_; }

 private:
  pid_t pid_ = -1;
  int status_ = -1;
};

class WholeProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // Points this process's runtime folder at a fresh temporary one, the same folder LaterStart
    // passes to the child.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    // The fake platform takes the program's messages and dialogs, with home as its current folder.
    shell.program.platform = &fake;
    shell.handCursor = HandCursor();
    fake.currentFolder = home.path();
  }
  // Returns the first visible main window among the top-level widgets, or null while none is shown
  // yet.
  static MainWindow* ShownMainWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* m = qobject_cast<MainWindow*>(w); m && m->isVisible()) return m;
    return nullptr;
  }

  TempDir runtime, home, projects;
  FakePlatform fake;
  AppShell shell;
};

// Stages are chained with WhenReady: each callback returns false to be polled again and true once
// its step is done, and each stage installs the next. All of them run inside RunFirstCopy.
TEST_F(WholeProgram, OpensItsProjectAfterStartAndTakesALaterStartsProject) {
  const std::string first = WriteProject(projects / "first.qvt", "First Realty");
  WriteProject(projects / "second.qvt", "Second Realty");
  // Holding the instance lock makes this process count as the running copy, so the spawned start
  // hands its project over instead of running.
  QLockFile guard(InstanceLockPath());  // this process is the running copy
  ASSERT_TRUE(guard.tryLock(0));

  // Every stage appends a line; comparing the whole list at the end shows which stage stalled or
  // came too early.
  std::vector<std::string> steps;
  std::unique_ptr<LaterStart> later;
  QElapsedTimer waited;
  WhenReady([&] {
    QWidget* start = QApplication::activeModalWidget();
    if (!start || start->objectName() != QStringLiteral("StartWindow")) return false;
    // Nothing opens before Start.
    steps.push_back(shell.program.session.projectPath.empty() ? "start window, no project" : "opened too early");
    // The Start button is found by its object name, which is kInfoStartButton as a number.
    QTest::mouseClick(start->findChild<QWidget*>(QString::number(kInfoStartButton)), Qt::LeftButton);
    waited.start();
    // Each wait has a limit, after which the run ends through Exit and the steps tell.
    auto endAfterLimit = [&waited, &steps](MainWindow* main, const std::string& what) {
      if (!main || waited.elapsed() < 20000) return false;
      steps.push_back(what + " did not come");
      main->MenuItem(ControlId::Exit)->trigger();
      return true;
    };
    // endAfterLimit is copied because the stage that defines it returns before this one runs; the
    // other names reach the test's locals, which live until RunFirstCopy returns.
    WhenReady([&, endAfterLimit] {
      MainWindow* main = ShownMainWindow();
      if (!main || main->BoxText(ControlId::Company) != "First Realty") return endAfterLimit(main, "the first project");
      steps.push_back("first: " + shell.program.session.projectPath);
      waited.restart();
      // A later start in the projects' folder, with a relative name.
      later = std::make_unique<LaterStart>(projects.path(), runtime.path(), std::vector<std::string>{"second.qvt"},
                                           home / "later.err");
      // main is captured by value; the stage waits both for the later start to end and for the
      // second project to show.
      WhenReady([&, main, endAfterLimit] {
        if (later->Running() || main->BoxText(ControlId::Company) != "Second Realty")
          return endAfterLimit(main, "the second project");
        steps.push_back("second: " + shell.program.session.projectPath + ", later start ended with " +
                        std::to_string(later->status()));
        // Exit ends the run, so RunFirstCopy returns and the checks below run.
        main->MenuItem(ControlId::Exit)->trigger();
        return true;
      });
      return true;
    });
    return true;
  });
  // Runs the program as the first copy with the first project named and the handoff socket path;
  // it blocks until Exit.
  RunFirstCopy(shell, QString::fromStdString(first), HandoffSocketPath());
  // The later start's exit code 0 means the running copy took its project.
  EXPECT_EQ(steps, (std::vector<std::string>{"start window, no project", "first: " + first,
                                             "second: " + (projects / "second.qvt") + ", later start ended with 0"}));
  EXPECT_EQ(ReadBytes(home / "later.err"), "");
  // Ending the run must remove the handoff socket.
  EXPECT_FALSE(std::filesystem::exists(HandoffSocketPath().toStdString())) << "the socket outlived the run";
}

// The later start gets no answer and must say so on standard error; its exit code is not checked
// here, since its box keeps it running.
TEST_F(WholeProgram, ALaterStartThatIsNotAnsweredSaysSoAndEndsWithOne) {
  // The guard is held, but nothing listens (a copy of an older program, or one that hangs).
  QLockFile guard(InstanceLockPath());
  ASSERT_TRUE(guard.tryLock(0));
  const std::string project = WriteProject(projects / "house.qvt", "House Realty");
  const std::string errors = home / "later.err";
  LaterStart later(projects.path(), runtime.path(), {"house.qvt"}, errors);
  // It waits a few seconds for an answer, says why on standard error and shows a box, which
  // keeps it running until the user closes it.
  ASSERT_TRUE(SpinUntil([&] { return ReadBytes(errors).find("domicra: ") != std::string::npos; }, 20s))
      << ReadBytes(errors);
  const std::string said = ReadBytes(errors);
  EXPECT_NE(said.find("already runs"), std::string::npos) << said;
  EXPECT_NE(said.find(project), std::string::npos) << said;
  // Waiting a little longer shows the process is held by its box, not just slow to exit.
  SpinUntil([] { return false; }, 300ms);
  EXPECT_TRUE(later.Running()) << "no box was shown";

  // Without a project a later start still ends at once, silently.
  LaterStart silent(projects.path(), runtime.path(), {}, home / "silent.err");
  // With no project there is nothing to hand over, so it exits with 0 and writes no prefixed
  // message.
  ASSERT_TRUE(SpinUntil([&] { return !silent.Running(); }, 20s));
  EXPECT_EQ(silent.status(), 0);
  EXPECT_EQ(ReadBytes(home / "silent.err").find("domicra:"), std::string::npos);
}

}  // namespace
}  // namespace domicra::testing
