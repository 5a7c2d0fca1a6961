#include "veltarion/util/call_stack.hpp"

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace veltarion::util {
namespace {

std::string demangled(const char* symbol) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(symbol, nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(symbol);
}

std::string module_name(const char* path) {
  if (!path || !*path) return "?";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

// Where the loader put the program itself (not a library it loaded, which exports its own
// names): the first object it lists, its load bias and the address ranges of its segments.
struct ProgramImage {
  std::uintptr_t bias = 0;
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> segments;

  bool holds(std::uintptr_t address) const {
    for (const auto& [begin, end] : segments)
      if (address >= begin && address < end) return true;
    return false;
  }
};

ProgramImage program_image() {
  ProgramImage image;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        auto& found = *static_cast<ProgramImage*>(out);
        found.bias = info->dlpi_addr;
        for (int i = 0; i < info->dlpi_phnum; ++i) {
          const auto& segment = info->dlpi_phdr[i];
          if (segment.p_type == PT_LOAD)
            found.segments.emplace_back(found.bias + segment.p_vaddr, found.bias + segment.p_vaddr + segment.p_memsz);
        }
        return 1;
      },
      &image);
  return image;
}

// A read-only view of a whole file, gone with the object.
class MappedFile {
 public:
  explicit MappedFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
      void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
      if (at != MAP_FAILED) {
        data_ = static_cast<const unsigned char*>(at);
        size_ = static_cast<std::size_t>(st.st_size);
      }
    }
    ::close(fd);
  }
  ~MappedFile() {
    if (data_) ::munmap(const_cast<unsigned char*>(data_), size_);
  }
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  // A pointer to `count` objects of T at `offset`, or null when they do not fit in the file.
  template <typename T>
  const T* at(std::uint64_t offset, std::uint64_t count = 1) const {
    if (!data_ || offset > size_ || count > (size_ - offset) / sizeof(T)) return nullptr;
    return reinterpret_cast<const T*>(data_ + offset);
  }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

struct ProgramSymbol {
  const char* name = nullptr;  // into the mapped file
  std::uint64_t start = 0;
  bool global = false;
};

// The functions of the program's own symbol table (.symtab, which holds local functions as
// well) that contain each of `addresses` (link-time addresses), or a null name where none does.
// The program does not export its symbols, so this is read from its file only when a stack is
// written, not kept in memory.
std::vector<ProgramSymbol> program_functions(const MappedFile& file, const std::vector<std::uint64_t>& addresses) {
  std::vector<ProgramSymbol> found(addresses.size());
  const auto* header = file.at<Elf64_Ehdr>(0);
  if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
      header->e_shentsize != sizeof(Elf64_Shdr))
    return found;
  const auto* sections = file.at<Elf64_Shdr>(header->e_shoff, header->e_shnum);
  if (!sections) return found;
  for (std::size_t s = 0; s < header->e_shnum; ++s) {
    const Elf64_Shdr& table = sections[s];
    if (table.sh_type != SHT_SYMTAB || table.sh_link >= header->e_shnum || table.sh_entsize != sizeof(Elf64_Sym))
      continue;
    const Elf64_Shdr& names = sections[table.sh_link];
    const auto* symbols = file.at<Elf64_Sym>(table.sh_offset, table.sh_size / sizeof(Elf64_Sym));
    const auto* strings = file.at<char>(names.sh_offset, names.sh_size);
    if (!symbols || !strings || names.sh_size == 0 || strings[names.sh_size - 1] != '\0') continue;
    for (std::size_t i = 0; i < table.sh_size / sizeof(Elf64_Sym); ++i) {
      const Elf64_Sym& symbol = symbols[i];
      const unsigned type = ELF64_ST_TYPE(symbol.st_info);
      if ((type != STT_FUNC && type != STT_GNU_IFUNC) || symbol.st_shndx == SHN_UNDEF || symbol.st_name == 0 ||
          symbol.st_name >= names.sh_size)
        continue;
      const bool global = ELF64_ST_BIND(symbol.st_info) == STB_GLOBAL;
      for (std::size_t a = 0; a < addresses.size(); ++a) {
        const std::uint64_t address = addresses[a];
        const bool inside = symbol.st_size > 0 ? address - symbol.st_value < symbol.st_size : address == symbol.st_value;
        if (!inside) continue;
        ProgramSymbol& best = found[a];
        // Of aliases a global one names the function, as the loader's lookup would; of two
        // functions that both hold the address, the one that starts nearer it.
        const bool better = !best.name || symbol.st_value > best.start ||
                            (symbol.st_value == best.start && global && !best.global);
        if (better) best = {strings + symbol.st_name, symbol.st_value, global};
      }
    }
  }
  return found;
}

}  // namespace

