// The editor server in this process over pipes, with a recording workspace in place of the
// real one: start-up order, the method table's handling of params and failures, shutdown.

#include "veltarion/devtools/commands/ide_server.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/rpc_frames.hpp"
#include "support/temp_dir.hpp"
#include "veltarion/cli/logging.hpp"
#include "veltarion/devtools/config.hpp"
#include "veltarion/devtools/errors.hpp"
#include "veltarion/devtools/ide/server/method_table.hpp"
#include "veltarion/devtools/version_info.hpp"

namespace veltarion::devtools::commands::ide_server {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ide::server::WorkspaceService;

// An upper bound for waiting, not a pause: the waits end as soon as their condition holds, so a
// generous value costs time in failing tests alone.
constexpr auto kWait = 10s;

std::string current_thread_name() {
  // Linux thread names take at most 16 bytes with the terminator, so 32 is ample. The zeroed
  // buffer yields an empty string if the lookup fails.
  char name[32] = {};
  pthread_getname_np(pthread_self(), name, sizeof name);
  return name;
}

// One recorded call together with the name of the thread it ran on. Root stays empty for stop and
// review-files, and args is null where the call has nothing further to keep.
struct Call {
  std::string op;
  std::string root;
  Json args;
  std::string thread;
};

// Calls arrive on server threads while the test reads them from its own, so calls_ is touched
// under mutex_ alone. The two settings fail_watch and watch_delay have no lock and are set before
// the message that makes a server thread read them.
class RecordingWorkspace final : public WorkspaceService {
 public:
  void stop() override { record({"stop", "", nullptr, current_thread_name()}); }
  void review_files(const Json& request) override { record({"review-files", "", request, current_thread_name()}); }
  void watch_files(const fs::path& root, const Json& baseline,
                   const std::optional<std::vector<std::string>>& rel) override {
    // Throws before anything is recorded, so a failed watch leaves no entry among the calls.
    if (fail_watch) throw std::runtime_error("watch failed");
    // With a delay set, the entry is recorded before the sleep. A test can thus wait until the
    // body is running and act while it still is.
    if (watch_delay.count() > 0) {
      record({"watch-entered", root.string(), nullptr, current_thread_name()});
      std::this_thread::sleep_for(watch_delay);
    }
    // A missing path list is recorded as null, which keeps it apart from an empty list.
    record({"watch-files", root.string(), Json{{"baseline", baseline}, {"rel", rel ? Json(*rel) : Json()}},
            current_thread_name()});
  }
  void stop_watch(const fs::path& root, const std::optional<std::vector<std::string>>& rel) override {
    record({"stop-watch", root.string(), rel ? Json(*rel) : Json(), current_thread_name()});
  }
  Json watch_inventory(const fs::path& root) override {
    record({"inventory", root.string(), nullptr, current_thread_name()});
    // The last path component picks the outcome, so a test selects the failing case through the
    // root it sends.
    if (root.filename() == "unwatched")
      throw ErrorWithData("Repository is not watched", {{"repo-root", root.string()}});
    return Json{{"repo-root", root.string()}, {"files", {"a.java"}}};
  }

  // Returns the latest call of that name, or nothing once kWait has passed. The condition is
  // checked before the first sleep, so a call recorded earlier is found at once.
  std::optional<Call> wait_for(const std::string& op) {
    std::unique_lock lock(mutex_);
    std::optional<Call> found;
    cv_.wait_for(lock, kWait, [&] {
      for (const auto& c : calls_)
        if (c.op == op) found = c;
      return found.has_value();
    });
    return found;
  }
  // Returns a copy made under the lock, so the caller can walk through it while server threads go
  // on recording.
  std::vector<Call> calls() {
    std::lock_guard lock(mutex_);
    return calls_;
  }

  bool fail_watch = false;
  std::chrono::milliseconds watch_delay{0};

 private:
  void record(Call c) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(c));
    cv_.notify_all();
  }
  std::mutex mutex_;
  std::condition_variable cv_;
  std::vector<Call> calls_;
};

