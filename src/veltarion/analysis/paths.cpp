/*
 * Builds result file names and paths, finds files by name prefix and joins partial files into one.
 * Names with an argument go through argument_text, and paths below a folder through as_child_path.
 * For combining, FileSeq walks the folder lazily: its first match is copied whole as the header
 * source, and each later match is read through FileLines, whose lines a callback may filter before
 * they are appended. Both readers keep their position between calls, so each can be consumed only
 * once.
 */
#include "veltarion/analysis/paths.hpp"

#include <array>
#include <fstream>
#include <stdexcept>

#include <spdlog/spdlog.h>

namespace veltarion::analysis::paths {

namespace fs = std::filesystem;

namespace {

// Refuses ".." anywhere, so "a..b" fails too, while a single dot as in "v1.2" passes. Numbers
// become plain decimal digits, with a minus sign when negative.
std::string argument_text(const NameArgument& arg) {
  std::string text = std::holds_alternative<std::int64_t>(arg) ? std::to_string(std::get<std::int64_t>(arg))
                                                                 : std::string(std::get<std::string_view>(arg));
  // The name lands inside the result folder: an argument must not climb out of it or into
  // another folder.
  if (text.find('/') != std::string::npos || text.find('\\') != std::string::npos ||
      text.find("..") != std::string::npos)
    throw std::invalid_argument("Not a result file name part: " + text);
  return text;
}

// One "/" between parts: doubled and trailing separators dropped (a lone root stays).
std::string normal_form(const std::string& path) {
  std::string out;
  out.reserve(path.size());
  for (const char c : path) {
    // Compares with the last character kept, not the last one read, so a run of any length shrinks
    // to one: "a///b/" gives "a/b" once the final "/" is dropped below.
    if (c == '/' && !out.empty() && out.back() == '/') continue;
    out += c;
  }
  if (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

// Splits a file into lines over a fixed buffer of 65536 bytes. The file is opened in binary mode
// so that CR and LF arrive untouched and are told apart here. Only a line longer than the buffer's
// remainder is pieced together over refills.
class FileLines final : public LineSeq {
 public:
  explicit FileLines(const fs::path& file) : in_(file, std::ios::binary) {
    // A folder opens as a stream that reads nothing; it is no file to combine.
    if (fs::is_directory(file))
      throw fs::filesystem_error("Cannot combine a folder", file, std::make_error_code(std::errc::is_a_directory));
    if (!in_) throw fs::filesystem_error("Cannot open for reading", file, std::make_error_code(std::errc::io_error));
  }
  std::optional<std::string> next() override {
    std::string line;
    bool any = false;
    for (;;) {
      // `any` separates an empty line from the end of the file. "a\n\n" yields "a", then "", then
      // nothing, and a last line without a line end is still returned.
      if (pos_ == end_ && !fill()) return any ? std::optional(std::move(line)) : std::nullopt;
      // The LF of a CR LF pair is dropped on the next call rather than at once, because the pair
      // may be split across two buffer loads. After dropping it the loop starts over, since the
      // buffer may now be used up.
      if (skip_lf_) {
        skip_lf_ = false;
        if (buffer_[pos_] == '\n') {
          ++pos_;
          continue;
        }
      }
      any = true;
      const char* start = buffer_.data() + pos_;
      const char* stop = start;
      const char* limit = buffer_.data() + end_;
      while (stop != limit && *stop != '\n' && *stop != '\r') ++stop;
      line.append(start, stop);
      pos_ = static_cast<std::size_t>(stop - buffer_.data());
      // The buffer ran out before a line end, so the same line goes on with the next load.
      if (stop == limit) continue;
      skip_lf_ = *stop == '\r';
      ++pos_;
      return line;
    }
  }

 private:
  bool fill() {
    in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    end_ = static_cast<std::size_t>(in_.gcount());
    pos_ = 0;
    if (in_.bad()) throw fs::filesystem_error("Cannot read", std::make_error_code(std::errc::io_error));
    return end_ > 0;
  }
  std::ifstream in_;
  std::array<char, 1 << 16> buffer_{};
  std::size_t pos_ = 0, end_ = 0;
  bool skip_lf_ = false;  // the last line ended in CR: a following LF belongs to it
};

}  // namespace

std::string custom_metrics_json(const NameArgument& arg) {
  return std::string(custom_metrics_folder) + "/metrics-" + argument_text(arg) + ".json";
}

std::string custom_metrics_scores_json(const NameArgument& arg) {
  return std::string(custom_metrics_folder) + "/scores-" + argument_text(arg) + ".json";
}

std::string public_hotspot_recommendations_json(const NameArgument& arg) {
  return "public-results/hotspots/recommendations/" + argument_text(arg) + ".json";
}

std::string public_brivance_review_json(const NameArgument& arg) {
  return "public-results/quality/brivance-review/" + argument_text(arg) + ".json";
}

std::string api_v2_component_files_json(const NameArgument& arg) {
  return "api-v2-results/components/" + argument_text(arg) + "_files.json";
}

std::string spot_index_to_trend_file_name(std::int64_t i) { return "trend" + std::to_string(i) + ".csv"; }

std::string as_child_path(const std::optional<fs::path>& parent, const std::string& child) {
  if (fs::path(child).is_absolute()) throw std::invalid_argument(child + " is not a relative path");
  // An empty parent counts as none; joining it would turn "a.csv" into the absolute "/a.csv".
  if (!parent || parent->empty()) return normal_form(child);
  return normal_form(parent->string() + "/" + child);
}

std::string make_analysis_path_to(const std::optional<fs::path>& parent, const std::string& analysis_name) {
  return as_child_path(parent, analysis_name);
}

std::optional<std::string> has_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return std::string(name.substr(dot));
}

std::string analysis_to_result_path(std::string_view name) {
  return has_extension(name) ? std::string(name) : std::string(name) + ".csv";
}

std::string as_indexed_file_name(const std::optional<fs::path>& parent, std::string_view base_name,
                                 std::optional<std::int64_t> index, std::string_view extension) {
  std::string name(base_name);
  if (index) name += std::to_string(*index);
  // The dot is added here, so the extension is passed without one: "id", not ".id".
  name += ".";
  name += extension;
  return as_child_path(parent, name);
}

struct FileSeq::Walk {
  fs::path root;
  std::string prefix;
  bool root_done = false;
  std::optional<fs::recursive_directory_iterator> it;

