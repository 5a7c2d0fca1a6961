#include "veltarion/devtools/ide/server/method_table.hpp"

#include <gtest/gtest.h>

#include <any>
#include <memory>

#include "veltarion/util/cancellation.hpp"

namespace veltarion::devtools::ide::server {
namespace {

// A request the editor cancelled while it waited for a thread has been answered already: its
// body does not run, so it holds no thread from the requests behind it.
TEST(MethodTable, ARequestCancelledBeforeItsBodyRunsDoesNoWork) {
  const rpcwire::RequestHandler* handler = method_table()->find_request("vx-ide/device-id");
  ASSERT_NE(handler, nullptr);
  rpcwire::RequestContext rc;
  rc.method = "vx-ide/device-id";
  rc.id = 1;
  // No runtime: a body that ran would fail on it and answer -32603 instead.
  rc.context = std::make_shared<const std::any>();
  rc.cancellation = util::CancellationToken::create();
  rc.cancellation->cancel();
  EXPECT_THROW((*handler)(rc, rpcwire::Json::object()), util::Interrupted);

  rc.cancellation = util::CancellationToken::create();
  const rpcwire::Json answer = (*handler)(rc, rpcwire::Json::object());
  EXPECT_EQ(answer["error"]["code"], -32603) << "not cancelled: the body runs";
}

}  // namespace
}  // namespace veltarion::devtools::ide::server