// Runs the editor server inside the test process and holds the client's ends of its two pipes.
// Requests go out through to_server_, and whatever the server writes comes back through reader.
class Server {
 public:
  // The endpoint's log is forwarded late on purpose, so that every test also checks that its
  // owner waits for it.
  explicit Server(std::optional<Json> threads = std::nullopt, std::chrono::milliseconds log_delay = 20ms) {
    int to_server[2], from_server[2];
    // O_CLOEXEC keeps the pipe ends out of programs started by the process. An inherited write end
    // would hold its pipe open, and the reading side would never see the end of input.
    if (::pipe2(to_server, O_CLOEXEC) != 0 || ::pipe2(from_server, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    ServerOptions options;
    options.in = to_server[0];
    options.out = from_server[1];
    options.threads = std::move(threads);
    options.log_forward_delay = log_delay;
    // The callback captures this and stores the worker count it is given, so the object has to
    // stay where it was built. Both members it uses have their initial values before the
    // constructor body runs.
    options.start_workspace = [this](const std::shared_ptr<rpcwire::Endpoint>&, std::size_t workers) {
      this->workers = workers;
      return workspace;
    };
    // The reader is attached before the server starts, so the announcement sent during start-up is
    // collected too.
    reader = std::make_unique<vx_test::FrameReader>(from_server[0]);
    running = run_server(std::move(options));
    to_server_ = to_server[1];
  }
  // The input is closed first, giving the server its normal signal to end, and the server object
  // is released after that.
  ~Server() {
    close_input();
    running.server.reset();
  }

  // ASSERT_TRUE returns from this helper but not from the test: a failed write is recorded as a
  // failure and the caller carries on.
  void send(const Json& message) { ASSERT_TRUE(vx_test::write_frame(to_server_, message)); }
  // Ids count up from 1 within one Server, so a test can predict the id of an answer. A missing
  // answer throws, which ends the test instead of handing back an empty value.
  Json request(const std::string& method, const Json& params) {
    const int id = ++last_id_;
    send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}});
    auto answer = reader->response(id, kWait);
    if (!answer) throw std::runtime_error("no answer to " + method);
    return *answer;
  }
  // Leaving out the id is what makes a JSON-RPC message a notification.
  void notify(const std::string& method, const Json& params) {
    send({{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  }
  // May be called repeatedly: tests close the input themselves and the destructor does so again.
  // Resetting to -1 prevents a second close, which could hit an unrelated descriptor that got the
  // same number.
  void close_input() {
    if (to_server_ >= 0) ::close(to_server_);
    to_server_ = -1;
  }

  std::shared_ptr<RecordingWorkspace> workspace = std::make_shared<RecordingWorkspace>();
  std::size_t workers = 0;
  std::unique_ptr<vx_test::FrameReader> reader;
  RunningServer running;

 private:
  int to_server_ = -1;
  int last_id_ = 0;
};

// Gives null for an answer without an error, so a comparison with an expected error fails normally
// instead of throwing.
Json error_of(const Json& answer) { return answer.value("error", Json()); }

TEST(EditorServer, AnnouncesItselfFirstAndServesTheFirstRequestWithTheWholeRuntime) {
  Server server;
  // The request is sent without waiting for the announcement, yet the announcement must still be
  // the first frame received.
  auto answer = server.request("vx-ide/getWatchInventory", {{"repoRoot", "/r"}});
  auto messages = server.reader->messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages[0], (Json{{"jsonrpc", "2.0"},
                               {"method", "vx-ide/start"},
                               {"params", {{"sha", build_info().sha}, {"version", running_version()},
                                           {"capabilities", {"auth-v1"}}}}}));
  EXPECT_EQ(answer["result"], (Json{{"repoRoot", "/r"}, {"files", {"a.java"}}}));
  auto call = server.workspace->wait_for("inventory");
  ASSERT_TRUE(call);
  EXPECT_EQ(call->thread, "vx-ide-request");
}

TEST(EditorServer, ClosingTheInputStopsTheWorkspaceOnceAndEndsTheServer) {
  Server server;
  // Any first message shows that the server is up, so the input closes on a running server and not
  // during start-up.
  ASSERT_TRUE(server.reader->wait_for([](const Json&) { return true; }, kWait));
  server.close_input();
  ASSERT_EQ(server.running.join.wait_for(kWait), std::future_status::ready);
  auto calls = server.workspace->calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, "stop");
  // The server object has to go before the output is expected to close; a finished join future is
  // not taken as enough.
  server.running.server.reset();
  EXPECT_TRUE(server.reader->wait_closed(kWait));
}

