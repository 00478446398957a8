#include "app/tabulate.hpp"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "cam/tabulation.hpp"
#include "io/format.hpp"
#include "io/tables.hpp"

// The steps are cut into blocks of consecutive steps of one division. Every step can be computed
// on its own (the plan holds each division's offset and base), so blocks are rendered on worker
// threads, while the calling thread hands the finished blocks to the console and the tables
// strictly in order, rendering blocks itself whenever its next one is not yet done. A ring of
// slots bounds the blocks in flight, and with them the memory. Without workers the calling
// thread renders each block just before it hands it on.

namespace tarvek {
namespace {

// Block b of the run: a stretch of steps of one division.
struct BlockRange {
  int division;
  std::int64_t first, last;
};

class BlockPlan {
 public:
  BlockPlan(const TabulationPlan& plan, std::int64_t steps_per_block) : steps_(steps_per_block) {
    for (int d = 0; d < 4; ++d) {
      const std::int64_t rows = plan.divisions[d].steps.rows();
      count_[d] = (rows + steps_ - 1) / steps_;
      first_[d] = plan.divisions[d].steps.first;
      last_[d] = plan.divisions[d].steps.last;
    }
  }

  std::int64_t blocks_of(int division) const { return count_[division]; }
  std::int64_t total() const { return count_[0] + count_[1] + count_[2] + count_[3]; }

  BlockRange range(std::int64_t b) const {
    int d = 0;
    while (b >= count_[d]) b -= count_[d++];
    const std::int64_t first = first_[d] + b * steps_;
    return {d, first, std::min(last_[d], first + steps_ - 1)};
  }

 private:
  std::int64_t steps_;
  std::int64_t count_[4] = {};
  std::int64_t first_[4] = {};
  std::int64_t last_[4] = {};
};

// What the rendering threads are given: the language and the parameters, copied, and the
// plans, which stay unchanged while they run. Nothing of the run's streams.
class BlockRenderer {
  static constexpr std::size_t kStepsAtATime = 64;

 public:
  BlockRenderer(Language language, const CamParameters& parameters, const TabulationPlan& plan,
                const BlockPlan& blocks)
      : language_(language), parameters_(parameters), plan_(plan), blocks_(blocks) {}

  void operator()(std::int64_t b, TableText& out) const {
    const BlockRange r = blocks_.range(b);
    const DivisionPlan& division = plan_.divisions[r.division];
    out.clear();
    // The law first, then the rows, a run of steps at a time.
    StepWriter writer(language_, division.kind);
    LiftSample samples[kStepsAtATime];
    for (std::int64_t i = r.first; i <= r.last;) {
      const std::size_t n =
          static_cast<std::size_t>(std::min<std::int64_t>(kStepsAtATime, r.last - i + 1));
      samples_at(division, i, n, plan_.coefficients, parameters_, samples);
      writer.write(samples, n, out);
      i += static_cast<std::int64_t>(n);
    }
  }

 private:
  const Language language_;
  const CamParameters parameters_;
  const TabulationPlan& plan_;
  const BlockPlan& blocks_;
};

struct Slot {
  TableText text;
  std::int64_t block = -1;  // the block the text holds, once rendered
};

// The blocks in flight between the rendering threads and the writing one. A block is claimed in
// order, rendered into its slot, handed on, and released; its slot then takes the block `size`
// places further on.
class BlockRing {
 public:
  BlockRing(std::size_t slots, std::int64_t total, const BlockRenderer& render)
      : slots_(slots), total_(total), render_(render) {}

  // A worker's loop: claims the next block once its slot is free, and renders it.
  void work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      freed_.wait(lock, [&] { return stop_ || next_ == total_ || claimable(); });
      if (stop_ || next_ == total_) return;
      render_claimed(lock);
      rendered_.notify_one();
    }
  }

  // The writing thread: block b, rendered. Rather than wait idle, it renders blocks itself.
  const TableText& wait_for(std::int64_t b) {
    Slot& slot = slot_of(b);
    std::unique_lock lock(mutex_);
    while (slot.block != b) {
      if (claimable()) {
        render_claimed(lock);
      } else {
        rendered_.wait(lock);
      }
    }
    return slot.text;
  }

