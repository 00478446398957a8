#pragma once

namespace tarvek {

// The language of every message after the banner; a run starts in English.
enum class Language { English, German };

}  // namespace tarvek