TEST(EditorServer, AWatchStillRunningWhenTheInputClosesEndsBeforeTheWorkspaceStops) {
  Server server;
  // The delay must be set before the notification goes out, because the request thread reads it on
  // entering the watch.
  server.workspace->watch_delay = 300ms;
  server.notify("vx-ide/watchFiles", {{"repoRoot", "/r"}});
  // Without this wait the input could close before the watch has begun, and the order checked
  // below would prove nothing.
  ASSERT_TRUE(server.workspace->wait_for("watch-entered"));
  server.close_input();
  ASSERT_EQ(server.running.join.wait_for(kWait), std::future_status::ready);
  std::vector<std::string> order;
  for (const auto& c : server.workspace->calls()) order.push_back(c.op);
  // Stopped first, the workspace would keep the watch the late body starts.
  EXPECT_EQ(order, (std::vector<std::string>{"watch-entered", "watch-files", "stop"}));
}

TEST(EditorServer, ItsWorkerCountReachesTheWorkspace) {
  // The temporary Server lives to the end of the statement, so workers is read before it is
  // destroyed. The textual count "3" arrives as the number 3.
  EXPECT_EQ(Server(Json("3")).workers, 3u);
  EXPECT_EQ(Server().workers, worker_count(std::nullopt));
}

TEST(EditorServer, AFailedStartSendsNothing) {
  int from_server[2], to_server[2];
  ASSERT_EQ(::pipe2(from_server, O_CLOEXEC), 0);
  ASSERT_EQ(::pipe2(to_server, O_CLOEXEC), 0);
  vx_test::FrameReader reader(from_server[0]);
  ServerOptions options;
  options.in = to_server[0];
  options.out = from_server[1];
  // The return type is spelled out because a body that just throws would be deduced as void.
  options.start_workspace = [](const std::shared_ptr<rpcwire::Endpoint>&, std::size_t) -> std::shared_ptr<WorkspaceService> {
    throw std::runtime_error("no workers");
  };
  EXPECT_THROW(run_server(std::move(options)), std::runtime_error);
  ::close(to_server[1]);
  // The closed output shows that the failed start gave up its write end. No frame before that
  // means the announcement waits until the workspace exists.
  EXPECT_TRUE(reader.wait_closed(kWait));
  EXPECT_TRUE(reader.messages().empty());
}

TEST(EditorServer, RepositoryRootsReachTheWorkspaceCanonicalHoweverTheyAreSpelt) {
  vx_test::TempDir dir("vx-server");
  // The temporary folder may itself be reached through a symbolic link, so the expected path is
  // made canonical before the comparisons.
  const fs::path repo = fs::canonical(dir.path());
  fs::create_directories(repo / "sub");
  Server server;
  // Covers both spellings of the key, a trailing slash, and dot segments. The sub folder has to
  // exist so that "sub/.." names a real place.
  for (const auto& [key, spelling] : std::vector<std::pair<std::string, std::string>>{
           {"repoRoot", repo.string()},
           {"repo-root", repo.string() + "/"},
           {"repoRoot", (repo / "sub" / "..").string()},
           {"repoRoot", (repo / "." / "sub" / ".." / ".").string()}}) {
    SCOPED_TRACE(spelling);
    auto answer = server.request("vx-ide/getWatchInventory", {{key, spelling}});
    EXPECT_EQ(answer["result"]["repoRoot"], repo.string());
  }
}

TEST(EditorServer, CanonicalRootsResolveRelativeAndMissingPaths) {
  using ide::server::canonical_root;
  // A relative root is resolved against the working directory, and "some/rel/../path" loses its
  // dot segments although nothing of that name need exist.
  EXPECT_EQ(canonical_root("some/rel/../path"), fs::current_path() / "some" / "path");
  EXPECT_EQ(canonical_root("/no/such/dir/./x/.."), fs::path("/no/such/dir"));
  EXPECT_THROW(canonical_root(nullptr), std::invalid_argument);
  EXPECT_THROW(canonical_root(7), std::invalid_argument);
}

TEST(EditorServer, AFailingRequestIsAnsweredWithItsMessageAndWithoutItsData) {
  Server server;
  // The root ends in "unwatched", so the workspace throws an error that carries data. Comparing
  // the whole error object shows that just code and message are sent; -32603 is JSON-RPC's
  // internal error.
  auto answer = server.request("vx-ide/getWatchInventory", {{"repoRoot", "/x/unwatched"}});
  EXPECT_EQ(error_of(answer), (Json{{"code", -32603}, {"message", "Repository is not watched"}}));
  // With no root at all the failure arises while the params are read, and it still has to be
  // answered.
  auto missing = server.request("vx-ide/getWatchInventory", Json::object());
  EXPECT_EQ(error_of(missing)["code"], -32603);
}

