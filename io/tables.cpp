#include "io/tables.hpp"

#include "io/format.hpp"
#include "io/messages.hpp"

namespace tarvek {
namespace {

// The texts of every step, compiled on first use.
struct StepTexts {
  CompiledFormat step[2][4] = {
      {CompiledFormat(text::kStep[0].english), CompiledFormat(text::kStep[1].english),
       CompiledFormat(text::kStep[2].english), CompiledFormat(text::kStep[3].english)},
      {CompiledFormat(text::kStep[0].german), CompiledFormat(text::kStep[1].german),
       CompiledFormat(text::kStep[2].german), CompiledFormat(text::kStep[3].german)}};
  CompiledFormat motion_row{text::kMotionRow};
  CompiledFormat milling_row{text::kMillingRow};
};

const StepTexts& step_texts() {
  static const StepTexts texts;
  return texts;
}

}  // namespace

void write_table_headers(RunContext& run) {
  print(run.motion_table, text::kMotionHeader.in(run.language));
  print(run.milling_table, text::kMillingHeader.in(run.language));
}

void write_step(RunContext& run, const LiftSample& sample) {
  const StepTexts& texts = step_texts();
  const int language = run.language == Language::German ? 1 : 0;
  texts.step[language][static_cast<int>(sample.kind)].print(
      run.console, {sample.phi, sample.Phi, sample.s, sample.v, sample.a});
  texts.motion_row.print(run.motion_table, {sample.phi, sample.s, sample.v, sample.a});
  // Every second step of each division, counted locally: a division that ends on an odd angle
  // moves the next division's milling rows to odd angles.
  if (sample.Phi % 2 == 0) {
    texts.milling_row.print(run.milling_table, {sample.phi + 270, 90 - sample.phi, sample.s});
  }
}

}  // namespace tarvek
