#include "io/tables.hpp"

#include <cstddef>
#include <cstring>

#include "io/format.hpp"
#include "io/messages.hpp"
#include "numbers/number_format.hpp"

// The rows are written by straight-line code, one writer per row kind and language: the texts
// of the message table are split into their literal runs at compile time, each run is copied
// with its size as a constant, and the numbers go to the renderers fixed for the tables' layouts.
// The angles are counted on from step to step (CountingField) and the lift is rendered once, in
// the console line, and copied from there into the milling row; the layouts below are checked to
// print them with the same conversions.

namespace tarvek {
namespace {

// A message text split at compile time: N conversions between N + 1 literal runs.
template <int N>
struct SplitText {
  struct Run {
    int begin = 0;
    int length = 0;
    constexpr std::size_t size() const { return static_cast<std::size_t>(length); }
  };
  const char* text = nullptr;
  Run runs[N + 1] = {};
  NumberFormat conversions[N] = {};
  bool well_formed = false;  // runs and conversions alternate, N of these

  constexpr const char* run(int i) const { return text + runs[i].begin; }
};

// Splits `text` with the grammar's own reader. A text that starts or ends with a conversion has
// an empty run there; a "%%" or two adjacent conversions break the alternation and leave the
// text not well formed.
template <int N>
constexpr SplitText<N> split(const char* text) {
  SplitText<N> layout;
  layout.text = text;
  int runs = 0, conversions = 0;
  bool alternating = true;
  walk_format(
      text,
      [&](const char* run, int length) {
        if (runs != conversions || runs > N) {
          alternating = false;
          return;
        }
        layout.runs[runs++] = {static_cast<int>(run - text), length};
      },
      [&](const NumberFormat& number) {
        if (runs == conversions && runs <= N) layout.runs[runs++] = {};
        if (conversions + 1 != runs || conversions >= N) {
          alternating = false;
          return;
        }
        layout.conversions[conversions++] = number;
      });
  if (runs == conversions && runs <= N) layout.runs[runs++] = {};
  layout.well_formed = alternating && runs == N + 1 && conversions == N;
  return layout;
}

// "%Nd" as the grammar reads it, like the tables' angles.
constexpr NumberFormat integer_of_width(int width) {
  NumberFormat number = kTableAngle;
  number.width = width;
  return number;
}

// Console step line: angle, local step, lift, velocity, acceleration.
template <int N>
constexpr bool is_step_line(const SplitText<N>& l) {
  return N == 5 && l.well_formed && l.conversions[0] == integer_of_width(kStepFieldWidths[0]) &&
         l.conversions[1] == integer_of_width(kStepFieldWidths[1]) &&
         l.conversions[2] == kSixDecimals && l.conversions[3] == kSixDecimals &&
         l.conversions[4] == kSixDecimals;
}

constexpr SplitText<5> kStepLayout[2][4] = {
    {split<5>(text::kStep[0].english.text()), split<5>(text::kStep[1].english.text()),
     split<5>(text::kStep[2].english.text()), split<5>(text::kStep[3].english.text())},
    {split<5>(text::kStep[0].german.text()), split<5>(text::kStep[1].german.text()),
     split<5>(text::kStep[2].german.text()), split<5>(text::kStep[3].german.text())}};
constexpr SplitText<4> kMotionLayout = split<4>(text::kMotionRow);
constexpr SplitText<3> kMillingLayout = split<3>(text::kMillingRow);

static_assert(is_step_line(kStepLayout[0][0]) && is_step_line(kStepLayout[0][1]) &&
                  is_step_line(kStepLayout[0][2]) && is_step_line(kStepLayout[0][3]) &&
                  is_step_line(kStepLayout[1][0]) && is_step_line(kStepLayout[1][1]) &&
                  is_step_line(kStepLayout[1][2]) && is_step_line(kStepLayout[1][3]),
              "a console step line is phi=%3d, Phi=%2d and three %lf");
// The motion row starts with the console line's angle, and the milling row ends with its lift.
static_assert(kMotionLayout.well_formed && kMotionLayout.runs[0].length == 0 &&
                  kMotionLayout.conversions[0] == kTableAngle &&
                  kMotionLayout.conversions[1] == kTableExponent &&
                  kMotionLayout.conversions[2] == kTableExponent &&
                  kMotionLayout.conversions[3] == kTableExponent,
              "a motion row is %3d and three %+#15.7lE");
static_assert(kMillingLayout.well_formed && kMillingLayout.runs[0].length == 0 &&
                  kMillingLayout.conversions[0] == kTableAngle &&
                  kMillingLayout.conversions[1] == kTableAngle &&
                  kMillingLayout.conversions[2] == kSixDecimals,
              "a milling row is %3d, %3d and %lf");

// Copies one literal run; Length is a constant of the instantiation.
template <std::size_t Length>
[[gnu::always_inline]] inline char* put(char* p, const char* run) {
  std::memcpy(p, run, Length);
  return p + Length;
}

// Copies a rendered number of `length` characters: one fixed block when it is short, as it is
// in every row of a real cam.
template <std::size_t Block>
[[gnu::always_inline]] inline char* copy_rendered(char* to, const char* from, std::size_t length) {
  if (length <= Block) [[likely]] {
    std::memcpy(to, from, Block);
  } else {
    std::memcpy(to, from, length);
  }
  return to + length;
}

// The most a row can take: its literal text, two 64-bit integers and its numbers, with room for
// the blocks that the renderers and copies store past the end.
template <int N>
constexpr std::size_t room_for(const SplitText<N>& l) {
  std::size_t room = 64;
  for (const auto& run : l.runs) room += static_cast<std::size_t>(run.length);
  return room + N * (kMaxNumberChars + 16);
}

// A write position in a block, kept in a register across the rows: the block is asked for more
// room only when a row might not fit in what is left.
class Cursor {
 public:
  explicit Cursor(TextBlock& block) : block_(block), p_(block.reserve(0)), limit_(block.limit()) {}
  ~Cursor() { block_.commit(p_); }
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;