CallStack CallStack::capture(std::size_t skip) noexcept {
  CallStack stack;
  // A few slots more for this function's own frame, which is never shown, and the skipped ones.
  constexpr std::size_t kSpare = 8;
  std::array<void*, kMaxFrames + kSpare> raw{};
  const int n = ::backtrace(raw.data(), static_cast<int>(raw.size()));
  // The walk starts in this function, or where a sanitizer's runtime takes the call first (a
  // frame of its own ahead of this one's): the listing starts at this function's caller.
  std::size_t caller = 1;
  for (int i = 0; i < n && i < static_cast<int>(kSpare); ++i) {
    if (raw[static_cast<std::size_t>(i)] == __builtin_return_address(0)) {
      caller = static_cast<std::size_t>(i);
      break;
    }
  }
  const std::size_t first = caller + (skip < kSpare ? skip : kSpare - 1);
  for (std::size_t i = first; i < static_cast<std::size_t>(n > 0 ? n : 0) && stack.size_ < kMaxFrames; ++i) {
    stack.frames_[stack.size_++] = raw[i];
  }
  return stack;
}

std::string CallStack::to_string() const {
  std::array<Dl_info, kMaxFrames> infos{};
  std::array<bool, kMaxFrames> known{};
  // The frames in the program itself are named from its file's symbol table, the others by
  // the loader from their library's exported names.
  const ProgramImage image = program_image();
  std::vector<std::uint64_t> in_program;
  std::vector<std::size_t> program_frame;
  for (std::size_t i = 0; i < size_; ++i) {
    known[i] = ::dladdr(frames_[i], &infos[i]) != 0;
    const auto address = reinterpret_cast<std::uintptr_t>(frames_[i]);
    if (known[i] && image.holds(address)) {
      in_program.push_back(address - image.bias);
      program_frame.push_back(i);
    }
  }
  // The names point into the mapped file, which stays until the lines are written.
  std::optional<MappedFile> program;
  if (!in_program.empty()) {
    program.emplace("/proc/self/exe");
    const std::vector<ProgramSymbol> named = program_functions(*program, in_program);
    for (std::size_t k = 0; k < named.size(); ++k) {
      if (!named[k].name) continue;
      Dl_info& info = infos[program_frame[k]];
      info.dli_sname = named[k].name;
      info.dli_saddr = reinterpret_cast<void*>(static_cast<std::uintptr_t>(named[k].start) + image.bias);
    }
  }

  std::string out;
  for (std::size_t i = 0; i < size_; ++i) {
    const auto address = reinterpret_cast<std::uintptr_t>(frames_[i]);
    const Dl_info& info = infos[i];
    if (!known[i]) {
      out += fmt::format("  at {:#x}\n", address);
    } else if (info.dli_sname && info.dli_saddr) {
      out += fmt::format("  at {} + {:#x} ({})\n", demangled(info.dli_sname),
                         address - reinterpret_cast<std::uintptr_t>(info.dli_saddr), module_name(info.dli_fname));
    } else {
      // The offset in the module is what a symboliser needs; the address moves with every run.
      out += fmt::format("  at {:#x} ({}+{:#x})\n", address, module_name(info.dli_fname),
                         address - reinterpret_cast<std::uintptr_t>(info.dli_fbase));
    }
  }
  return out;
}

// Leaves out its own frame and this constructor's, so the stack starts in the error's constructor.
WithCallStack::WithCallStack() noexcept : call_stack_(CallStack::capture(1)) {}

const CallStack* call_stack_of(const std::exception& error) noexcept {
  const auto* with = dynamic_cast<const WithCallStack*>(&error);
  return with ? &with->call_stack() : nullptr;
}

}  // namespace veltarion::util
