/*
 * Runs countersteer-server as a child process and talks to it over two pipes. start() forks it,
 * waits for the line that names its port and keeps the parent's pipe ends; command() then writes a
 * line and reads one back, and stop() ends and reaps the child. The server's error output goes to
 * a log file, so its standard output carries nothing but what readLine() consumes.
 */
#include "server_process.h"

#ifdef COUNTERSTEER_SERVER_BIN

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "pg_fixture.h"

namespace cs::test {

namespace {

// Runs argv, its output to `logFile`; waits for it to end. The exit status, or -1.
int runToEnd(const std::vector<std::string>& argv, const std::string& logFile) {
  // After the fork the child must end in execv or _exit: returning would run the rest of the test
  // a second time. Status 127 therefore means the program could not be run.
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) {
      ::dup2(log, 1);
      ::dup2(log, 2);
    }
    // The pointers refer to the strings in argv, which stay alive until execv, and the list must
    // end in a null pointer.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A child ended by a signal has no exit status and gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ServerProcess::~ServerProcess() {
  stop();
}

bool ServerProcess::makeCert(const std::string& dir, std::string& error) {
  int status = runToEnd({COUNTERSTEER_SERVER_BIN, "--make-cert", dir}, dir + ".log");
  if (status != 0)
    error = "countersteer-server --make-cert " + dir + " ended with " + std::to_string(status);
  return status == 0;
}

bool ServerProcess::start(const std::string& certDir, const std::vector<std::string>& extraArgs,
                          const std::string& logFile, std::string& error) {
  // A server that has gone must not take the test with it when a command is written.
  ::signal(SIGPIPE, SIG_IGN);
  int toChild[2], fromChild[2];
  // Close-on-exec keeps the original pipe ends out of the server, which gets just the copies dup2
  // makes on 0 and 1. A stray copy of a write end would stop the reader from seeing the end of the
  // stream.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0) {
    error = "no pipes";
    return false;
  }
  // Under with_postgres.sh every server gets a database of its own on that PostgreSQL.
  std::string db = ":memory:";
  if (std::getenv("COUNTERSTEER_TEST_PG")) {
    db = freshPgDatabase();
    if (db.empty()) {
      error = "no fresh PostgreSQL database";
      return false;
    }
  }
  // Port 0 lets the system pick a free port, so servers can run side by side; the chosen one is
  // read back from the first line.
  std::vector<std::string> argv = {COUNTERSTEER_SERVER_BIN,
                                   "--cert",
                                   certDir + "/cert.pem",
                                   "--key",
                                   certDir + "/key.pem",
                                   "--db",
                                   db,
                                   "--port",
                                   "0"};
  // Not this machine's /etc/countersteer/server.conf.
  argv.insert(argv.end(), {"--config", "/dev/null"});
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  pid_ = ::fork();
  if (pid_ < 0) {
    error = "fork failed";
    return false;
  }
  if (pid_ == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (log >= 0) ::dup2(log, 2);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  in_ = toChild[1];
  out_ = fromChild[0];

  std::string line;
  const std::string prefix = "listening on 127.0.0.1:";
  // A child that dies early closes its pipe, so this fails at once and does not wait out the 20
  // seconds.
  if (!readLine(line, 20000) || line.rfind(prefix, 0) != 0) {
    error = "the server did not start (see " + logFile + "): " + line;
    stop();
    return false;
  }
  port_ = std::stoi(line.substr(prefix.size()));
  return true;
}

// Bytes after the line break stay in buffered_ for the next call: reading "a\nb" returns "a" and
// keeps "b". The time limit covers the whole line, however many reads it takes.
bool ServerProcess::readLine(std::string& line, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    if (size_t nl = buffered_.find('\n'); nl != std::string::npos) {
      line = buffered_.substr(0, nl);
      buffered_.erase(0, nl + 1);
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    deadline - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) return false;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, int(left)) <= 0) return false;
    char chunk[512];
    ssize_t n = ::read(out_, chunk, sizeof chunk);
    // 0 means the server closed its end; an unfinished line is then not returned.
    if (n <= 0) return false;
    buffered_.append(chunk, size_t(n));
  }
}

std::string ServerProcess::command(const std::string& line) {
  std::string text = line + "\n";
  // Writing to a server that has gone returns an error here, since start() ignores SIGPIPE. A
  // failed write and a reply that does not come in 10 seconds both give an empty string.
  if (::write(in_, text.data(), text.size()) != ssize_t(text.size())) return {};
  std::string reply;
  readLine(reply, 10000);
  return reply;
}

void ServerProcess::signal(int sig) {
  // The check matters because kill with -1, the value after stop(), would signal every process the
  // user may signal.
  if (pid_ > 0) ::kill(pid_, sig);
}

// Can be called again, as the destructor does after an explicit stop: the ids are reset to -1 and
// skipped. The wait has no time limit and relies on the server ending on SIGTERM.
void ServerProcess::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  if (in_ >= 0) ::close(in_);
  if (out_ >= 0) ::close(out_);
  in_ = out_ = -1;
}

}  // namespace cs::test

#endif  // COUNTERSTEER_SERVER_BIN
