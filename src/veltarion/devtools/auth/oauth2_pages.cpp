// The HTML pages the loopback listener shows the browser at the end of a sign-in. Each page is
// self-contained: its style and logo are inline, so it needs no second request.

#include "veltarion/devtools/auth/oauth2_authorize.hpp"

namespace veltarion::devtools::auth {

namespace {

// Holds the styles common to success and failure; the badge, whose colours depend on the outcome,
// is styled by status_badge_css and appended after these.
constexpr const char* kPageCss =
    "*{box-sizing:border-box}"
    "body{margin:0;min-height:100vh;display:grid;place-items:center;padding:24px;"
    "background:radial-gradient(circle at top,#395882 0%,#162C53 38%,#0b2445 100%);color:#0b2445;"
    "font-family:Lato,Arial,sans-serif}"
    ".shell{width:min(100%,560px)}"
    ".card{background:#fff;border-radius:28px;overflow:hidden;box-shadow:0 32px 80px rgba(11,36,69,0.35)}"
    ".hero{padding:28px 28px 24px;background:linear-gradient(135deg,#162C53,#0b2445)}"
    ".logo{display:inline-flex;align-items:center}"
    ".content{padding:32px 28px 28px;text-align:center}"
    "h1{font-size:32px;line-height:1.1;margin:20px 0 12px;color:#0b2445}"
    "p{font-size:17px;line-height:1.6;max-width:34ch;margin:0 auto;color:#395882}"
    ".footer{margin-top:28px;padding-top:20px;border-top:1px solid #e1e7f3;font-size:14px;color:#395882}"
    ".footer strong{color:#162C53}"
    "@media (max-width:640px){body{padding:16px}.hero{padding:24px 22px 20px}"
    ".content{padding:28px 22px 24px}h1{font-size:28px}p{font-size:16px}}";

constexpr const char* kLogo =
    "<svg width=\"162\" height=\"32\" viewBox=\"0 0 162 32\" "
    "aria-hidden=\"true\" focusable=\"false\"><path d=\"M2 4h7l7 18 7-18h7L19 28h-6z\" fill=\"#fff\"/>"
    "<text x=\"38\" y=\"23\" fill=\"#fff\" font-family=\"Lato,Arial,sans-serif\" font-size=\"18\" "
    "font-weight=\"700\">Veltarion</text></svg>";

constexpr const char* kContentType = "text/html; charset=utf-8";

}  // namespace

// Goes through the input once, so the ampersand of an entity it has just written is not escaped
// again: a<b & c becomes a&lt;b &amp; c. Both kinds of quote are covered, which makes the result
// fit for attribute values as well as text. An absent text gives an empty string.
std::string html_escape(const std::optional<std::string>& text) {
  std::string out;
  if (!text) return out;
  out.reserve(text->size());
  for (char c : *text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// The colours go into the style sheet as they are, so they must be valid CSS values; the pages
// here pass fixed ones. The dot uses currentColor and so follows the accent without a parameter of
// its own.
std::string status_badge_css(const std::string& accent_background, const std::string& accent_color) {
  return ".badge{display:inline-flex;align-items:center;gap:10px;padding:10px 14px;border-radius:999px;"
         "font-size:13px;font-weight:700;text-transform:uppercase;letter-spacing:0.08em;background:" +
         accent_background + ";color:" + accent_color +
         "}"
         ".dot{width:10px;height:10px;border-radius:50%;background:currentColor;"
         "box-shadow:0 0 0 6px color-mix(in srgb,currentColor 18%,transparent)}";
}

std::string page_head(const std::string& accent_background, const std::string& accent_color) {
  return std::string("<head><meta charset=\"utf-8\">"
                     "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                     "<title>Veltarion Authentication</title><style>") +
         kPageCss + status_badge_css(accent_background, accent_color) + "</style></head>";
}

// Inserts its arguments as raw HTML. A text that does not come from this program must be escaped
// by the caller, as failure_page does with its message.
std::string page_body(const std::string& eyebrow, const std::string& title, const std::string& message,
                      const std::string& status_label) {
  return std::string("<body><main class=\"shell\"><section class=\"card\"><header class=\"hero\"><div class=\"logo\">") +
         kLogo + "</div></header><div class=\"content\"><div class=\"badge\"><span class=\"dot\"></span>" +
         status_label + "</div><h1>" + title + "</h1><p>" + message + "</p><div class=\"footer\"><strong>" + eyebrow +
         "</strong></div></div></section></main></body>";
}

std::string render_page(const PageInput& in) {
  // The background goes first here, while PageInput lists the accent colour first; both are
  // strings, so a swap would compile and only show on the page.
  return "<!DOCTYPE html><html lang=\"en\">" + page_head(in.accent_background, in.accent_color) +
         page_body(in.eyebrow, in.title, in.message, in.status_label) + "</html>";
}

// Both sets live until the program ends, so the reference may be kept.
const PageCopy& page_copy(ReturnTo target) {
  static const PageCopy terminal{
      "Return to your terminal",
      "Your Veltarion session is ready. You can close this tab and continue in the terminal.",
      "Something went wrong while signing you in. Close this tab, return to the terminal, and try again.",
      "Unexpected error while finalizing sign-in. Return to the terminal and try again."};
  static const PageCopy ide{
      "Return to your IDE",
      "Your Veltarion session is ready. You can close this tab and return to your IDE.",
      "Something went wrong while signing you in. Close this tab, return to your IDE, and try again.",
      "Unexpected error while finalizing sign-in. Return to your IDE and try again."};
  return target == ReturnTo::ide ? ide : terminal;
}

std::string success_page(const PageCopy& copy) {
  // The values follow the member order of PageInput: badge label, title, message, footer line,
  // accent colour, accent background.
  return render_page({"Authenticated", "Login successful", copy.success, copy.return_text, "#162C53", "#f7f9fd"});
}

std::string error_page(const PageCopy& copy) {
  return render_page(
      {"Authentication issue", "Login failed", copy.error, "Authentication needs another try", "#b42318", "#fff1f3"});
}

// The message can quote the provider's error from the callback URL, so it is escaped before it
// enters the page.
std::string failure_page(const PageCopy& copy, const std::optional<std::string>& message) {
  return render_page(
      {"Authentication issue", "Login failed", html_escape(message), copy.return_text, "#b42318", "#fff1f3"});
}

std::string failure_html(const std::optional<std::string>& message) {
  return failure_page(page_copy(ReturnTo::terminal), message);
}

// Rendered at the first call and shared afterwards, which suits the terminal page because its text
// does not vary.
const std::string& success_html() {
  static const std::string page = success_page(page_copy(ReturnTo::terminal));
  return page;
}

const std::string& error_html() {
  static const std::string page = error_page(page_copy(ReturnTo::terminal));
  return page;
}

// The answer for a browser whose sign-in result is not known: the callback handler sends it when
// its wait runs out, and stopping the listener puts it in place if no result was set before.
const PageResponse& cli_timeout_resp() {
  static const PageResponse resp{
      500,
      {{"Content-Type", kContentType}},
      failure_html("Authentication finished, but the terminal did not confirm the result. Return to the terminal "
                   "and try again.")};
  return resp;
}

// Maps a sign-in result to a page: success is 200, failure is 400, and no result at all is the
// fixed 500 answer.
PageResponse callback_response(ReturnTo return_to, const std::optional<PageResult>& result) {
  if (!result) return cli_timeout_resp();
  PageResponse resp;
  resp.headers = {{"Content-Type", kContentType}};
  const PageCopy& copy = page_copy(return_to);
  if (result->success) {
    resp.status = 200;
    // The stored page equals what success_page would render for the terminal; the IDE page is
    // rendered on each call.
    resp.body = return_to == ReturnTo::terminal ? success_html() : success_page(copy);
  } else {
    resp.status = 400;
    // A failure with a message shows that message, and one without shows the general error text
    // for the place the user returns to.
    if (result->message) {
      resp.body = failure_page(copy, result->message);
    } else {
      resp.body = return_to == ReturnTo::terminal ? error_html() : error_page(copy);
    }
  }
  return resp;
}

}  // namespace veltarion::devtools::auth
