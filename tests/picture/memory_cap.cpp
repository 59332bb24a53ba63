#include "picture/memory_cap.h"

#include <exception>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#endif

namespace {

std::string RunBody(const std::function<std::string()>& body) {
  try {
    return body();
  } catch (const std::exception& e) {
    return std::string("exception: ") + e.what();
  } catch (...) {
    return "exception: (not a std::exception)";
  }
}

#ifdef _WIN32

// Every free region reserved, largest pieces first, except one region of
// exactly the headroom.
class AddressSpaceFence {
 public:
  explicit AddressSpaceFence(size_t headroom) {
    for (size_t chunk = size_t(1) << 30; chunk >= (size_t(1) << 16); chunk /= 2)
      while (void* p = VirtualAlloc(nullptr, chunk, MEM_RESERVE, PAGE_NOACCESS))
        regions_.push_back({p, chunk});
    // Give back one region big enough and fence off all of it but the
    // headroom.
    const size_t granule = size_t(1) << 16;
    headroom = (headroom + granule - 1) / granule * granule;
    for (auto it = regions_.begin(); it != regions_.end(); ++it) {
      if (it->size < headroom) continue;
      char* base = static_cast<char*>(it->base);
      const size_t size = it->size;
      VirtualFree(base, 0, MEM_RELEASE);
      regions_.erase(it);
      if (size > headroom) {
        void* rest = VirtualAlloc(base + headroom, size - headroom, MEM_RESERVE, PAGE_NOACCESS);
        if (rest) regions_.push_back({rest, size - headroom});
      }
      ok_ = true;
      break;
    }
  }
  ~AddressSpaceFence() {
    for (const Region& r : regions_) VirtualFree(r.base, 0, MEM_RELEASE);
  }
  bool ok() const { return ok_; }

 private:
  struct Region {
    void* base;
    size_t size;
  };
  std::vector<Region> regions_;
  bool ok_ = false;
};

}  // namespace

CappedRun RunWithAddressSpaceCap(size_t headroom, const std::function<std::string()>& body) {
  CappedRun run;
  AddressSpaceFence fence(headroom);
  if (!fence.ok()) {
    run.result = "less free address space than the headroom";
    return run;
  }
  run.result = RunBody(body);
  run.completed = true;
  return run;
}

#else

long long Status(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(in, line))
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
      return std::stoll(line.substr(n + 1)) * 1024;  // kB
  return -1;
}

bool WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t w = write(fd, p, size);
    if (w <= 0) return false;
    p += w;
    size -= size_t(w);
  }
  return true;
}

}  // namespace

CappedRun RunWithAddressSpaceCap(size_t headroom, const std::function<std::string()>& body) {
  CappedRun run;
  int fds[2];
  if (pipe(fds) != 0) {
    run.result = "pipe failed";
    return run;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid < 0) {
    run.result = "fork failed";
    return run;
  }
  if (pid == 0) {
    close(fds[0]);
    // Peak resident set before and after, against the address-space cap.
    const long long rssBefore = Status("VmHWM");
    const long long size = Status("VmSize");
    rlimit cap{rlim_t(size + (long long)headroom), rlim_t(size + (long long)headroom)};
    std::string result;
    if (size < 0 || setrlimit(RLIMIT_AS, &cap) != 0) {
      result = "cannot cap the address space";
    } else {
      result = RunBody(body);
    }
    const long long growth = Status("VmHWM") - rssBefore;
    WriteAll(fds[1], &growth, sizeof growth);
    WriteAll(fds[1], result.data(), result.size());
    _exit(0);  // no atexit handlers or leak checks of the parent's state
  }
  close(fds[1]);
  std::string out;
  char buffer[4096];
  ssize_t got;
  while ((got = read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, size_t(got));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || out.size() < sizeof(long long)) {
    run.result = WIFSIGNALED(status) ? "killed by signal " + std::to_string(WTERMSIG(status))
                                     : "ended with status " + std::to_string(WEXITSTATUS(status));
    return run;
  }
  std::memcpy(&run.peakRssGrowth, out.data(), sizeof(long long));
  run.result = out.substr(sizeof(long long));
  run.completed = true;
  return run;
}

#endif