TEST(EditorServer, CheckRulesNeedsARepositoryRootAndAPath) {
  Server server;
  // Missing, empty and null values are all refused with the same message. It names repo-root even
  // though the client wrote repoRoot.
  for (const Json& params : {Json::object(), Json{{"repoRoot", "/r"}}, Json{{"repoRoot", "/r"}, {"path", ""}},
                             Json{{"repoRoot", ""}, {"path", "a.java"}}, Json{{"path", "a.java"}},
                             Json{{"repoRoot", nullptr}, {"path", "a.java"}}}) {
    SCOPED_TRACE(params.dump());
    EXPECT_EQ(error_of(server.request("vx-ide/check-rules", params)),
              (Json{{"code", -32603}, {"message", "repo-root and path are required"}}));
  }
}

TEST(EditorServer, SignInMethodsAreAnsweredByTheSession) {
  vx_test::TempDir home;
  // Entries without a value hide these variables, so a token or server address in the developer's
  // own environment cannot change the outcome. The home folder is a temporary one for the same
  // reason.
  config::set_env_overrides(config::kProcessLayer, config::OverrideMap{{"VELTARION_HOME", home.path().string()},
                                                                       {"VX_ACCESS_TOKEN", std::nullopt},
                                                                       {"VX_ONPREM_URL", std::nullopt}});
  // Declared after home and before the server, so on leaving the test the server ends first, then
  // the layers are cleared, and the folder goes last.
  struct Reset {
    ~Reset() {
      config::set_env_overrides(config::kProcessLayer, std::nullopt);
      config::set_env_overrides(config::kIdeLayer, std::nullopt);
    }
  } reset;
  Server server;
  auto status = server.request("vx-ide/auth-configure", Json{{"serverUrl", "http://127.0.0.1:9"}});
  ASSERT_TRUE(status.contains("result")) << status.dump();
  EXPECT_EQ(status["result"]["state"], "signed-out");
  // The token page's address is the configured server's address with a fixed path appended.
  EXPECT_EQ(status["result"]["server"]["pat-url"], "http://127.0.0.1:9/configuration/user/token");
  EXPECT_TRUE(status["result"].contains("env-token-present"));
  auto not_signed_in = server.request("vx-ide/projects-list", Json::object());
  // Needing a sign-in has its own code, -32803, which lets a client tell it from the -32603 of a
  // general failure.
  EXPECT_EQ(error_of(not_signed_in)["code"], -32803);
}

TEST(EditorServer, WatchMessagesRunOnRequestThreadsWithCanonicalRoots) {
  Server server;
  // "/r/./x/" must arrive as "/r/x", without the dot segment or the trailing slash.
  server.notify("vx-ide/watchFiles",
                {{"repoRoot", "/r/./x/"}, {"baselineRevision", "main"}, {"relativePaths", {"src", "lib"}}});
  auto watch = server.workspace->wait_for("watch-files");
  ASSERT_TRUE(watch);
  EXPECT_EQ(watch->root, "/r/x");
  EXPECT_EQ(watch->args, (Json{{"baseline", "main"}, {"rel", {"src", "lib"}}}));
  EXPECT_EQ(watch->thread, "vx-ide-request");

  // The camel-case keys are turned into hyphenated ones, including those inside the files array:
  // relPath becomes rel-path. The null baseline is passed on as null, and "/r/x/.." is reduced to
  // "/r".
  server.notify("vx-ide/reviewFiles",
                {{"repoRoot", "/r/x/.."}, {"baselineRevision", nullptr}, {"files", {{{"relPath", "a.java"}, {"id", 4}}}}});
  auto review = server.workspace->wait_for("review-files");
  ASSERT_TRUE(review);
  EXPECT_EQ(review->args, (Json{{"repo-root", "/r"},
                                {"baseline-revision", nullptr},
                                {"files", {{{"rel-path", "a.java"}, {"id", 4}}}}}));

  // false in place of a list counts as no list, so the workspace receives no paths and null is
  // recorded.
  server.notify("vx-ide/stopWatchFiles", {{"repoRoot", "/r/x"}, {"relativePaths", false}});
  auto stop = server.workspace->wait_for("stop-watch");
  ASSERT_TRUE(stop);
  EXPECT_EQ(stop->root, "/r/x");
  EXPECT_TRUE(stop->args.is_null());
}