  char* at(std::size_t room) {
    if (static_cast<std::size_t>(limit_ - p_) < room) [[unlikely]] {
      block_.commit(p_);
      p_ = block_.reserve(room);
      limit_ = block_.limit();
    }
    return p_;
  }
  void advance(char* end) { p_ = end; }

 private:
  TextBlock& block_;
  char* p_;
  char* limit_;
};

template <int Language, int Kind>
void write_rows(TableText& out, const LiftSample* samples, std::size_t count, StepFields& fields) {
  constexpr const SplitText<5>& step = kStepLayout[Language][Kind];
  constexpr const SplitText<4>& motion = kMotionLayout;
  constexpr const SplitText<3>& milling = kMillingLayout;
  Cursor console(out.console), motion_table(out.motion), milling_table(out.milling);
  for (const LiftSample* sample = samples; sample != samples + count; ++sample) {
    fields.phi.move_to(sample->phi);
    fields.Phi.move_to(sample->Phi);

    // The console line, with the lift kept where it was rendered.
    char* p = console.at(room_for(step));
    p = put<step.runs[0].size()>(p, step.run(0));
    p = fields.phi.put(p);
    p = put<step.runs[1].size()>(p, step.run(1));
    p = fields.Phi.put(p);
    p = put<step.runs[2].size()>(p, step.run(2));
    const char* const lift = p;
    p = format_six_decimals(p, sample->s);
    const std::size_t lift_length = static_cast<std::size_t>(p - lift);
    p = put<step.runs[3].size()>(p, step.run(3));
    p = format_six_decimals(p, sample->v);
    p = put<step.runs[4].size()>(p, step.run(4));
    p = format_six_decimals(p, sample->a);
    p = put<step.runs[5].size()>(p, step.run(5));

    // The motion row: the angle again, then the three values in the exponent layout.
    char* q = motion_table.at(room_for(motion));
    q = fields.phi.put(q);
    q = put<motion.runs[1].size()>(q, motion.run(1));
    q = format_table_exponent(q, sample->s);
    q = put<motion.runs[2].size()>(q, motion.run(2));
    q = format_table_exponent(q, sample->v);
    q = put<motion.runs[3].size()>(q, motion.run(3));
    q = format_table_exponent(q, sample->a);
    q = put<motion.runs[4].size()>(q, motion.run(4));
    motion_table.advance(q);

    // Every second step of each division, counted locally: a division that ends on an odd angle
    // moves the next division's milling rows to odd angles.
    if (sample->Phi % 2 == 0) {
      fields.milling_270.move_to(sample->phi + 270);
      fields.milling_90.move_to(90 - sample->phi);
      char* r = milling_table.at(room_for(milling));
      r = fields.milling_270.put(r);
      r = put<milling.runs[1].size()>(r, milling.run(1));
      r = fields.milling_90.put(r);
      r = put<milling.runs[2].size()>(r, milling.run(2));
      r = copy_rendered<32>(r, lift, lift_length);
      r = put<milling.runs[3].size()>(r, milling.run(3));
      milling_table.advance(r);
    }

    // Advanced last: the lift stays in the console's room until here.
    console.advance(p);
  }
}

using RowWriter = void (*)(TableText&, const LiftSample*, std::size_t, StepFields&);
constexpr RowWriter kWriters[2][4] = {
    {write_rows<0, 0>, write_rows<0, 1>, write_rows<0, 2>, write_rows<0, 3>},
    {write_rows<1, 0>, write_rows<1, 1>, write_rows<1, 2>, write_rows<1, 3>}};

}  // namespace

void write_table_headers(OutputStream& motion_table, OutputStream& milling_table,
                         Language language) {
  print(motion_table, text::kMotionHeader.in(language));
  print(milling_table, text::kMillingHeader.in(language));
}

StepWriter::StepWriter(Language language, DivisionKind kind)
    : write_(kWriters[language == Language::German ? 1 : 0][static_cast<int>(kind)]) {}

}  // namespace tarvek
