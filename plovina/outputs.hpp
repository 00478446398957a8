// plovina's output files: each is written beside its place and put there only when complete, and
// the console is told which were written and which not, and why.
#pragma once

#include <functional>

#include "io/language.hpp"
#include "io/output_stream.hpp"
#include "io/run_files.hpp"

namespace tarvek::plovina {

class Outputs {
 public:
  Outputs(RunFiles& files, OutputStream& console, Language language)
      : files_(files), console_(console), language_(language) {}

  // Writes `name` with `write`, replacing an earlier file only when complete, and says so on the
  // console ("written: NAME" or "...cannot write NAME (reason)"). False if it failed.
  bool write(const char* name, const std::function<void(OutputStream&)>& write);

  // kStatusStop once any output has failed.
  int status() const { return status_; }

 private:
  RunFiles& files_;
  OutputStream& console_;
  Language language_;
  int status_ = kStatusSuccess;
};

}  // namespace tarvek::plovina