  // An empty prefix matches every entry. A root written with a trailing "/" has an empty file name
  // and so matches no other prefix.
  bool matches(const fs::path& p) const { return p.filename().string().starts_with(prefix); }
};

FileSeq::FileSeq(fs::path directory, std::string file_base_name)
    : walk_(std::make_unique<Walk>(Walk{std::move(directory), std::move(file_base_name)})) {}
// Defaulted here because unique_ptr needs the complete Walk to delete it.
FileSeq::~FileSeq() = default;
// A moved-from FileSeq holds no Walk, so next() must not be called on it.
FileSeq::FileSeq(FileSeq&&) noexcept = default;

std::optional<fs::path> FileSeq::next() {
  Walk& w = *walk_;
  if (!w.root_done) {
    w.root_done = true;
    std::error_code ec;
    // With the error code, a missing root does not throw; `it` stays empty and the walk ends after
    // the root.
    if (fs::is_directory(w.root, ec)) w.it.emplace(w.root);
    if (w.matches(w.root)) return w.root;
  }
  if (!w.it) return std::nullopt;
  for (auto& it = *w.it; it != fs::recursive_directory_iterator(); ++it) {
    fs::path p = it->path();
    if (w.matches(p)) {
      // Steps past the match before returning, or the next call would find it again. The path was
      // copied first, as the step changes the entry.
      ++it;
      return p;
    }
  }
  return std::nullopt;
}

FileSeq file_seq_matching(const fs::path& directory, std::string file_base_name) {
  return FileSeq(directory, std::move(file_base_name));
}

std::string concat_file_content(const fs::path& dir, const std::string& base_name,
                                const std::string& destination_file_name, const LineSeqOffsetFn& line_seq_offset_fn) {
  FileSeq entries = file_seq_matching(dir, base_name);
  // Taken outside the try block so that the handler can name it in the log.
  const std::optional<fs::path> header_source = entries.next();
  try {
    if (!header_source) throw std::invalid_argument("No file of " + dir.string() + " begins with " + base_name);
    fs::copy_file(*header_source, destination_file_name, fs::copy_options::overwrite_existing);
    std::ofstream out(destination_file_name, std::ios::binary | std::ios::app);
    if (!out)
      throw fs::filesystem_error("Cannot open for appending", destination_file_name,
                                 std::make_error_code(std::errc::io_error));
    const std::function<void(const std::string&)> emit = [&out](const std::string& line) { out << line << '\n'; };
    while (auto entry = entries.next()) {
      // The destination may lie inside `dir` under a matching name; without this check its own
      // content could be appended to it.
      if (entry->string() == destination_file_name) continue;
      FileLines lines(*entry);
      if (line_seq_offset_fn) {
        line_seq_offset_fn(lines, emit);
      } else {
        while (auto line = lines.next()) emit(*line);
      }
    }
    // Write errors can stay hidden in the stream's buffer until it is flushed, so the check comes
    // after.
    out.flush();
    if (!out)
      throw fs::filesystem_error("Cannot write", destination_file_name, std::make_error_code(std::errc::io_error));
  } catch (const std::invalid_argument& e) {
    // Also reached when the callback throws std::invalid_argument. File system errors bypass this
    // handler and are not logged here.
    spdlog::error("veltarion.analysis.paths: Failed to combine mined data from {}, {} using the headers from {}: {}",
                  dir.string(), base_name, header_source ? header_source->string() : std::string(), e.what());
    throw;
  }
  return destination_file_name;
}

std::string concat_csv_file_content(const fs::path& dir, const std::string& csv_base_name,
                                    const std::string& destination_file_name) {
  return concat_file_content(dir, csv_base_name, destination_file_name,
                             [](LineSeq& lines, const std::function<void(const std::string&)>& emit) {
                               // Consumes the header line; a file without any line adds nothing.
                               if (!lines.next()) return;
                               while (auto line = lines.next()) emit(*line);
                             });
}

}  // namespace veltarion::analysis::paths