TEST(EditorServer, NotificationsGetNoAnswerEvenWhenTheyFail) {
  Server server;
  // The failing watch comes first, so the stop-watch that follows also shows that the server keeps
  // serving after a failure.
  server.workspace->fail_watch = true;
  server.notify("vx-ide/watchFiles", {{"repoRoot", "/r"}});
  server.notify("vx-ide/stopWatchFiles", {{"repoRoot", "/r"}});
  ASSERT_TRUE(server.workspace->wait_for("stop-watch"));
  server.request("vx-ide/getWatchInventory", {{"repoRoot", "/r"}});
  // The server is ended and its output read to the close before the messages are counted. An
  // answer that arrived late would otherwise be missed.
  server.close_input();
  ASSERT_EQ(server.running.join.wait_for(kWait), std::future_status::ready);
  server.running.server.reset();
  ASSERT_TRUE(server.reader->wait_closed(kWait));
  auto messages = server.reader->messages();
  ASSERT_EQ(messages.size(), 2u);  // the start notification and the one answer
  EXPECT_EQ(messages[1]["id"], 1);
}

TEST(EditorServer, AnUnknownMethodIsNotFound) {
  Server server;
  // Method names are case-sensitive: the lower-case spelling of a known method gets -32601,
  // JSON-RPC's "method not found".
  EXPECT_EQ(error_of(server.request("vx-ide/getwatchinventory", Json::object()))["code"], -32601);
}

// The endpoint's last log entries are written before the server's owner goes on: at exit the
// logging registry is destroyed next.
TEST(EditorServer, ItsLastLogEntryIsWrittenBeforeItsOwnerGoesOn) {
  std::ostringstream written;
  // Attaches an extra sink to the endpoint's logger and undoes it at the end. The logger is
  // declared before level because level is initialised from it, and the text stream is declared
  // before both so that it outlives the sink.
  struct Sink {
    std::shared_ptr<spdlog::logger> logger = cli::module_logger("rpcwire.server");
    spdlog::level::level_enum level = logger->level();
    explicit Sink(std::ostream& out) {
      logger->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_mt>(out));
      logger->set_level(spdlog::level::trace);
    }
    ~Sink() {
      // Removes the last sink, which relies on nothing else having been added to this logger in
      // the meantime.
      logger->sinks().pop_back();
      logger->set_level(level);
    }
  } sink(written);
  {
    // Half a second of forwarding delay makes a server that does not wait for its log show up as
    // missing text. The inner block destroys the server before the text is read.
    Server server(std::nullopt, 500ms);
    server.notify("vx-ide/noSuchNotification", Json::object());
    // Answered after the notification was handled, so its log entry is queued by now.
    server.request("vx-ide/getWatchInventory", {{"repoRoot", "/r"}});
    server.close_input();
    ASSERT_EQ(server.running.join.wait_for(kWait), std::future_status::ready);
  }
  EXPECT_NE(written.str().find("received unexpected notification \"vx-ide/noSuchNotification\""), std::string::npos)
      << written.str();
}

TEST(WorkerCount, UsesAPositiveWholeNumberAndElseTheProcessors) {
  const std::size_t processors = worker_count(std::nullopt);
  ASSERT_GE(processors, 1u);
  // Text has to be digits with at most a leading plus, so blanks, a lone sign and fractions fall
  // back to the processor count. So do 4.0, which is a floating-point value, and
  // 9223372036854775808, one more than a signed 64-bit integer holds. Large counts are cut to
  // kMaxWorkers instead of being refused.
  const std::vector<std::pair<Json, std::size_t>> cases = {
      {4, 4},
      {"4", 4},
      {"+4", 4},
      {"1", 1},
      {100000, kMaxWorkers},
      {0, processors},
      {-3, processors},
      {"-3", processors},
      {"abc", processors},
      {"4.5", processors},
      {4.0, processors},
      {" 4", processors},
      {"4 ", processors},
      {"", processors},
      {"+", processors},
      {"9223372036854775808", processors},
      {true, processors},
      {nullptr, processors},
  };
  for (const auto& [value, expected] : cases) {
    SCOPED_TRACE(value.dump());
    EXPECT_EQ(worker_count(value), expected);
  }
}

TEST(ServerOptionsFromCommandLine, ReadsThreadsAndTheCredentialWatch) {
  auto options = options_from(Json{{"threads", 2}, {"watch-credentials", false}});
  EXPECT_EQ(options.threads, Json(2));
  EXPECT_EQ(options.watch_credentials, false);
  auto defaults = options_from(Json::object());
  // Without the option, threads stays unset, which leaves the choice of a default to the code that
  // counts the workers.
  EXPECT_FALSE(defaults.threads);
  EXPECT_FALSE(defaults.watch_credentials);
}

}  // namespace
}  // namespace veltarion::devtools::commands::ide_server
