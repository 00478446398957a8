// The run's files in memory, for tests and the fuzzer.
#pragma once

#include <map>
#include <set>
#include <string>

#include "app/run.hpp"

namespace tarvek {

class MemoryFiles final : public RunFiles {
 public:
  std::map<std::string, std::string> files;  // name -> content; absent names cannot be read
  std::set<std::string> unwritable;          // names that cannot be created
  bool discard_output = false;               // keep no written content (fuzzing)

  bool open_for_reading(const char* name, InputStream& stream) override {
    const auto found = files.find(name);
    if (found == files.end()) return false;
    stream.attach_memory(found->second.data(), found->second.size());
    return true;
  }

  bool open_for_writing(const char* name, OutputStream& stream) override {
    if (unwritable.count(name) != 0) return false;
    if (discard_output) {
      files[name].clear();  // the name exists, its content is not kept
      stream.attach_discard();
      return true;
    }
    std::string& content = files[name];
    content.clear();
    stream.attach_memory(&content);
    return true;
  }

  bool replace(const char* from, const char* name) override {
    const auto found = files.find(from);
    if (found == files.end() || unwritable.count(name) != 0) return false;
    files[name] = std::move(found->second);
    files.erase(from);
    return true;
  }

  void remove(const char* name) override { files.erase(name); }
};

}  // namespace tarvek