  // Block b has been handed on: its slot takes a further block.
  void release(std::int64_t b) {
    {
      std::lock_guard lock(mutex_);
      written_ = b + 1;
    }
    freed_.notify_all();
  }

  // No further block is claimed.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    freed_.notify_all();
  }

 private:
  Slot& slot_of(std::int64_t b) { return slots_[static_cast<std::size_t>(b) % slots_.size()]; }
  bool claimable() const {
    return next_ < total_ && next_ < written_ + static_cast<std::int64_t>(slots_.size());
  }

  // Claims the next block and renders it with the lock let go meanwhile.
  void render_claimed(std::unique_lock<std::mutex>& lock) {
    const std::int64_t b = next_++;
    Slot& slot = slot_of(b);
    lock.unlock();
    render_(b, slot.text);
    lock.lock();
    slot.block = b;
  }

  std::vector<Slot> slots_;
  const std::int64_t total_;
  const BlockRenderer& render_;
  std::mutex mutex_;
  std::condition_variable rendered_;  // the writing thread waits for its next block
  std::condition_variable freed_;     // workers wait for a free slot
  std::int64_t next_ = 0;             // the next block to be claimed
  std::int64_t written_ = 0;          // blocks handed on; b may be claimed once b < written + size
  bool stop_ = false;
};

// Workers for the blocks, as many as the system grants of those asked for.
class Workers {
 public:
  Workers(int count, BlockRing& ring) : ring_(ring) {
    threads_.reserve(static_cast<std::size_t>(count));  // no allocation between the starts
    for (int i = 0; i < count; ++i) {
      try {
        threads_.emplace_back([&ring] { ring.work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads: the blocks still get rendered, by those that started
      }
    }
  }
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;
  ~Workers() {
    ring_.stop();
    for (std::thread& t : threads_) t.join();
  }

 private:
  BlockRing& ring_;
  std::vector<std::thread> threads_;
};

// Once the console and both tables have failed, nothing more of the run can reach anyone.
bool every_output_failed(const RunContext& run) {
  return run.console.failed() && run.motion_table.failed() && run.milling_table.failed();
}

void hand_on(RunContext& run, const TableText& text) {
  run.console.write(text.console.data(), text.console.size());
  run.console.end_message();
  run.motion_table.write(text.motion.data(), text.motion.size());
  run.milling_table.write(text.milling.data(), text.milling.size());
}

// Runs of fewer blocks than this are rendered on the calling thread: starting a thread would
// cost more than it saves.
constexpr std::int64_t kBlocksWorthAThread = 8;

}  // namespace

LiftCoefficients tabulate_lift(RunContext& run) {
  const TabulationPlan plan = plan_tabulation(run.parameters);
  const BlockPlan blocks(
      plan, std::clamp<std::int64_t>(run.render.steps_per_block, 1, std::int64_t{1} << 40));
  const BlockRenderer render(run.language, run.parameters, plan, blocks);

  // No more workers than blocks beside the one the run's own thread renders first.
  const int workers = blocks.total() >= kBlocksWorthAThread
                          ? static_cast<int>(std::min<std::int64_t>(std::max(run.render.threads, 0),
                                                                    blocks.total() - 1))
                          : 0;
  // Two slots for each rendering thread keep it busy while a block is handed on.
  BlockRing ring(2 * static_cast<std::size_t>(workers) + 2, blocks.total(), render);
  Workers started(workers, ring);

  std::int64_t b = 0;
  bool go_on = true;
  for (int d = 0; d < 4; ++d) {
    if (d > 0) print(run.console, "\n");  // a blank line between the divisions
    for (std::int64_t k = 0; go_on && k < blocks.blocks_of(d); ++k, ++b) {
      hand_on(run, ring.wait_for(b));
      ring.release(b);
      go_on = !every_output_failed(run);
    }
  }
  return plan.coefficients;
}

}  // namespace tarvek
