#pragma once
// Timing whole processes, and paired comparisons of two of them.

#include <sys/resource.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

[[noreturn]] inline void Fail(const std::string& what) { throw std::runtime_error(what); }

// The environment of this process with NAME=VALUE set (or NAME removed when
// VALUE is null), for the children.
class TEnvironment {
  public:
    TEnvironment();
    void Set(const std::string& name, const char* value);
    std::vector<char*> Pointers();

  private:
    std::vector<std::string> entries_;
};

std::vector<char*> Argv(std::vector<std::string>& args);

// Runs ARGS (looked up in PATH) with standard output to the file CAPTURE and
// returns its wall time in seconds (spawn to the end of wait4). An exit status
// other than one of OK ends the benchmark.
double TimeProcess(std::vector<std::string> args, TEnvironment& env,
                   const std::string& capture = "/dev/null", rusage* usage = nullptr,
                   const std::vector<int>& ok = {0});

double Median(std::vector<double> values);

// Two alternatives measured in pairs: one warm-up run of each, then RUNS pairs,
// ours and the anchor taken in turn on the same warm files. The ratio is that
// of each pair; its median, minimum and maximum are given.
struct TPaired {
    double ours = 0;    // median seconds
    double anchor = 0;  // median seconds
    double ratio = 0;   // median of ours / anchor over the pairs
    double low = 0;
    double high = 0;
};

TPaired ComparePaired(int runs, const std::function<double()>& ours,
                      const std::function<double()>& anchor);

}  // namespace bench
